// No exception crosses an exported function: a host object that throws (here
// a component whose GetIdentificator does) turns into a result code, or into
// the answer false for the predicates.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "ZORPLMUserTypeServices.h"
#include "ZORServicesHostTest.h"

namespace {

// Not a knowledge object, and throws when asked for its identificator.
class ThrowingComponent final : public ZORIPLMComponent {
 public:
  explicit ThrowingComponent(bool outOfMemory) : outOfMemory_(outOfMemory) {}

  HRESULT QueryInterface(const ZORInterfaceId&, ZORBaseUnknown*& object) override {
    object = nullptr;
    return E_NOINTERFACE;
  }
  unsigned int AddRef() override { return 1; }
  unsigned int Release() override { return 1; }
  HRESULT GetIdentificator(ZORIAdpPLMIdentificator*&) override {
    if (outOfMemory_) throw std::bad_alloc();
    throw std::runtime_error("host fault");
  }

 private:
  bool outOfMemory_;
};

class ExceptionBarrier : public zortest::HostTest, public ::testing::WithParamInterface<bool> {
 protected:
  void BuildScene(ZORSimHost&) override {}
};

TEST_P(ExceptionBarrier, ThrowingHostObjectsGiveResultCodes) {
  ThrowingComponent component(GetParam());
  const HRESULT expected = GetParam() ? E_OUTOFMEMORY : E_FAIL;
  ZORIType_var type;
  ZORString text("before");
  ZORUnicodeString name("before");
  unsigned char exposed = 0;
  EXPECT_EQ(ZORPLMUserTypeServices::GetObjectTypeToPresentInUI(&component, type), expected);
  EXPECT_EQ(ZORPLMUserTypeServices::GetUserTypeId(&component, text), expected);
  EXPECT_EQ(ZORPLMUserTypeServices::GetIconName(&component, text), expected);
  EXPECT_EQ(ZORPLMUserTypeServices::GetUserNameW(&component, name), expected);
  EXPECT_EQ(ZORPLMUserTypeServices::IsExposed(&component, exposed), expected);
  EXPECT_EQ(exposed, 1);
  EXPECT_EQ(ZORPLMUserTypeServices::IsA(&component, "PLMCoreReference"), 0);
  EXPECT_EQ(ZORPLMUserTypeServices::IsDPXDEC(&component), 0);
  EXPECT_TRUE(type.IsNull());
  EXPECT_EQ(text, "before");
  EXPECT_EQ(name, "before");
}

INSTANTIATE_TEST_SUITE_P(Faults, ExceptionBarrier, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& fault) {
                           return fault.param ? "OutOfMemory" : "OtherException";
                         });

}  // namespace
