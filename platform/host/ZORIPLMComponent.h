// ZORIPLMComponent: a PLM component, as the host hands it to the library (by
// raw pointer, which the library neither holds nor releases beyond a call).
//
// What a host services module provides:
// - QueryInterface for ZORIKbeObject::InterfaceId() succeeds when the
//   component offers a knowledge object itself (it may be another object
//   standing for the component); otherwise it fails and the knowledge object is
//   reached through the identificator and a navigation object.
// - GetIdentificator(identificator): the caller passes a null pointer. When the
//   component has an identificator, it is written there with one reference
//   that the caller releases once, and the result is a success code. When it
//   has none, the result is a failure code and `identificator` is left as
//   passed. Never throws.
#pragma once

#include "ZORBaseUnknown.h"
#include "ZORHostExport.h"
#include "ZORIAdpPLMIdentificator.h"
#include "ZORResult.h"

class ZOR_HOST_API ZORIPLMComponent : public ZORBaseUnknown {
 public:
  static ZORInterfaceId InterfaceId() noexcept { return ZORInterfaceId{"ZORIPLMComponent"}; }

  virtual HRESULT GetIdentificator(ZORIAdpPLMIdentificator*& identificator) = 0;

 protected:
  ~ZORIPLMComponent() override;
};
