// The handles' reference behaviour, against a counting object made here (not
// the simulated host), so that every AddRef and Release is seen.
#include <gtest/gtest.h>

#include <utility>

#include "ZORBaseUnknown_var.h"
#include "ZORIKbeObject_var.h"
#include "ZORIType_var.h"

namespace {

// A knowledge type that is also a knowledge object: two interfaces, two
// ZORBaseUnknown bases, as objects of a real host can be.
class Probe final : public ZORIType, public ZORIKbeObject {
 public:
  explicit Probe(bool offersKnowledgeObject = true, bool brokenQuery = false)
      : offersKnowledgeObject_(offersKnowledgeObject), brokenQuery_(brokenQuery) {}
  ~Probe() override = default;

  HRESULT QueryInterface(const ZORInterfaceId& id, ZORBaseUnknown*& object) override {
    ZORBaseUnknown* found = nullptr;
    if (id == ZORBaseUnknown::InterfaceId() || id == ZORIType::InterfaceId()) {
      found = static_cast<ZORIType*>(this);
    } else if (id == ZORIKbeObject::InterfaceId() && offersKnowledgeObject_) {
      found = static_cast<ZORIKbeObject*>(this);
    }
    if (found == nullptr && brokenQuery_) {
      // A faulty host: fails, yet writes a pointer with a reference.
      found = static_cast<ZORIType*>(this);
      found->AddRef();
      object = found;
      return E_NOINTERFACE;
    }
    object = found;
    if (found == nullptr) return E_NOINTERFACE;
    found->AddRef();
    return S_OK;
  }
  unsigned int AddRef() override { return static_cast<unsigned int>(++count); }
  unsigned int Release() override { return static_cast<unsigned int>(--count); }
  ZORUnicodeString TypeName() const override { return ZORUnicodeString("Probe"); }
  ZORUnicodeString DisplayName() const override { return ZORUnicodeString("A probe"); }

  int count = 0;

 private:
  bool offersKnowledgeObject_;
  bool brokenQuery_;
};

TEST(Handles, NullHandlesHoldNothing) {
  ZORIType_var byDefault;
  ZORIType_var fromNull(nullptr);
  ZORIType_var fromNullPointer(static_cast<ZORBaseUnknown*>(nullptr));
  for (const ZORIType_var* handle : {&byDefault, &fromNull, &fromNullPointer}) {
    EXPECT_TRUE(handle->IsNull());
    EXPECT_TRUE(!*handle);
    EXPECT_FALSE(static_cast<bool>(*handle));
    EXPECT_TRUE(*handle == nullptr);
    EXPECT_EQ(handle->Get(), nullptr);
  }
  ZORIType_var copy(byDefault);
  copy = fromNull;
  EXPECT_TRUE(copy == nullptr);
}

TEST(Handles, QueryTakesOneReferenceAndGivesTheInterface) {
  Probe probe;
  {
    ZORIKbeObject_var object(static_cast<ZORIType*>(&probe));
    ASSERT_FALSE(object.IsNull());
    EXPECT_EQ(probe.count, 1);
    // The handle holds the knowledge object base, not the type base it was made from.
    EXPECT_EQ(object.Get(), static_cast<ZORIKbeObject*>(&probe));

    ZORIType_var type(object);  // from another handle: queried again
    ASSERT_FALSE(type.IsNull());
    EXPECT_EQ(type->TypeName(), "Probe");
    EXPECT_EQ(probe.count, 2);

    ZORBaseUnknown_var untyped(static_cast<ZORIType*>(&probe));  // no query: a reference of its own
    EXPECT_EQ(probe.count, 3);
  }
  EXPECT_EQ(probe.count, 0);
}

TEST(Handles, QueryForAnInterfaceNotOfferedGivesNullAndKeepsNoReference) {
  Probe plain(/*offersKnowledgeObject=*/false);
  ZORIKbeObject_var object(static_cast<ZORIType*>(&plain));
  EXPECT_TRUE(object.IsNull());
  EXPECT_EQ(plain.count, 0);

  // A failing query that still wrote a pointer must not leave its reference behind.
  Probe broken(/*offersKnowledgeObject=*/false, /*brokenQuery=*/true);
  ZORIKbeObject_var fromBroken(static_cast<ZORIType*>(&broken));
  EXPECT_TRUE(fromBroken.IsNull());
  EXPECT_EQ(broken.count, 0);
}

TEST(Handles, CopyAssignMoveAndResetBalanceTheirReferences) {
  Probe first;
  Probe second;
  {
    ZORIType_var a(static_cast<ZORIType*>(&first));
    ZORIType_var b(a);
    EXPECT_EQ(first.count, 2);

    ZORIType_var c(static_cast<ZORIType*>(&second));
    b = c;  // gives back first, takes second
    EXPECT_EQ(first.count, 1);
    EXPECT_EQ(second.count, 2);

    ZORIType_var& same = b;
    b = same;  // self-assignment keeps exactly one reference
    EXPECT_EQ(second.count, 2);

    ZORIType_var moved(std::move(b));  // transfers: no count changes
    EXPECT_TRUE(b.IsNull());
    EXPECT_EQ(second.count, 2);

    a = std::move(moved);  // gives back first, keeps second's moved reference
    EXPECT_EQ(first.count, 0);
    EXPECT_EQ(second.count, 2);
    EXPECT_TRUE(moved.IsNull());

    a = nullptr;
    EXPECT_EQ(second.count, 1);
    c.Reset();
    EXPECT_EQ(second.count, 0);
    EXPECT_TRUE(c.IsNull());
  }
  EXPECT_EQ(first.count, 0);
  EXPECT_EQ(second.count, 0);
}

TEST(Handles, PassingByValueHoldsAReferenceForTheCallOnly) {
  Probe probe;
  ZORIType_var held(static_cast<ZORIType*>(&probe));
  const auto countDuringCall = [&](ZORIType_var copy) { return copy.IsNull() ? -1 : probe.count; };
  EXPECT_EQ(countDuringCall(held), 2);
  EXPECT_EQ(probe.count, 1);
}

}  // namespace
