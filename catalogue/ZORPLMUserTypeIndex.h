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
#include <cstdint>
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
  const ZORPLMUserTypeEntry* Find(std::string_view text) const noexcept { return table_.Find(text).record; }
  void Clear() noexcept;
  void Swap(ZORPLMUserTypeIndex& other) noexcept;

 private:
  // A record and its user type's hash: probes compare hashes before they
  // read a record, which in a large index is a cache miss on every
  // collision. Pays: with the keys and home slots hinted ahead, comparing on
  // collisions was still half of the build; a 1,000,000-entry catalogue's
  // whole process takes 366-397 ms with the hashes against 417 ms without
  // (hyperfine, one core). The price is four bytes per slot (eight, padded,
  // in a 64-bit build).
  struct Slot {
    const ZORPLMUserTypeEntry* record;
    std::uint32_t hash;
    bool operator==(const Slot& other) const noexcept { return record == other.record; }
    bool operator!=(const Slot& other) const noexcept { return record != other.record; }
  };
  struct UserTypeOf {
    std::string_view operator()(const Slot& slot) const noexcept { return slot.record->UserTypeView(); }
    std::uint32_t HashOf(const Slot& slot) const noexcept { return slot.hash; }
    Slot WithHash(Slot slot, std::uint32_t hash) const noexcept { return Slot{slot.record, hash}; }
    // Hints a record's header and its user type, which follows the other
    // fields: two cache lines as a rule.
    void Prefetch(const Slot& slot) const noexcept;
  };

  ZOROpenTable<Slot, UserTypeOf> table_;
  bool built_ = false;
};
