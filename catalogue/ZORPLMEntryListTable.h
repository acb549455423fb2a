// ZORPLMEntryListTable: the registration's own way to the entry list of an
// index key, found from the key's parts without building the key.
//
// An index key is [marker] Group "_" Name "." Suffix; its hash is computed
// over those pieces in order, which equals the hash of the whole key, so a
// key inserted whole (InsertEntryList) and one looked for by its pieces meet.
// The table mirrors EntryIndex (the same keys, the same lists); it holds no
// list of its own and frees none. Not synchronised: one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class ZORPLMUserTypeEntryList;

class ZORPLMEntryListTable {
 public:
  using Pieces = std::initializer_list<std::string_view>;

  static std::uint64_t Hash(Pieces pieces) noexcept;

  // The list stored under the key made of pieces, or null.
  ZORPLMUserTypeEntryList* Find(std::uint64_t hash, Pieces pieces) const noexcept;
  // Stores list under key. Replacing the list of a key already held never
  // fails; adding a key may throw std::bad_alloc, and leaves the table as it was.
  void Set(std::uint64_t hash, std::string_view key, ZORPLMUserTypeEntryList* list);
  void Clear() noexcept;

 private:
  struct Known {
    std::uint64_t hash;
    ZORPLMUserTypeEntryList* list;
    std::string key;
  };
  static bool Equals(std::string_view key, Pieces pieces) noexcept;
  std::size_t SlotOf(std::uint64_t hash, Pieces pieces) const noexcept;
  void ReserveOneMore();
  void Rehash(std::size_t slotCount);

  std::vector<Known> known_;
  std::vector<std::int32_t> slots_;  // positions in known_, -1 when free; size 0 or a power of two
};
