// ZORKbeObjectAttrReadServices: reads the attribute values of a knowledge
// object.
//
// What a host services module provides (stateless, never throws, any thread):
// - GetValueAsString(object, attribute, value): when the object has the
//   attribute, writes its value as text into `value` and returns a success
//   code. For a null object or an attribute it does not have, it returns a
//   failure code and leaves `value` as passed.
#pragma once

#include "ZORHostExport.h"
#include "ZORIKbeObject_var.h"
#include "ZORResult.h"
#include "ZORUnicodeString.h"

class ZOR_HOST_SERVICES_API ZORKbeObjectAttrReadServices {
 public:
  ZORKbeObjectAttrReadServices() = delete;

  static HRESULT GetValueAsString(const ZORIKbeObject_var& object, const ZORUnicodeString& attribute,
                                  ZORUnicodeString& value);
};
