// ZORRawCollPV: 1-based collection of untyped pointers, meant to be derived from
// (its destructor is virtual). Destroying it never destroys what the pointers
// point to: ownership stays with whoever filled it.
#pragma once

#include "ZORFoundationExport.h"
#include "ZORRawColl.h"

class ZOR_FOUNDATION_API ZORRawCollPV : public ZORRawColl<void*> {
 public:
  explicit ZORRawCollPV(int size = 0);
  // Same pointers, same order.
  ZORRawCollPV(const ZORRawCollPV& other);
  ZORRawCollPV& operator=(const ZORRawCollPV& other);
  virtual ~ZORRawCollPV();
};
