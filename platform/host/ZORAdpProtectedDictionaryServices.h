// ZORAdpProtectedDictionaryServices: the translated (NLS) texts of PLM
// dictionary types.
//
// What a host services module provides (stateless, never throws, any thread):
// - GetNLSValue(type, key, text): writes the translated text that the
//   dictionary holds for `type` under `key` into `text` and returns a success
//   code; the empty key asks for the type's own text. For a null type, or
//   when there is no such text, it returns a failure code and leaves `text` as
//   passed. No reference to `type` is taken or given back.
#pragma once

#include "ZORHostExport.h"
#include "ZORIAdpType.h"
#include "ZORResult.h"
#include "ZORString.h"
#include "ZORUnicodeString.h"

class ZOR_HOST_SERVICES_API ZORAdpProtectedDictionaryServices {
 public:
  ZORAdpProtectedDictionaryServices() = delete;

  static HRESULT GetNLSValue(const ZORIAdpType* type, const ZORString& key, ZORUnicodeString& text);
};
