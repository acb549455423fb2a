#include "ZORPLMEntryListTable.h"


std::uint64_t ZORPLMEntryListTable::Hash(Pieces pieces) noexcept {
  std::uint64_t h = 0xcbf29ce484222325ULL;  // FNV-1a, over the pieces as one text
  for (const std::string_view piece : pieces) {
    for (const char c : piece) {
      h ^= static_cast<unsigned char>(c);
      h *= 0x100000001b3ULL;
    }
  }
  return h ^ (h >> 32);
}

bool ZORPLMEntryListTable::Equals(std::string_view key, Pieces pieces) noexcept {
  // Byte by byte: the pieces are a few bytes each, too short for memcmp's
  // call to pay off, and this runs for every entry registered.
  std::size_t at = 0;
  for (const std::string_view piece : pieces) {
    if (key.size() - at < piece.size()) return false;
    for (const char c : piece) {
      if (key[at++] != c) return false;
    }
  }
  return at == key.size();
}

std::size_t ZORPLMEntryListTable::SlotOf(std::uint64_t hash, Pieces pieces) const noexcept {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
    const std::int32_t at = slots_[i];
    if (at < 0) return i;
    const Known& known = known_[static_cast<std::size_t>(at)];
    if (known.hash == hash && Equals(known.key, pieces)) return i;
  }
}

ZORPLMUserTypeEntryList* ZORPLMEntryListTable::Find(std::uint64_t hash, Pieces pieces) const noexcept {
  if (slots_.empty()) return nullptr;
  const std::int32_t at = slots_[SlotOf(hash, pieces)];
  return at < 0 ? nullptr : known_[static_cast<std::size_t>(at)].list;
}

void ZORPLMEntryListTable::ReserveOneMore() {
  // Room grows by doubling: reserving one more each time would move every
  // known key again on every new list, quadratic in the lists.
  if (known_.size() == known_.capacity()) known_.reserve(known_.empty() ? 64 : known_.size() * 2);
  if ((known_.size() + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? 64 : slots_.size() * 2);
}

void ZORPLMEntryListTable::Set(std::uint64_t hash, std::string_view key, ZORPLMUserTypeEntryList* list) {
  if (!slots_.empty()) {
    const std::int32_t at = slots_[SlotOf(hash, {key})];
    if (at >= 0) {  // a key already held: no allocation
      known_[static_cast<std::size_t>(at)].list = list;
      return;
    }
  }
  ReserveOneMore();
  const std::size_t slot = SlotOf(hash, {key});
  known_.push_back(Known{hash, list, std::string(key)});  // room reserved: only the copy can throw
  slots_[slot] = static_cast<std::int32_t>(known_.size() - 1);
}

void ZORPLMEntryListTable::Rehash(std::size_t slotCount) {
  std::vector<std::int32_t> grown(slotCount, -1);
  const std::size_t mask = slotCount - 1;
  for (std::size_t k = 0; k < known_.size(); ++k) {
    std::size_t i = static_cast<std::size_t>(known_[k].hash) & mask;
    while (grown[i] >= 0) i = (i + 1) & mask;
    grown[i] = static_cast<std::int32_t>(k);
  }
  slots_.swap(grown);
}

void ZORPLMEntryListTable::Clear() noexcept {
  known_.clear();
  slots_.clear();
}
