#include "ZORPLMUserTypeIndex.h"

#include "ZORPLMUserTypeEntry.h"

std::uint32_t ZORPLMUserTypeIndex::Hash(std::string_view text) noexcept {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  h ^= h >> 29;
  h *= 0xbf58476d1ce4e5b9ULL;
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

void ZORPLMUserTypeIndex::Start(std::size_t count) {
  Clear();
  std::size_t size = 16;
  while (size < count * 2) size *= 2;
  slots_.assign(size, Slot{nullptr, 0});
}

void ZORPLMUserTypeIndex::Add(const ZORPLMUserTypeEntry* record) noexcept {
  if (record == nullptr || slots_.empty()) return;
  const std::string_view text = record->UserTypeView();
  const std::uint32_t hash = Hash(text);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.record == nullptr) {
      slot = Slot{record, hash};
      return;
    }
    if (slot.hash == hash && slot.record->UserTypeView() == text) return;  // the earlier one stays
  }
}

const ZORPLMUserTypeEntry* ZORPLMUserTypeIndex::Find(std::string_view text) const noexcept {
  if (slots_.empty()) return nullptr;
  const std::uint32_t hash = Hash(text);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.record == nullptr) return nullptr;
    if (slot.hash == hash && slot.record->UserTypeView() == text) return slot.record;
  }
}

void ZORPLMUserTypeIndex::Clear() noexcept {
  std::vector<Slot>().swap(slots_);
  built_ = false;
}
