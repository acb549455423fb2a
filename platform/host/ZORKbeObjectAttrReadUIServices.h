// ZORKbeObjectAttrReadUIServices: the host's presentation service, which
// chooses the type under which a knowledge object is shown to users.
//
// What a host services module provides (stateless, never throws, any thread):
// - GetObjectTypeToPresentInUI(object, type): assigns the chosen type to
//   `type` and returns a success code. For a null object, or one for which it
//   has no choice, it returns a failure code and leaves `type` as passed.
#pragma once

#include "ZORHostExport.h"
#include "ZORIKbeObject_var.h"
#include "ZORIType_var.h"
#include "ZORResult.h"

class ZOR_HOST_SERVICES_API ZORKbeObjectAttrReadUIServices {
 public:
  ZORKbeObjectAttrReadUIServices() = delete;

  static HRESULT GetObjectTypeToPresentInUI(const ZORIKbeObject_var& object, ZORIType_var& type);
};
