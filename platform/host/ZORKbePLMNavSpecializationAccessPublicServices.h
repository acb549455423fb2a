// ZORKbePLMNavSpecializationAccessPublicServices: finds the PLM specialization
// types (user types) that the PLM dictionary declares, which the knowledge
// typing's RetrieveKnowledgeType does not know.
//
// What a host services module provides (stateless, never throws, any thread):
// - RetrieveSpecializationType(name, type): when a specialization type of that
//   name exists, assigns it to `type` and returns a success code; otherwise it
//   returns a failure code and leaves `type` as passed. A null name is a
//   failure.
#pragma once

#include "ZORHostExport.h"
#include "ZORIType_var.h"
#include "ZORResult.h"

class ZOR_HOST_SERVICES_API ZORKbePLMNavSpecializationAccessPublicServices {
 public:
  ZORKbePLMNavSpecializationAccessPublicServices() = delete;

  static HRESULT RetrieveSpecializationType(const char* name, ZORIType_var& type);
};
