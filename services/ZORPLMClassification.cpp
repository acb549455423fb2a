// IsDPXDEC: whether a PLM component is classified "DPXDEC", that is whether the
// name of the type that the host's own presentation service chooses for its
// knowledge object holds "DPXDEC" (case as written, at any position). The
// library's "3DPart" presentation rule plays no part here. Stateless: any
// thread on which the host services may be called.
#include "ZORIKbeObject_var.h"
#include "ZORIType_var.h"
#include "ZORKbeObjectAttrReadUIServices.h"
#include "ZORPLMExceptionBarrier.h"
#include "ZORPLMKnowledgeObjectResolution.h"
#include "ZORPLMUserTypeServices.h"
#include "ZORUnicodeString.h"

namespace {

unsigned char HoldsDPXDEC(ZORIPLMComponent* component) {
  if (component == nullptr) return 0;
  const ZORIKbeObject_var object = ZORPLMResolveKnowledgeObject(component);
  if (object.IsNull()) return 0;
  ZORIType_var presented;
  ZORKbeObjectAttrReadUIServices::GetObjectTypeToPresentInUI(object, presented);
  if (presented.IsNull()) return 0;
  const ZORUnicodeString classification("DPXDEC");
  return presented->TypeName().SearchSubString(classification, 0, ZORSearchMode::Forward) != -1 ? 1 : 0;
}

}  // namespace

unsigned char ZORPLMUserTypeServices::IsDPXDEC(ZORIPLMComponent* component) {
  return ZORPLMGuardedValue<unsigned char>(0, [&] { return HoldsDPXDEC(component); });
}
