// GetAlias (both forms) and GetIcon of a type name.
#include "ZORPLMTypeAliases.h"

#include "ZORIType_var.h"
#include "ZORKbeTypeProtectedServices.h"
#include "ZORPLMExceptionBarrier.h"
#include "ZORPLMTypeLookup.h"
#include "ZORPLMUserTypeServices.h"

HRESULT ZORPLMTypeAlias(const ZORString& type, ZORUnicodeString& alias) {
  ZORIType_var found;
  const HRESULT kept = ZORPLMLookUpType(type, found);
  // The handle decides whether alias is written, not the code, so a found type gives its display
  // name even if the lookup reported a failure.
  if (!found.IsNull()) alias = found->DisplayName();
  return kept;
}

HRESULT ZORPLMTypeIcon(const ZORString& type, ZORString& icon) {
  ZORIType_var found;
  HRESULT kept = ZORPLMLookUpType(type, found);
  if (!found.IsNull()) {
    ZORUnicodeString name;
    // From here on the lookup's code is lost: a type that was found but has no icon reports the
    // icon service's failure.
    kept = ZORKbeTypeProtectedServices::GetIconName(found, name, 1);
    icon = name.ConvertToChar();
  }
  return kept;
}

HRESULT ZORPLMUserTypeServices::GetAlias(const ZORString& type, ZORUnicodeString& alias) {
  return ZORPLMGuarded([&] { return ZORPLMTypeAlias(type, alias); });
}

// Forwards to the same function as the two-argument form, so both give equal results for equal
// names.
HRESULT ZORPLMUserTypeServices::GetAlias(const ZORString& type, ZORUnicodeString& alias,
                                         ZORPLMTypeId_Classification /*classification*/, ZORString /*unused*/) {
  return ZORPLMGuarded([&] { return ZORPLMTypeAlias(type, alias); });
}

HRESULT ZORPLMUserTypeServices::GetIcon(const ZORString& type, ZORString& icon) {
  return ZORPLMGuarded([&] { return ZORPLMTypeIcon(type, icon); });
}
