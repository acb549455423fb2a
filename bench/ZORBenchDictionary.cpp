#include "ZORBenchDictionary.h"

namespace zorbench {

std::size_t CountRecords(const ZORPLMUserTypeDictionary& dictionary) {
  std::size_t count = 0;
  for (int i = 1; i <= dictionary.EntryIndex.Size(); ++i) {
    const auto* list = static_cast<const ZORPLMUserTypeEntryList*>(dictionary.EntryIndex.ValueAt(i));
    for (int j = 1; list != nullptr && j <= list->Size(); ++j) count += list->EntryAt(j) != nullptr ? 1 : 0;
  }
  return count;
}

std::string UserTypeAt(const ZORPLMUserTypeDictionary& dictionary, std::size_t position) {
  for (int i = 1; i <= dictionary.EntryIndex.Size(); ++i) {
    const auto* list = static_cast<const ZORPLMUserTypeEntryList*>(dictionary.EntryIndex.ValueAt(i));
    for (int j = 1; list != nullptr && j <= list->Size(); ++j) {
      const ZORPLMUserTypeEntry* record = list->EntryAt(j);
      if (record == nullptr) continue;
      if (position-- == 0) {
        ZORString text;
        record->GetUserType().Get(text);
        return text.c_str();
      }
    }
  }
  return std::string();
}

}  // namespace zorbench
