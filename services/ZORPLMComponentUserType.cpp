// The user type identifier of a PLM component (the name of its presented
// type), and the icon name and alias of that identifier. Stateless: any thread
// on which the host services may be called.
#include "ZORIType_var.h"
#include "ZORPLMExceptionBarrier.h"
#include "ZORPLMPresentation.h"
#include "ZORPLMTypeAliases.h"
#include "ZORPLMUserTypeServices.h"

namespace {

HRESULT UserTypeId(ZORIPLMComponent* component, ZORString& userTypeId) {
  if (component == nullptr) return E_INVALIDARG;
  ZORIType_var presented;
  const HRESULT kept = ZORPLMPresentedType(component, presented);
  if (!presented.IsNull()) userTypeId = presented->TypeName().ConvertToChar();
  return kept;
}

// A component without an identifier asks for no alias or icon at all.
template <class Out, class Lookup>
HRESULT OfUserTypeId(ZORIPLMComponent* component, Out& out, Lookup&& lookup) {
  ZORString identifier;
  HRESULT kept = UserTypeId(component, identifier);
  if (!identifier.IsEmpty()) kept = lookup(identifier, out);
  return kept;
}

}  // namespace

HRESULT ZORPLMUserTypeServices::GetUserTypeId(ZORIPLMComponent* component, ZORString& userTypeId) {
  return ZORPLMGuarded([&] { return UserTypeId(component, userTypeId); });
}

HRESULT ZORPLMUserTypeServices::GetIconName(ZORIPLMComponent* component, ZORString& icon) {
  return ZORPLMGuarded([&] { return OfUserTypeId(component, icon, ZORPLMTypeIcon); });
}

HRESULT ZORPLMUserTypeServices::GetUserNameW(ZORIPLMComponent* component, ZORUnicodeString& userName) {
  return ZORPLMGuarded([&] { return OfUserTypeId(component, userName, ZORPLMTypeAlias); });
}
