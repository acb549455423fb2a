// ZORIAdpPLMIdentificator: the PLM identificator of an object, the key under
// which the PLM navigation services know it (ZORKbePLMNavServices::IsExposed,
// ZORDPXNavPLMServices::CreatePLMObj).
//
// It has no operation of its own. The host hands it out through raw
// out-parameters (ZORIPLMComponent::GetIdentificator,
// ZORPLMID::GetAdpIdentificatorFromPLMID): a non-null pointer written there
// carries one reference that the caller releases once.
#pragma once

#include "ZORBaseUnknown.h"
#include "ZORHostExport.h"

class ZOR_HOST_API ZORIAdpPLMIdentificator : public ZORBaseUnknown {
 public:
  static ZORInterfaceId InterfaceId() noexcept { return ZORInterfaceId{"ZORIAdpPLMIdentificator"}; }

 protected:
  ~ZORIAdpPLMIdentificator() override;
};
