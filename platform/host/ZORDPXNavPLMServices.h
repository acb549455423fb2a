// ZORDPXNavPLMServices: makes the navigation object of a PLM identificator.
//
// What a host services module provides (stateless, never throws, any thread):
// - CreatePLMObj(identificator, object): the caller passes a null `object`.
//   When a navigation object can be made, it is written there with one
//   reference that the caller releases once, and the result is a success code;
//   the object may or may not offer the knowledge object interface. Otherwise
//   (also for a null identificator) the result is a failure code and `object`
//   is left as passed. The identificator stays the caller's: no reference to
//   it is taken or given back.
#pragma once

#include "ZORBaseUnknown.h"
#include "ZORHostExport.h"
#include "ZORIAdpPLMIdentificator.h"
#include "ZORResult.h"

class ZOR_HOST_SERVICES_API ZORDPXNavPLMServices {
 public:
  ZORDPXNavPLMServices() = delete;

  static HRESULT CreatePLMObj(ZORIAdpPLMIdentificator* identificator, ZORBaseUnknown*& object);
};
