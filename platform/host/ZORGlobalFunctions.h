// ZORGlobalFunctions: the host's process-wide entry points.
//
// What a host services module provides (never throws, any thread):
// - GetTypeDictionary(): a handle on the knowledge type dictionary, holding one
//   reference for the caller; a null handle when the host has none.
#pragma once

#include "ZORHostExport.h"
#include "ZORITypeDictionary_var.h"

class ZOR_HOST_SERVICES_API ZORGlobalFunctions {
 public:
  ZORGlobalFunctions() = delete;

  static ZORITypeDictionary_var GetTypeDictionary();
};
