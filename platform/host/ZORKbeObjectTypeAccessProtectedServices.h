// ZORKbeObjectTypeAccessProtectedServices: the types of a knowledge object.
//
// What a host services module provides (stateless, never throw, any thread):
// - GetPrimaryType(object, type): assigns the object's primary type to `type`
//   and returns a success code. For a null object, or one without a primary
//   type, it returns a failure code and leaves `type` as passed.
// - DoesObjectSupportsType(object, type, supported): writes 1 into `supported`
//   when the object supports the type, 0 when not, and returns a success code.
//   When either handle is null it returns a failure code and leaves `supported`
//   as passed. The handles are taken by value: the copies hold their own
//   references for the call.
#pragma once

#include "ZORHostExport.h"
#include "ZORIKbeObject_var.h"
#include "ZORIType_var.h"
#include "ZORResult.h"

class ZOR_HOST_SERVICES_API ZORKbeObjectTypeAccessProtectedServices {
 public:
  ZORKbeObjectTypeAccessProtectedServices() = delete;

  static HRESULT GetPrimaryType(const ZORIKbeObject_var& object, ZORIType_var& type);
  static HRESULT DoesObjectSupportsType(ZORIKbeObject_var object, ZORIType_var type, unsigned char& supported);
};
