// ZORPLMType: finds a type of the PLM dictionary by its identifier.
//
// What a host services module provides (stateless, never throws, any thread):
// - GetAdpTypeFromPLMTypeId(typeId, type): the caller passes a null `type`.
//   When the dictionary has a type of that identifier (its three texts
//   matched in order), it is written there with one reference that the caller
//   releases once, and the result is a success code. Otherwise the result is
//   a failure code and `type` is left as passed.
#pragma once

#include "ZORHostExport.h"
#include "ZORIAdpType.h"
#include "ZORPLMTypeId.h"
#include "ZORResult.h"

class ZOR_HOST_SERVICES_API ZORPLMType {
 public:
  ZORPLMType() = delete;

  static HRESULT GetAdpTypeFromPLMTypeId(ZORPLMTypeId typeId, ZORIAdpType*& type);
};
