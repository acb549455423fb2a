// Memory held by a loaded user type catalogue: the heap that a module
// dictionary keeps after LoadUserTypeCatalog of a generated catalogue
// (100,000 entries; 10,000 in a brief run), per entry and per byte of the
// catalogue file. Measured by the replaced operator new of this binary (see
// ZORBenchHeapCounter.h) and by malloc's own figure; the reader and every
// temporary of the load are gone by then, so what remains is what the
// registration built. One iteration: the figures are exact, not timed.
//
// Name: memory/user_type_catalogue/<entries>; counters bytes_per_entry,
// bytes_per_file_byte (usable bytes of live blocks), heap_per_file_byte
// (malloc's bytes in use, chunk headers included), blocks_per_entry (live
// blocks), allocations_per_entry (every allocation the load made), and where
// the bytes go: record_bytes_per_entry, attribute_storage_per_entry,
// entry_list_bytes_per_entry, other_bytes_per_entry (block slack, the index);
// record_blocks, the blocks that hold the records.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <string>

#include "ZORBenchCatalogue.h"
#include "ZORBenchDictionary.h"
#include "ZORBenchHeapCounter.h"
#include "ZORBenchInstallation.h"
#include "ZORPLMModuleState.h"
#include "ZORPLMUserTypeDictionary.h"

namespace {

// Where the bytes held go, per entry: the records themselves (header and
// fields, attribute items aside), their attribute items, the entry lists
// (objects and slots), and the rest (the slack of the record blocks, the index).
struct Breakdown {
  double records = 0, attributeStorage = 0, entryLists = 0;
};

Breakdown Measure(const ZORPLMUserTypeDictionary& dictionary) {
  Breakdown b;
  for (int i = 1; i <= dictionary.EntryIndex.Size(); ++i) {
    auto* list = static_cast<ZORPLMUserTypeEntryList*>(dictionary.EntryIndex.ValueAt(i));
    if (list == nullptr) continue;
    b.entryLists += static_cast<double>(malloc_usable_size(list));
    if (list->Size() > 0) b.entryLists += static_cast<double>(malloc_usable_size(&(*list)[1]));
    for (int j = 1; j <= list->Size(); ++j) {
      const ZORPLMUserTypeEntry* record = list->EntryAt(j);
      if (record == nullptr) continue;
      const std::size_t fields = sizeof(ZORPLMUserTypeEntry) + record->QualifierView().size() +
                                 record->NameView().size() + record->SuffixView().size() +
                                 record->UserTypeView().size();
      b.records += static_cast<double>(fields);
      b.attributeStorage += static_cast<double>(record->StoredBytes() - fields);
    }
  }
  return b;
}

void HeldAfterLoad(benchmark::State& state, std::size_t entries) {
  zorbench::Installation installation;
  const std::string rsc = zorbench::WriteRsc(zorbench::MakeUserTypeEntries(entries));
  installation.UserTypeFile(rsc);
  installation.Use();
  {
    // A first small load creates the library's function-local constants, which
    // would otherwise be counted as held by the catalogue.
    ZORPLMUserTypeDictionary warmUp;
    warmUp.LoadUserTypeCatalog(ZORUnicodeString("none"), ZORUnicodeString());
  }
  for (auto _ : state) {
    ZORPLMModuleState::SearchPathCache().RemoveAll();
    const zorbench::HeapFigures before = zorbench::HeapNow();
    auto dictionary = std::make_unique<ZORPLMUserTypeDictionary>();
    dictionary->LoadUserTypeCatalog(ZORUnicodeString(), ZORUnicodeString());
    const zorbench::HeapFigures after = zorbench::HeapNow();

    const std::size_t loaded = zorbench::CountRecords(*dictionary);
    if (loaded != entries) {
      state.SkipWithError(("loaded " + std::to_string(loaded) + " records of " + std::to_string(entries)).c_str());
      break;
    }
    const double bytes = static_cast<double>(after.bytes - before.bytes);
    const Breakdown parts = Measure(*dictionary);
    const double n = static_cast<double>(entries);
    state.counters["record_bytes_per_entry"] = parts.records / n;
    state.counters["attribute_storage_per_entry"] = parts.attributeStorage / n;
    state.counters["entry_list_bytes_per_entry"] = parts.entryLists / n;
    state.counters["other_bytes_per_entry"] = (bytes - parts.records - parts.attributeStorage - parts.entryLists) / n;
    state.counters["record_object_size"] = static_cast<double>(sizeof(ZORPLMUserTypeEntry));
    state.counters["record_blocks"] = static_cast<double>(dictionary->EntryStore.BlockCount());
    const double inUse = static_cast<double>(after.inUse - before.inUse);
    const double fileBytes = static_cast<double>(rsc.size());
    state.counters["file_bytes"] = fileBytes;
    state.counters["bytes_held"] = bytes;
    state.counters["bytes_per_entry"] = bytes / static_cast<double>(entries);
    state.counters["bytes_per_file_byte"] = bytes / fileBytes;
    state.counters["heap_per_file_byte"] = inUse / fileBytes;
    state.counters["blocks_per_entry"] =
        static_cast<double>(after.blocks - before.blocks) / static_cast<double>(entries);
    state.counters["allocations_per_entry"] =
        static_cast<double>(after.made - before.made) / static_cast<double>(entries);
  }
}

}  // namespace

int main(int argc, char** argv) {
  zorbench::NoteCommandLine(argc, argv);
  benchmark::Initialize(&argc, argv);
  const std::size_t entries = zorbench::BriefRun() ? 10000 : 100000;
  benchmark::RegisterBenchmark(("memory/user_type_catalogue/" + std::to_string(entries)).c_str(), HeldAfterLoad,
                               entries)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
