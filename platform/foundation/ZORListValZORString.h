// ZORListValZORString: 1-based list of ZORString values (see ZORListVal.h).
// A class of its own rather than an alias, so that signatures that use it name it.
#pragma once

#include "ZORListVal.h"
#include "ZORString.h"

class ZORListValZORString : public ZORListVal<ZORString> {
 public:
  using ZORListVal<ZORString>::ZORListVal;
};
