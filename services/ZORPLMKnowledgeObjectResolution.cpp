/*
 * Finds a knowledge object by asking the component directly, or else by going from an
 * identificator to a navigation object and querying that. Both public functions end in the same
 * helper, which accepts a null identificator, so neither checks its host call. Raw references are
 * held by scoped owners that release them on return.
 */
#include "ZORPLMKnowledgeObjectResolution.h"

#include "ZORBaseUnknown.h"
#include "ZORDPXNavPLMServices.h"
#include "ZORIAdpPLMIdentificator.h"
#include "ZORPLMRawReference.h"

namespace {

// The navigation object's reference is given back here, before the caller
// gives back the identificator's.
ZORIKbeObject_var ThroughNavigationObject(ZORIAdpPLMIdentificator* identificator) {
  if (identificator == nullptr) return ZORIKbeObject_var();
  ZORPLMRawReference<ZORBaseUnknown> navigation;
  ZORDPXNavPLMServices::CreatePLMObj(identificator, navigation.Out());
  if (navigation.IsNull()) return ZORIKbeObject_var();
  return ZORIKbeObject_var(navigation.Get());
}

}  // namespace

ZORIKbeObject_var ZORPLMResolveKnowledgeObject(ZORIPLMComponent* component) {
  if (component == nullptr) return ZORIKbeObject_var();
  ZORIKbeObject_var direct(component);
  if (!direct.IsNull()) return direct;

  ZORPLMRawReference<ZORIAdpPLMIdentificator> identificator;
  component->GetIdentificator(identificator.Out());
  // The returned handle is built before identificator is destroyed, so the identificator stays
  // referenced throughout the helper's work.
  return ThroughNavigationObject(identificator.Get());
}

ZORIKbeObject_var ZORPLMResolveKnowledgeObject(const ZORPLMID& plmId) {
  ZORPLMRawReference<ZORIAdpPLMIdentificator> identificator;
  ZORPLMID::GetAdpIdentificatorFromPLMID(plmId, identificator.Out());
  return ThroughNavigationObject(identificator.Get());
}
