// The entry index: index key to the list of records filed under it.
#include <new>

#include "ZORPLMUserTypeDictionary.h"

void ZORPLMUserTypeDictionary::InsertEntryList(ZORString indexKey, ZORPLMUserTypeEntryList* list) {
  // The registration's table first: when EntryIndex then fails, the table
  // takes its old value back, which needs no memory, so the two never disagree.
  const std::string_view key(indexKey.Bytes());
  const std::uint64_t hash = ZORPLMEntryListTable::Hash({key});
  ZORPLMUserTypeEntryList* const before = lists_.Find(hash, {key});
  lists_.Set(hash, key, list);
  try {
    EntryIndex.Insert(indexKey, list);
  } catch (...) {
    lists_.Set(hash, key, before);
    throw;
  }
  EntryIndexChanged();
}

void ZORPLMUserTypeDictionary::LocateEntryList(ZORString indexKey, ZORPLMUserTypeEntryList*& list) const {
  list = static_cast<ZORPLMUserTypeEntryList*>(EntryIndex.Locate(indexKey));
}

ZORPLMUserTypeEntry* ZORPLMUserTypeDictionary::ScanEntriesByUserType(std::string_view text) const noexcept {
  // Positional access rather than the dictionary's cursor, so that every scan
  // starts at the first list and the first match is always the same record.
  for (int i = 1; i <= EntryIndex.Size(); ++i) {
    const auto* list = static_cast<const ZORPLMUserTypeEntryList*>(EntryIndex.ValueAt(i));
    if (list == nullptr) continue;
    const int size = list->Size();
    for (int j = 1; j <= size; ++j) {
#if defined(__GNUC__) || defined(__clang__)
      // Records of one list lie far apart in the blocks: fetch a few ahead.
      if (j + 8 <= size) __builtin_prefetch(list->EntryAt(j + 8));
#endif
      ZORPLMUserTypeEntry* record = list->EntryAt(j);
      if (record != nullptr && record->UserTypeView() == text) return record;
    }
  }
  return nullptr;
}

void ZORPLMUserTypeDictionary::FindEntryByUserType(const ZORString& text, ZORPLMUserTypeEntry*& entry) const {
  entry = nullptr;
  const std::string_view wanted(text.Bytes());
  if (!userTypes_.IsBuilt() && scansSinceChange_ > 0) {
    // A second lookup over the same records: one more scan in index order
    // builds the index, keeping the first record of each text, so that its
    // answers are the scan's. Without memory for it, lookups go on scanning.
    try {
      std::size_t count = 0;
      for (int i = 1; i <= EntryIndex.Size(); ++i) {
        const auto* list = static_cast<const ZORPLMUserTypeEntryList*>(EntryIndex.ValueAt(i));
        if (list != nullptr) count += static_cast<std::size_t>(list->Size());
      }
      userTypes_.Start(count);
      for (int i = 1; i <= EntryIndex.Size(); ++i) {
        const auto* list = static_cast<const ZORPLMUserTypeEntryList*>(EntryIndex.ValueAt(i));
        for (int j = 1; list != nullptr && j <= list->Size(); ++j) userTypes_.Add(list->EntryAt(j));
      }
      userTypes_.Finish();
    } catch (const std::bad_alloc&) {
      userTypes_.Clear();
    }
  }
  if (userTypes_.IsBuilt()) {
    entry = const_cast<ZORPLMUserTypeEntry*>(userTypes_.Find(wanted));
    return;
  }
  ++scansSinceChange_;
  entry = ScanEntriesByUserType(wanted);
}

void ZORPLMUserTypeDictionary::EntryIndexChanged() noexcept {
  if (userTypes_.IsBuilt()) userTypes_.Clear();
  scansSinceChange_ = 0;
}
