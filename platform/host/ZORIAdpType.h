// ZORIAdpType: a type of the PLM dictionary, found by its ZORPLMTypeId
// (ZORPLMType::GetAdpTypeFromPLMTypeId) and read through
// ZORAdpProtectedDictionaryServices::GetNLSValue.
//
// It has no operation of its own and is always handed out as a raw pointer
// with one reference, which the caller releases once (Release) on every path.
#pragma once

#include "ZORBaseUnknown.h"
#include "ZORHostExport.h"

class ZOR_HOST_API ZORIAdpType : public ZORBaseUnknown {
 public:
  static ZORInterfaceId InterfaceId() noexcept { return ZORInterfaceId{"ZORIAdpType"}; }

 protected:
  ~ZORIAdpType() override;
};
