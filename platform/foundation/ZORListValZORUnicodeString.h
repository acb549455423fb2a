// ZORListValZORUnicodeString: 1-based list of ZORUnicodeString values (see ZORListVal.h).
// A class of its own rather than an alias, so that signatures that use it name it.
#pragma once

#include "ZORListVal.h"
#include "ZORUnicodeString.h"

class ZORListValZORUnicodeString : public ZORListVal<ZORUnicodeString> {
 public:
  using ZORListVal<ZORUnicodeString>::ZORListVal;
};
