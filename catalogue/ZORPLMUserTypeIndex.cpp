#include "ZORPLMUserTypeIndex.h"

#include "ZORPLMUserTypeEntryList.h"
#include "detail/ZORWordScan.h"

void ZORPLMUserTypeIndex::Build(const ZORHashDicoS& entryIndex) {
  std::size_t count = 0;
  entryIndex.EachValueFrom(1, [&count](void* value) {
    if (const auto* list = static_cast<const ZORPLMUserTypeEntryList*>(value)) count += static_cast<std::size_t>(list->Size());
  });
  ZOROpenTable<Slot, UserTypeOf> built;
  built.Reserve(count, true);
  // The earlier record of a text stays; room was made for every record, so
  // the adds do not allocate.
  const auto hint = [](const void* slot) noexcept { zor::wordscan::Prefetch(slot); };
  built.AddAllIfAbsent([&](auto add) {
    entryIndex.EachValueFrom(1, [&add](void* value) {
      const auto* list = static_cast<const ZORPLMUserTypeEntryList*>(value);
      for (int j = 1; list != nullptr && j <= list->Size(); ++j) {
        if (const ZORPLMUserTypeEntry* record = list->EntryAt(j)) add(Slot{record, 0});
      }
    });
  }, hint);
  table_.Swap(built);
  built_ = true;
}

void ZORPLMUserTypeIndex::UserTypeOf::Prefetch(const Slot& slot) const noexcept {
  zor::wordscan::Prefetch(slot.record);
  zor::wordscan::Prefetch(reinterpret_cast<const char*>(slot.record) + 64);
}

void ZORPLMUserTypeIndex::Clear() noexcept {
  table_.Clear();
  built_ = false;
}

void ZORPLMUserTypeIndex::Swap(ZORPLMUserTypeIndex& other) noexcept {
  table_.Swap(other.table_);
  std::swap(built_, other.built_);
}
