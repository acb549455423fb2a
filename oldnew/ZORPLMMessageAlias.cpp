// The alias of a type name from the message catalogue "PLMUserType".
#include "ZORMsgCatalog.h"
#include "ZORPLMUserTypeDictionary.h"

HRESULT ZORPLMUserTypeDictionary::GetMessageAlias(const ZORString& type, ZORUnicodeString& alias) {
  alias = ZORMsgCatalog::BuildMessage(ZORString("PLMUserType"), type, nullptr, 0, ZORUnicodeString(""), nullptr);
  return alias.IsEmpty() ? E_FAIL : S_OK;
}
