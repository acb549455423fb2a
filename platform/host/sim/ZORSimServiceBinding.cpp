// The static host services of this platform layer, bound to the simulated
// host: each forwards to the installed scene, and without one fails with
// E_FAIL and writes nothing. A binding to a real host replaces this file.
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
#include "impl/ZORSimScene.h"

using zorsim::CurrentScene;
using zorsim::Scene;

// The current scene is read once into a local, so the null test and the call use the same pointer
// even if another thread uninstalls in between. That pointer does not keep the scene alive: the
// host must outlast every call in progress. The functions below follow the same pattern.
HRESULT ZORKbeTypeProtectedServices::RetrieveKnowledgeType(const char* name, ZORIType_var& type) {
  Scene* const scene = CurrentScene();
  return scene != nullptr ? scene->RetrieveKnowledgeType(name, type) : E_FAIL;
}

HRESULT ZORKbeTypeProtectedServices::GetIconName(const ZORIType_var& type, ZORUnicodeString& iconName,
                                                 unsigned char flag) {
  Scene* const scene = CurrentScene();
  return scene != nullptr ? scene->GetIconName(type, iconName, flag) : E_FAIL;
}

// Asks a different lookup from RetrieveKnowledgeType. A type made with AddKnowledgeType is not
// found here unless SpecializationLookup(true) was set on it.
HRESULT ZORKbePLMNavSpecializationAccessPublicServices::RetrieveSpecializationType(const char* name,
                                                                                   ZORIType_var& type) {
  Scene* const scene = CurrentScene();
  return scene != nullptr ? scene->RetrieveSpecializationType(name, type) : E_FAIL;
}

HRESULT ZORKbeObjectAttrReadUIServices::GetObjectTypeToPresentInUI(const ZORIKbeObject_var& object,
                                                                   ZORIType_var& type) {
  Scene* const scene = CurrentScene();
  return scene != nullptr ? scene->GetObjectTypeToPresentInUI(object, type) : E_FAIL;
}

HRESULT ZORKbeObjectAttrReadServices::GetValueAsString(const ZORIKbeObject_var& object,
                                                       const ZORUnicodeString& attribute, ZORUnicodeString& value) {
  Scene* const scene = CurrentScene();
  return scene != nullptr ? scene->GetValueAsString(object, attribute, value) : E_FAIL;
}

HRESULT ZORKbeObjectTypeAccessProtectedServices::GetPrimaryType(const ZORIKbeObject_var& object, ZORIType_var& type) {
  Scene* const scene = CurrentScene();
  return scene != nullptr ? scene->GetPrimaryType(object, type) : E_FAIL;
}

// Both handles are taken by value, so they hold references of their own during the call and give
// them back on return. Without a scene the flag keeps its old value, so callers must look at the
// result before using it.
HRESULT ZORKbeObjectTypeAccessProtectedServices::DoesObjectSupportsType(ZORIKbeObject_var object, ZORIType_var type,
                                                                        unsigned char& supported) {
  Scene* const scene = CurrentScene();
  return scene != nullptr ? scene->DoesObjectSupportsType(object, type, supported) : E_FAIL;
}

HRESULT ZORKbePLMNavServices::IsExposed(const ZORIAdpPLMIdentificator_var& identificator, unsigned char& exposed) {
  Scene* const scene = CurrentScene();
  return scene != nullptr ? scene->IsExposed(identificator, exposed) : E_FAIL;
}

// The scene reports a raw out-pointer that did not come in as null, so callers clear it before the
// call. This also leaves them a null pointer when no scene is installed.
HRESULT ZORPLMID::GetAdpIdentificatorFromPLMID(const ZORPLMID& plmId, ZORIAdpPLMIdentificator*& identificator) {
  Scene* const scene = CurrentScene();
  return scene != nullptr ? scene->GetAdpIdentificatorFromPLMID(plmId, identificator) : E_FAIL;
}

// Second step from an identifier to a component: if PLM identifier "p" names identificator "i",
// and "i" has navigation object "c", the function above gives "i" and this one gives "c".
HRESULT ZORDPXNavPLMServices::CreatePLMObj(ZORIAdpPLMIdentificator* identificator, ZORBaseUnknown*& object) {
  Scene* const scene = CurrentScene();
  return scene != nullptr ? scene->CreatePLMObj(identificator, object) : E_FAIL;
}

// There is no result code to test. A null handle may mean no installed scene, a host built without
// a dictionary or an injected failure, so callers test the handle before using it.
ZORITypeDictionary_var ZORGlobalFunctions::GetTypeDictionary() {
  Scene* const scene = CurrentScene();
  return scene != nullptr ? scene->GetTypeDictionary() : ZORITypeDictionary_var();
}

// The three texts are compared by position: a type defined as "a", "b", "c" is not found by "b",
// "a", "c".
HRESULT ZORPLMType::GetAdpTypeFromPLMTypeId(ZORPLMTypeId typeId, ZORIAdpType*& type) {
  Scene* const scene = CurrentScene();
  return scene != nullptr ? scene->GetAdpTypeFromPLMTypeId(typeId, type) : E_FAIL;
}

// The key picks one of the texts set with NLSValue on the type's definition.
HRESULT ZORAdpProtectedDictionaryServices::GetNLSValue(const ZORIAdpType* type, const ZORString& key,
                                                       ZORUnicodeString& text) {
  Scene* const scene = CurrentScene();
  return scene != nullptr ? scene->GetNLSValue(type, key, text) : E_FAIL;
}
