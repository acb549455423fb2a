// IsExposed: whether a PLM component is exposed to end users.
//
// The host's PLM dictionary navigation answers for the component's
// identificator; on top of it six fixed types are never exposed, unless the
// environment variable "Exposed_No_Hardcoding" is set (to anything, even the
// empty text). The variable is read at every call, so changing it takes effect
// at the next one. The fixed list only ever hides a component, it never
// exposes one. Stateless: any thread on which the host services may be called.
#include "ZORGetEnv.h"
#include "ZORIAdpPLMIdentificator.h"
#include "ZORIAdpPLMIdentificator_var.h"
#include "ZORKbePLMNavServices.h"
#include "ZORPLMExceptionBarrier.h"
#include "ZORPLMRawReference.h"
#include "ZORPLMTypeTest.h"
#include "ZORPLMUserTypeServices.h"

namespace {

// Tested in this order, every one of them, also after a match.
constexpr const char* kNonExposedTypes[] = {
    "XANFLD_FolderInstance",
    "XANCLG_ClassInstance",
    "XANCLG_KeywordValueRepresentation",
    "XANCLG_KeywordValueRepInstance",
    "LPPrivateRepReference",
    "ZORComponentsFamilyRepresentation",
};

void AskHost(ZORIPLMComponent* component, unsigned char& exposed) {
  ZORPLMRawReference<ZORIAdpPLMIdentificator> identificator;
  component->GetIdentificator(identificator.Out());
  if (identificator.IsNull()) return;
  const ZORIAdpPLMIdentificator_var handle(identificator.Get());
  ZORKbePLMNavServices::IsExposed(handle, exposed);
}

HRESULT Exposure(ZORIPLMComponent* component, unsigned char& exposed) {
  exposed = 1;
  if (component == nullptr) return E_FAIL;
  AskHost(component, exposed);
  if (ZORGetEnv("Exposed_No_Hardcoding") == nullptr) {
    for (const char* name : kNonExposedTypes) {
      if (ZORPLMSupportsKnowledgeType(component, ZORString(name))) exposed = 0;
    }
  }
  return S_OK;
}

}  // namespace

HRESULT ZORPLMUserTypeServices::IsExposed(ZORIPLMComponent* component, unsigned char& exposed) {
  return ZORPLMGuarded([&] { return Exposure(component, exposed); });
}
