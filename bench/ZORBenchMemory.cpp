#include "ZORBenchMemory.h"

#include <memory>

#include "ZORBenchCatalogue.h"
#include "ZORBenchDictionary.h"
#include "ZORBenchHeapCounter.h"
#include "ZORBenchInstallation.h"
#include "ZORPLMModuleState.h"
#include "ZORPLMUserTypeDictionary.h"

namespace zorbench {

namespace {

// Where the bytes held go, per entry: the records themselves (header and
// fields, attribute items aside), their attribute items, the entry lists
// (objects and slots), and the rest (the slack of the record blocks, the index).
struct Breakdown {
  double records = 0, attributeStorage = 0, entryLists = 0;
};

Breakdown BreakDown(const ZORPLMUserTypeDictionary& dictionary) {
  Breakdown b;
  for (int i = 1; i <= dictionary.EntryIndex.Size(); ++i) {
    auto* list = static_cast<ZORPLMUserTypeEntryList*>(dictionary.EntryIndex.ValueAt(i));
    if (list == nullptr) continue;
    // A list that the registration built lives in the record store, not in
    // a heap block of its own; its slots are a heap block once it holds
    // more than one record (the first lies in the list itself).
    b.entryLists += static_cast<double>(list->InStore() ? sizeof(ZORPLMUserTypeEntryList) : UsableSize(list));
    if (list->OnHeap()) b.entryLists += static_cast<double>(UsableSize(&(*list)[1]));
    for (int j = 1; j <= list->Size(); ++j) {
      const ZORPLMUserTypeEntry* record = list->EntryAt(j);
      if (record == nullptr) continue;
      const std::size_t fields = record->StoredBytes() - record->ItemsView().size();  // header included
      b.records += static_cast<double>(fields);
      b.attributeStorage += static_cast<double>(record->StoredBytes() - fields);
    }
  }
  return b;
}

}  // namespace

std::string MemoryMeasurementName(std::size_t entries) {
  return "memory/user_type_catalogue/" + std::to_string(entries);
}

MemoryMeasurement MeasureHeldAfterLoad(std::size_t entries) {
  MemoryMeasurement result;
  Installation installation;
  const std::string rsc = WriteRsc(MakeUserTypeEntries(entries));
  installation.UserTypeFile(rsc);
  installation.Use();
  {
    // A first small load creates the library's function-local constants, which
    // would otherwise be counted as held by the catalogue.
    ZORPLMUserTypeDictionary warmUp;
    warmUp.LoadUserTypeCatalog(ZORUnicodeString("none"), ZORUnicodeString());
  }
  ZORPLMModuleState::SearchPathCache().RemoveAll();
  const HeapFigures before = HeapNow();
  auto dictionary = std::make_unique<ZORPLMUserTypeDictionary>();
  dictionary->LoadUserTypeCatalog(ZORUnicodeString(), ZORUnicodeString());
  const HeapFigures after = HeapNow();

  const std::size_t loaded = CountRecords(*dictionary);
  if (loaded != entries) {
    result.error = "loaded " + std::to_string(loaded) + " records of " + std::to_string(entries);
    return result;
  }
  const double n = static_cast<double>(entries);
  const double bytes = static_cast<double>(after.bytes - before.bytes);
  const double fileBytes = static_cast<double>(rsc.size());
  const Breakdown parts = BreakDown(*dictionary);
  result.counters = {
      {"record_bytes_per_entry", parts.records / n},
      {"attribute_storage_per_entry", parts.attributeStorage / n},
      {"entry_list_bytes_per_entry", parts.entryLists / n},
      {"other_bytes_per_entry", (bytes - parts.records - parts.attributeStorage - parts.entryLists) / n},
      {"record_object_size", static_cast<double>(sizeof(ZORPLMUserTypeEntry))},
      {"record_blocks", static_cast<double>(dictionary->EntryStore.BlockCount())},
      {"file_bytes", fileBytes},
      {"bytes_held", bytes},
      {"bytes_per_entry", bytes / n},
      {"bytes_per_file_byte", bytes / fileBytes},
      {"heap_per_file_byte", static_cast<double>(after.inUse - before.inUse) / fileBytes},
      {"blocks_per_entry", static_cast<double>(after.blocks - before.blocks) / n},
      {"allocations_per_entry", static_cast<double>(after.made - before.made) / n},
  };
  return result;
}

}  // namespace zorbench
