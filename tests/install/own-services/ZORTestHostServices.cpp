// A host services module of its own for the install test: a host with no
// knowledge types, no PLM dictionary and no objects. Every service fails and
// writes nothing; the specialization lookup fails with a code of its own, so
// that a caller can see the library asked this module and passed its answer on.
#include "ZORAdpProtectedDictionaryServices.h"
#include "ZORDPXNavPLMServices.h"
#include "ZORGlobalFunctions.h"
#include "ZORKbeObjectAttrReadServices.h"
#include "ZORKbeObjectAttrReadUIServices.h"
#include "ZORKbeObjectTypeAccessProtectedServices.h"
#include "ZORKbePLMNavServices.h"
#include "ZORKbePLMNavSpecializationAccessPublicServices.h"
#include "ZORKbeTypeProtectedServices.h"
#include "ZORPLMID.h"
#include "ZORPLMType.h"

// What RetrieveSpecializationType answers (E_UNEXPECTED).
constexpr HRESULT kNoSpecializationType = static_cast<HRESULT>(0x8000FFFFL);

HRESULT ZORKbeTypeProtectedServices::RetrieveKnowledgeType(const char*, ZORIType_var&) { return E_FAIL; }
HRESULT ZORKbeTypeProtectedServices::GetIconName(const ZORIType_var&, ZORUnicodeString&, unsigned char) {
  return E_FAIL;
}
HRESULT ZORKbePLMNavSpecializationAccessPublicServices::RetrieveSpecializationType(const char*, ZORIType_var&) {
  return kNoSpecializationType;
}
HRESULT ZORKbeObjectAttrReadUIServices::GetObjectTypeToPresentInUI(const ZORIKbeObject_var&, ZORIType_var&) {
  return E_FAIL;
}
HRESULT ZORKbeObjectAttrReadServices::GetValueAsString(const ZORIKbeObject_var&, const ZORUnicodeString&,
                                                       ZORUnicodeString&) {
  return E_FAIL;
}
HRESULT ZORKbeObjectTypeAccessProtectedServices::GetPrimaryType(const ZORIKbeObject_var&, ZORIType_var&) {
  return E_FAIL;
}
HRESULT ZORKbeObjectTypeAccessProtectedServices::DoesObjectSupportsType(ZORIKbeObject_var, ZORIType_var,
                                                                        unsigned char&) {
  return E_FAIL;
}
HRESULT ZORKbePLMNavServices::IsExposed(const ZORIAdpPLMIdentificator_var&, unsigned char&) { return E_FAIL; }
HRESULT ZORPLMID::GetAdpIdentificatorFromPLMID(const ZORPLMID&, ZORIAdpPLMIdentificator*&) { return E_FAIL; }
HRESULT ZORDPXNavPLMServices::CreatePLMObj(ZORIAdpPLMIdentificator*, ZORBaseUnknown*&) { return E_FAIL; }
ZORITypeDictionary_var ZORGlobalFunctions::GetTypeDictionary() { return ZORITypeDictionary_var(); }
HRESULT ZORPLMType::GetAdpTypeFromPLMTypeId(ZORPLMTypeId, ZORIAdpType*&) { return E_FAIL; }
HRESULT ZORAdpProtectedDictionaryServices::GetNLSValue(const ZORIAdpType*, const ZORString&, ZORUnicodeString&) {
  return E_FAIL;
}
