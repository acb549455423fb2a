// ZORPLMUserTypeIndex: from a user type text to the first record, in index
// order, that declares it; what FindEntryByUserType answers without a scan
// over every record.
//
// Built whole by Build, from one visit of the entry index in its order
// (lists in insertion order, records in list order), keeping the first record
// of each text: its answers are those of the full scan by construction. The
// module dictionary builds one aside at the end of each load and swaps it in
// when the load succeeds. It views the records' own bytes and owns nothing
// else. Failure: Build throws std::bad_alloc, leaving the index as it was.
// Threads: Find only reads, so any number of threads may call it on an index
// that no thread changes.
#pragma once

#include <cstddef>
#include <string_view>

#include "ZORHashDicoS.h"
#include "ZORHashTable.h"
#include "ZORPLMUserTypeEntry.h"

class ZORPLMUserTypeIndex {
 public:
  // False until built, and again after Clear: the records changed since.
  bool IsBuilt() const noexcept { return built_; }
  // Indexes every record of entryIndex (index key to ZORPLMUserTypeEntryList*).
  void Build(const ZORHashDicoS& entryIndex);
  // The first record of text, or null.
  const ZORPLMUserTypeEntry* Find(std::string_view text) const noexcept { return table_.Find(text); }
  void Clear() noexcept;
  void Swap(ZORPLMUserTypeIndex& other) noexcept;

 private:
  struct UserTypeOf {
    std::string_view operator()(const ZORPLMUserTypeEntry* record) const noexcept { return record->UserTypeView(); }
  };

  ZOROpenTable<const ZORPLMUserTypeEntry*, UserTypeOf> table_;
  bool built_ = false;
};
