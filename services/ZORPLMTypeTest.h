// Type tests: whether a knowledge object supports a knowledge type.
//
// Only knowledge types are looked up (RetrieveKnowledgeType), never PLM
// specialization types. The answer is the byte that the host's
// DoesObjectSupportsType wrote, 0 when it wrote nothing, and 0 for a null
// object or a name that is no knowledge type; host result codes are not looked
// at. Stateless: any thread on which the host services may be called. May
// throw std::bad_alloc; the exported functions catch it.
#pragma once

#include "ZORIKbeObject_var.h"
#include "ZORIPLMComponent.h"
#include "ZORString.h"

unsigned char ZORPLMSupportsKnowledgeType(const ZORIKbeObject_var& object, const ZORString& typeName);
// The same for the knowledge object of component (0 for a null component or
// one without a knowledge object).
unsigned char ZORPLMSupportsKnowledgeType(ZORIPLMComponent* component, const ZORString& typeName);
