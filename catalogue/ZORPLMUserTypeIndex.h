// ZORPLMUserTypeIndex: from a user type text to the first record, in index
// order, that declares it; what FindEntryByUserType answers once the index is
// built, without a scan over every record.
//
// It is built from one visit of the records in index order, keeping the first
// record of each text, so its answers are those of the full scan by
// construction; whoever changes EntryIndex clears it. It views the records'
// own bytes and owns nothing else. Not synchronised: one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class ZORPLMUserTypeEntry;

class ZORPLMUserTypeIndex {
 public:
  bool IsBuilt() const noexcept { return built_; }
  // Makes room for count records; may throw std::bad_alloc.
  void Start(std::size_t count);
  // Adds a record visited in index order; a text already held keeps its first record.
  void Add(const ZORPLMUserTypeEntry* record) noexcept;
  void Finish() noexcept { built_ = true; }
  // The first record of text, or null.
  const ZORPLMUserTypeEntry* Find(std::string_view text) const noexcept;
  void Clear() noexcept;

  std::size_t BytesHeld() const noexcept { return slots_.capacity() * sizeof(Slot); }

 private:
  struct Slot {
    const ZORPLMUserTypeEntry* record;  // null when free
    std::uint32_t hash;
  };
  static std::uint32_t Hash(std::string_view text) noexcept;

  std::vector<Slot> slots_;  // size 0 or a power of two, at most half full
  bool built_ = false;
};
