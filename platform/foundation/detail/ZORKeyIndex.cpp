#include "ZORKeyIndex.h"

#include <cstring>
#include <stdexcept>

namespace zor {
namespace {

std::uint64_t Mix(std::uint64_t h) noexcept {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

}  // namespace

// Eight bytes at a time with a strong final mix: linear probing needs good low
// bits, and catalogue keys share long prefixes ("Vehicle__Car.Color...").
std::uint32_t KeyIndex::Hash(std::string_view key) noexcept {
  const char* p = key.data();
  std::size_t n = key.size();
  std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ (n * 0x100000001b3ULL);
  while (n >= 8) {
    h = (h ^ wordscan::Load(p)) * 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 29;
    p += 8;
    n -= 8;
  }
  if (n > 0) {
    // The last n bytes as the low bytes of a word, as copying them into a
    // zeroed word would give on a little-endian machine, without the copy: a
    // load right after byte stores stalls, and this is on every lookup.
    std::uint64_t last = 0;
    if (key.size() >= 8) {
      last = wordscan::Load(key.data() + key.size() - 8) >> (8 * (8 - n));
    } else {
      for (std::size_t i = 0; i < n; ++i) last |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    }
    h = (h ^ last) * 0x94d049bb133111ebULL;
  }
  const std::uint64_t mixed = Mix(h);
  return static_cast<std::uint32_t>(mixed ^ (mixed >> 32));
}

void KeyIndex::Reserve(std::size_t count) {
  std::size_t wanted = 16;
  while (wanted / 4 * 3 < count) wanted *= 2;
  if (wanted > slots_.size()) Rehash(wanted);
}

void KeyIndex::Insert(std::uint32_t hash, std::size_t position) {
  if (position >= 0xffffffffU) throw std::length_error("ZORKeyIndex: too many keys");
  if ((count_ + 1) * 4 > slots_.size() * 3) Rehash(slots_.empty() ? 16 : slots_.size() * 2);
  Place(slots_, Slot{hash, static_cast<std::uint32_t>(position + 1)});
  ++count_;
}

void KeyIndex::Rehash(std::size_t slotCount) {
  std::vector<Slot> grown(slotCount, Slot{0, 0});
  for (const Slot& slot : slots_) {
    if (slot.position != 0) Place(grown, slot);
  }
  slots_.swap(grown);
}

void KeyIndex::Place(std::vector<Slot>& slots, Slot slot) noexcept {
  const std::size_t mask = slots.size() - 1;
  std::size_t i = slot.hash & mask;
  while (slots[i].position != 0) i = (i + 1) & mask;
  slots[i] = slot;
}

}  // namespace zor
