// ZORIAdpPLMIdentificator_var: a handle on a PLM identificator, as
// ZORInterfaceVar describes. Made from a raw identificator, it takes a
// reference of its own: the raw pointer's reference is still the caller's to
// release.
#pragma once

#include "ZORIAdpPLMIdentificator.h"
#include "ZORInterfaceVar.h"

class ZORIAdpPLMIdentificator_var : public ZORInterfaceVar<ZORIAdpPLMIdentificator> {
 public:
  using ZORInterfaceVar<ZORIAdpPLMIdentificator>::ZORInterfaceVar;
};
