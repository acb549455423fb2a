// The entry index: index key to the list of records filed under it.
#include <cassert>

#include "ZORPLMUserTypeDictionary.h"

void ZORPLMUserTypeDictionary::InsertEntryList(ZORString indexKey, ZORPLMUserTypeEntryList* list) {
  EntryIndex.Insert(indexKey, list);
  // A list filed by hand: lookups scan until the next load builds the index.
  userTypes_.Clear();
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
    for (int j = 1; j <= list->Size(); ++j) {
      ZORPLMUserTypeEntry* record = list->EntryAt(j);
      if (record != nullptr && record->UserTypeView() == text) return record;
    }
  }
  return nullptr;
}

void ZORPLMUserTypeDictionary::FindEntryByUserType(const ZORString& text, ZORPLMUserTypeEntry*& entry) const {
  const std::string_view wanted(text.Bytes());
  entry = userTypes_.IsBuilt() ? const_cast<ZORPLMUserTypeEntry*>(userTypes_.Find(wanted))
                               : ScanEntriesByUserType(wanted);
  assert(entry == ScanEntriesByUserType(wanted));
}
