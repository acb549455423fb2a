// ZORPLMUserTypeEntryList: the records filed under one index key, 1-based, in
// the order in which they were appended. Destroying a list never destroys the
// records: the module dictionary owns them. The registration (the
// ZORPLMEntryRegistrar) files no null slot; readers still skip one, as lists
// built by hand may hold it. Failure: Append throws std::bad_alloc when memory
// runs out, with the list as it was, as everywhere in the entries layer.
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

  // How many records belong to loads that completed: the registrar appends
  // after them and, when its load fails, takes the list back to this size.
  int CommittedSize() const noexcept { return committed_; }
  void Commit() noexcept { committed_ = Size(); }

  // Lists that the registrar builds live in the dictionary's store, beside the
  // records: their destructor runs at unload, the store frees their bytes.
  // A list made with new (by hand) is deleted.
  static void Destroy(ZORPLMUserTypeEntryList* list) noexcept {
    if (list == nullptr) return;
    if (list->inStore_) {
      list->~ZORPLMUserTypeEntryList();
    } else {
      delete list;
    }
  }
  void MarkInStore() noexcept { inStore_ = true; }
  bool InStore() const noexcept { return inStore_; }

 private:
  int committed_ = 0;
  bool inStore_ = false;
};
