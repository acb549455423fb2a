// GetObjectTypeToPresentInUI for knowledge objects, PLM identifiers and PLM
// components, and GetPrimaryType.
#include "ZORPLMPresentation.h"

#include "ZORKbeObjectAttrReadServices.h"
#include "ZORKbeObjectAttrReadUIServices.h"
#include "ZORKbeObjectTypeAccessProtectedServices.h"
#include "ZORKbeTypeProtectedServices.h"
#include "ZORPLMExceptionBarrier.h"
#include "ZORPLMKnowledgeObjectResolution.h"
#include "ZORPLMTypeTest.h"
#include "ZORPLMUserTypeServices.h"
#include "ZORUnicodeString.h"

namespace {

constexpr const char* kCoreReference = "PLMCoreReference";
constexpr const char* kUsageAttribute = "V_usage";
constexpr const char* k3DPart = "3DPart";

}  // namespace

// The host's choice is written first and stands unless the "3DPart" rule replaces it. The
// attribute is read only for objects that support the core reference type.
HRESULT ZORPLMPresentedType(const ZORIKbeObject_var& object, ZORIType_var& presentedType) {
  if (object.IsNull()) return E_INVALIDARG;
  ZORKbeObjectAttrReadUIServices::GetObjectTypeToPresentInUI(object, presentedType);
  if (ZORPLMSupportsKnowledgeType(object, ZORString(kCoreReference))) {
    ZORUnicodeString usage("");
    ZORKbeObjectAttrReadServices::GetValueAsString(object, ZORUnicodeString(kUsageAttribute), usage);
    // A usage of "3DPart" leads to the second lookup; a usage such as "Assembly" keeps the host's
    // choice.
    if (usage == k3DPart) {
      // The converted text is a temporary that lives until the end of this statement, so the
      // pointer from c_str() stays valid during the call.
      ZORKbeTypeProtectedServices::RetrieveKnowledgeType(usage.ConvertToChar().c_str(), presentedType);
    }
  }
  return S_OK;
}

HRESULT ZORPLMPresentedType(ZORIPLMComponent* component, ZORIType_var& presentedType) {
  if (component == nullptr) return E_INVALIDARG;
  const ZORIKbeObject_var object = ZORPLMResolveKnowledgeObject(component);
  // The inner code can be dropped: with a non-null object it is S_OK on every return.
  if (!object.IsNull()) ZORPLMPresentedType(object, presentedType);
  return S_OK;
}

HRESULT ZORPLMUserTypeServices::GetObjectTypeToPresentInUI(ZORIKbeObject_var& object, ZORIType_var& presentedType) {
  return ZORPLMGuarded([&] { return ZORPLMPresentedType(object, presentedType); });
}

HRESULT ZORPLMUserTypeServices::GetObjectTypeToPresentInUI(ZORPLMID& plmId, ZORIType_var& presentedType) {
  return ZORPLMGuarded([&] {
    const ZORIKbeObject_var object = ZORPLMResolveKnowledgeObject(plmId);
    // Without this test a plmId that leads nowhere would give the E_INVALIDARG that
    // ZORPLMPresentedType keeps for a null object.
    if (object.IsNull()) return S_OK;
    return ZORPLMPresentedType(object, presentedType);
  });
}

HRESULT ZORPLMUserTypeServices::GetObjectTypeToPresentInUI(ZORIPLMComponent* component, ZORIType_var& presentedType) {
  return ZORPLMGuarded([&] { return ZORPLMPresentedType(component, presentedType); });
}

HRESULT ZORPLMUserTypeServices::GetPrimaryType(ZORIKbeObject_var& object, ZORIType_var& primaryType) {
  // The object goes to the host without a null test here, so the code for a null handle is the
  // host's own.
  return ZORPLMGuarded([&] { return ZORKbeObjectTypeAccessProtectedServices::GetPrimaryType(object, primaryType); });
}
