/*
 * Looks a name up as a knowledge type and falls back to a specialization type, returning the code
 * of whichever lookup ran last.
 */
#include "ZORPLMTypeLookup.h"

#include "ZORKbePLMNavSpecializationAccessPublicServices.h"
#include "ZORKbeTypeProtectedServices.h"

HRESULT ZORPLMLookUpType(const ZORString& name, ZORIType_var& type) {
  HRESULT kept = ZORKbeTypeProtectedServices::RetrieveKnowledgeType(name.c_str(), type);
  if (FAILED(kept) || type.IsNull()) {
    kept = ZORKbePLMNavSpecializationAccessPublicServices::RetrieveSpecializationType(name.c_str(), type);
  }
  return kept;
}
