// ZORIKbeObject: a knowledge object, the host's typed view of a PLM object.
//
// The interface itself has no operation of its own: an object is read through
// the static services (ZORKbeObjectAttrReadServices, ZORKbeObjectAttrReadUIServices,
// ZORKbeObjectTypeAccessProtectedServices), which take it in a ZORIKbeObject_var.
// A host services module makes the objects that offer it answer those services.
#pragma once

#include "ZORBaseUnknown.h"
#include "ZORHostExport.h"

class ZOR_HOST_API ZORIKbeObject : public ZORBaseUnknown {
 public:
  static ZORInterfaceId InterfaceId() noexcept { return ZORInterfaceId{"ZORIKbeObject"}; }

 protected:
  ~ZORIKbeObject() override;
};
