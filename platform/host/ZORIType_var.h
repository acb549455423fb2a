// ZORIType_var: a handle on a knowledge type (ZORIType), as ZORInterfaceVar
// describes: it holds one reference and gives it back when it goes.
#pragma once

#include "ZORIType.h"
#include "ZORInterfaceVar.h"

class ZORIType_var : public ZORInterfaceVar<ZORIType> {
 public:
  using ZORInterfaceVar<ZORIType>::ZORInterfaceVar;
};
