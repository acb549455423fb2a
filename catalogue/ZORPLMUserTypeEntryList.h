// ZORPLMUserTypeEntryList: the records filed under one index key, 1-based, in
// the order in which they were appended. A slot may hold null (a record that
// could not be allocated); every reader skips it. Destroying a list never
// destroys the records: the module dictionary owns them.
#pragma once

#include "ZORPLMUserTypeEntry.h"
#include "ZORRawCollPV.h"

class ZORPLMUserTypeEntryList : public ZORRawCollPV {
 public:
  explicit ZORPLMUserTypeEntryList(int size = 0) : ZORRawCollPV(size) {}
  // Same pointers, same order.
  explicit ZORPLMUserTypeEntryList(const ZORRawCollPV& other) : ZORRawCollPV(other) {}
  ~ZORPLMUserTypeEntryList() override = default;

  // The record at position (1 .. Size()), possibly null.
  ZORPLMUserTypeEntry* EntryAt(int position) const {
    return static_cast<ZORPLMUserTypeEntry*>((*this)[position]);
  }
};
