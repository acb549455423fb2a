// The entry index: index key to the list of records filed under it.
#include "ZORPLMUserTypeDictionary.h"

void ZORPLMUserTypeDictionary::InsertEntryList(ZORString indexKey, ZORPLMUserTypeEntryList* list) {
  EntryIndex.Insert(indexKey, list);
}

void ZORPLMUserTypeDictionary::LocateEntryList(ZORString indexKey, ZORPLMUserTypeEntryList*& list) const {
  list = static_cast<ZORPLMUserTypeEntryList*>(EntryIndex.Locate(indexKey));
}

void ZORPLMUserTypeDictionary::FindEntryByUserType(const ZORString& text, ZORPLMUserTypeEntry*& entry) const {
  entry = nullptr;
  // Positional access rather than the dictionary's cursor, so that every scan
  // starts at the first list and the first match is always the same record.
  for (int i = 1; i <= EntryIndex.Size(); ++i) {
    const auto* list = static_cast<const ZORPLMUserTypeEntryList*>(EntryIndex.ValueAt(i));
    if (list == nullptr) continue;
    for (int j = 1; j <= list->Size(); ++j) {
      ZORPLMUserTypeEntry* record = list->EntryAt(j);
      if (record != nullptr && record->HasUserType(text)) {
        entry = record;
        return;
      }
    }
  }
}
