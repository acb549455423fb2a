// ZORIKbeObject_var: a handle on a knowledge object (ZORIKbeObject), as
// ZORInterfaceVar describes. Made from a PLM component or a navigation object,
// it is null when that object does not offer the knowledge object interface.
#pragma once

#include "ZORIKbeObject.h"
#include "ZORInterfaceVar.h"

class ZORIKbeObject_var : public ZORInterfaceVar<ZORIKbeObject> {
 public:
  using ZORInterfaceVar<ZORIKbeObject>::ZORInterfaceVar;
};
