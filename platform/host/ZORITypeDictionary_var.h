// ZORITypeDictionary_var: a handle on the knowledge type dictionary
// (ZORITypeDictionary), as ZORInterfaceVar describes.
#pragma once

#include "ZORITypeDictionary.h"
#include "ZORInterfaceVar.h"

class ZORITypeDictionary_var : public ZORInterfaceVar<ZORITypeDictionary> {
 public:
  using ZORInterfaceVar<ZORITypeDictionary>::ZORInterfaceVar;
};
