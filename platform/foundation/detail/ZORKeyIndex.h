// ZORKeyIndex: open-addressing hash index from a key to its position in a
// vector that the caller owns. Internal to the foundation.
//
// The index stores only positions and hashes, never keys: whoever owns the keys
// hands a function that gives the key at a position, so keys can live in the
// records themselves and move with them. Growing rehashes from the stored
// hashes without touching a key.
//
// Not synchronised: one thread changes it at a time; Find may run on several
// threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ZORWordScan.h"

namespace zor {

class KeyIndex {
 public:
  static std::uint32_t Hash(std::string_view key) noexcept;

  void Clear() noexcept {
    slots_.clear();
    count_ = 0;
  }
  // Empties the index and frees its slots.
  void Release() noexcept {
    std::vector<Slot>().swap(slots_);
    count_ = 0;
  }
  // Makes room for count keys in all, so that no rehash happens before that.
  void Reserve(std::size_t count);

  // Position of key, or -1. keyAt(position) gives the key stored at position.
  template <class KeyAt>
  std::ptrdiff_t Find(std::string_view key, std::uint32_t hash, const KeyAt& keyAt) const {
    if (slots_.empty()) return -1;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.position == 0) return -1;
      if (slot.hash == hash && keyAt(slot.position - 1) == key) return static_cast<std::ptrdiff_t>(slot.position - 1);
    }
  }

  // Asks the processor to bring the slot where a Find of hash starts into
  // its cache; a hint only, for a Find that follows shortly.
  void Prefetch(std::uint32_t hash) const noexcept {
    if (!slots_.empty()) wordscan::Prefetch(&slots_[hash & (slots_.size() - 1)]);
  }

  // Adds a key that Find does not hold, stored at position.
  void Insert(std::uint32_t hash, std::size_t position);

 private:
  struct Slot {
    std::uint32_t hash;
    std::uint32_t position;  // 1-based; 0 marks a free slot
  };
  void Rehash(std::size_t slotCount);
  static void Place(std::vector<Slot>& slots, Slot slot) noexcept;

  std::vector<Slot> slots_;  // size is 0 or a power of two
  std::size_t count_ = 0;
};

}  // namespace zor
