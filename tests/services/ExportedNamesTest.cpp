// The exported names and signatures as a host sees them through the public
// header. On Windows that header brings in <windows.h>, whose macros rename
// functions (GetUserName becomes GetUserNameA or GetUserNameW, GetObject
// GetObjectA, ...): none of the library's names may be such a macro, or a host
// would call, and the library would export, a function of another name.
#include <gtest/gtest.h>

#include "ZORPLMUserTypeServices.h"
#include "ZORServicesHostTest.h"

#if defined(GetAlias) || defined(GetIcon) || defined(GetIconName) || defined(GetUserNameW) ||             \
    defined(GetUserTypeId) || defined(GetObjectTypeToPresentInUI) || defined(GetPrimaryType) || defined(IsA) || \
    defined(IsExposed) || defined(IsDPXDEC) || defined(getUserType) || defined(getUserTypeKbeInstance)
#  error "a macro renames an exported function of the library"
#endif

namespace {

using S = ZORPLMUserTypeServices;

// Naming an overload with the exact pointer type selects it; a changed
// signature or result type does not compile.
template <class Signature>
constexpr bool Declared(Signature function) {
  return function != nullptr;
}

static_assert(Declared<HRESULT (*)(const ZORString&, ZORUnicodeString&)>(&S::GetAlias), "GetAlias");
static_assert(Declared<HRESULT (*)(const ZORString&, ZORUnicodeString&, ZORPLMTypeId_Classification, ZORString)>(
                  &S::GetAlias),
              "GetAlias with classification");
static_assert(Declared<HRESULT (*)(const ZORString&, ZORString&)>(&S::GetIcon), "GetIcon");
static_assert(Declared<HRESULT (*)(ZORIPLMComponent*, ZORString&)>(&S::GetIconName), "GetIconName");
static_assert(Declared<HRESULT (*)(ZORIPLMComponent*, ZORUnicodeString&)>(&S::GetUserNameW), "GetUserNameW");
static_assert(Declared<HRESULT (*)(ZORIPLMComponent*, ZORString&)>(&S::GetUserTypeId), "GetUserTypeId");
static_assert(Declared<HRESULT (*)(ZORIKbeObject_var&, ZORIType_var&)>(&S::GetObjectTypeToPresentInUI),
              "GetObjectTypeToPresentInUI, knowledge object");
static_assert(Declared<HRESULT (*)(ZORPLMID&, ZORIType_var&)>(&S::GetObjectTypeToPresentInUI),
              "GetObjectTypeToPresentInUI, PLM identifier");
static_assert(Declared<HRESULT (*)(ZORIPLMComponent*, ZORIType_var&)>(&S::GetObjectTypeToPresentInUI),
              "GetObjectTypeToPresentInUI, component");
static_assert(Declared<HRESULT (*)(ZORIKbeObject_var&, ZORIType_var&)>(&S::GetPrimaryType), "GetPrimaryType");
static_assert(Declared<unsigned char (*)(ZORIKbeObject_var&, ZORString)>(&S::IsA), "IsA, knowledge object");
static_assert(Declared<unsigned char (*)(ZORPLMID&, ZORString)>(&S::IsA), "IsA, PLM identifier");
static_assert(Declared<unsigned char (*)(ZORIPLMComponent*, ZORString)>(&S::IsA), "IsA, component");
static_assert(Declared<HRESULT (*)(ZORIPLMComponent*, unsigned char&)>(&S::IsExposed), "IsExposed");
static_assert(Declared<unsigned char (*)(ZORIPLMComponent*)>(&S::IsDPXDEC), "IsDPXDEC");
static_assert(Declared<HRESULT (*)(const ZORString&, ZORUnicodeString&)>(&ZORPLMOldNewServices::GetAlias),
              "ZORPLMOldNewServices::GetAlias");

// A scene with nothing in it: the calls below only need to resolve.
class ExportedNames : public zortest::HostTest {
 protected:
  void BuildScene(ZORSimHost&) override {}
};

TEST_F(ExportedNames, OverloadsResolveAsAHostCallsThem) {
  // Only the signatures matter here: null arguments make every call a no-op.
  ZORIPLMComponent* const noComponent = nullptr;
  ZORIKbeObject_var noObject;
  ZORIType_var type;
  ZORPLMID noId;
  EXPECT_EQ(S::GetObjectTypeToPresentInUI(noObject, type), E_INVALIDARG);
  EXPECT_EQ(S::GetObjectTypeToPresentInUI(noComponent, type), E_INVALIDARG);
  EXPECT_EQ(S::GetObjectTypeToPresentInUI(noId, type), S_OK);
  EXPECT_EQ(S::IsA(noObject, "PLMCoreReference"), 0);
  EXPECT_EQ(S::IsA(noComponent, "PLMCoreReference"), 0);
  EXPECT_EQ(S::IsA(noId, "PLMCoreReference"), 0);
  EXPECT_TRUE(type.IsNull());
}

TEST_F(ExportedNames, AssignmentReturnsTheObjectUnchanged) {
  S services;
  const S other{};
  EXPECT_EQ(&(services = other), &services);
  EXPECT_EQ(&(services = S()), &services);
}

}  // namespace
