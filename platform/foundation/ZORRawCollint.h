// ZORRawCollint: 1-based collection of integers.
#pragma once

#include "ZORRawColl.h"

class ZORRawCollint : public ZORRawColl<int> {
 public:
  using ZORRawColl<int>::ZORRawColl;
};
