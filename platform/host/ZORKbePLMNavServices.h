// ZORKbePLMNavServices: the PLM dictionary navigation's view of an object.
//
// What a host services module provides (stateless, never throws, any thread):
// - IsExposed(identificator, exposed): writes 1 into `exposed` when the object
//   of that identificator is exposed to end users, 0 when not, and returns a
//   success code. For a null identificator, or one it cannot judge, it returns
//   a failure code and leaves `exposed` as passed.
#pragma once

#include "ZORHostExport.h"
#include "ZORIAdpPLMIdentificator_var.h"
#include "ZORResult.h"

class ZOR_HOST_SERVICES_API ZORKbePLMNavServices {
 public:
  ZORKbePLMNavServices() = delete;

  static HRESULT IsExposed(const ZORIAdpPLMIdentificator_var& identificator, unsigned char& exposed);
};
