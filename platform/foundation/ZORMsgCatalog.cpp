#include "ZORMsgCatalog.h"

ZORUnicodeString ZORMsgCatalog::BuildMessage(const ZORString&, const ZORString&, const ZORUnicodeString*, int,
                                             const ZORUnicodeString& defaultText, const void*) {
  return defaultText;
}
