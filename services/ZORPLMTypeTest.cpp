// IsA for knowledge objects, PLM identifiers and PLM components.
#include "ZORPLMTypeTest.h"

#include "ZORIType_var.h"
#include "ZORKbeObjectTypeAccessProtectedServices.h"
#include "ZORKbeTypeProtectedServices.h"
#include "ZORPLMExceptionBarrier.h"
#include "ZORPLMKnowledgeObjectResolution.h"
#include "ZORPLMUserTypeServices.h"

// Two host calls make the answer: the name is turned into a type, then the object is asked about
// that type. A name that gives no type stops before the second call.
unsigned char ZORPLMSupportsKnowledgeType(const ZORIKbeObject_var& object, const ZORString& typeName) {
  if (object.IsNull()) return 0;
  ZORIType_var type;
  ZORKbeTypeProtectedServices::RetrieveKnowledgeType(typeName.c_str(), type);
  if (type.IsNull()) return 0;
  unsigned char supported = 0;
  ZORKbeObjectTypeAccessProtectedServices::DoesObjectSupportsType(object, type, supported);
  return supported;
}

unsigned char ZORPLMSupportsKnowledgeType(ZORIPLMComponent* component, const ZORString& typeName) {
  if (component == nullptr) return 0;
  // A component without a knowledge object yields a null handle, which the object form answers
  // with 0.
  return ZORPLMSupportsKnowledgeType(ZORPLMResolveKnowledgeObject(component), typeName);
}

unsigned char ZORPLMUserTypeServices::IsA(ZORIKbeObject_var& object, ZORString typeName) {
  return ZORPLMGuardedValue<unsigned char>(0, [&] { return ZORPLMSupportsKnowledgeType(object, typeName); });
}

unsigned char ZORPLMUserTypeServices::IsA(ZORPLMID& plmId, ZORString typeName) {
  // The resolution runs inside the guarded body, so an exception thrown while following the
  // identifier also ends in 0.
  return ZORPLMGuardedValue<unsigned char>(
      0, [&] { return ZORPLMSupportsKnowledgeType(ZORPLMResolveKnowledgeObject(plmId), typeName); });
}

unsigned char ZORPLMUserTypeServices::IsA(ZORIPLMComponent* component, ZORString typeName) {
  return ZORPLMGuardedValue<unsigned char>(0, [&] { return ZORPLMSupportsKnowledgeType(component, typeName); });
}
