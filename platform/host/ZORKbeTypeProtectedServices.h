// ZORKbeTypeProtectedServices: the knowledge typing services that find a
// knowledge type by name and give its icon.
//
// What a host services module provides (both are stateless, never throw, and may be
// called from several threads at once):
// - RetrieveKnowledgeType(name, type): when a knowledge type of that name
//   exists, assigns it to `type` (the handle gives back its previous
//   reference) and returns a success code. Otherwise it returns a failure code
//   and leaves `type` as passed. A null name is a failure.
// - GetIconName(type, iconName, flag): writes the icon name of `type` into
//   `iconName` and returns a success code; the flag selects the form of the
//   name (callers pass 1). For a null type, or a type without an icon, it
//   returns a failure code and leaves `iconName` as passed.
#pragma once

#include "ZORHostExport.h"
#include "ZORIType_var.h"
#include "ZORResult.h"
#include "ZORUnicodeString.h"

class ZOR_HOST_SERVICES_API ZORKbeTypeProtectedServices {
 public:
  ZORKbeTypeProtectedServices() = delete;

  static HRESULT RetrieveKnowledgeType(const char* name, ZORIType_var& type);
  static HRESULT GetIconName(const ZORIType_var& type, ZORUnicodeString& iconName, unsigned char flag);
};
