// ZORITypeDictionary: the host's knowledge type dictionary
// (ZORGlobalFunctions::GetTypeDictionary gives it).
//
// What a host services module provides:
// - FindTypeByName(name, type): when the dictionary holds a type of that name,
//   it assigns it to `type` (the handle's previous reference is given back) and
//   returns a success code. When it holds none it returns a failure code and
//   leaves `type` as the caller passed it. Never throws.
#pragma once

#include "ZORBaseUnknown.h"
#include "ZORHostExport.h"
#include "ZORIType_var.h"
#include "ZORResult.h"
#include "ZORUnicodeString.h"

class ZOR_HOST_API ZORITypeDictionary : public ZORBaseUnknown {
 public:
  static ZORInterfaceId InterfaceId() noexcept { return ZORInterfaceId{"ZORITypeDictionary"}; }

  virtual HRESULT FindTypeByName(const ZORUnicodeString& name, ZORIType_var& type) = 0;

 protected:
  ~ZORITypeDictionary() override;
};
