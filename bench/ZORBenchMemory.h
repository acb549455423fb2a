// The memory that a loaded user type catalogue holds, measured once: a
// temporary installation receives a generated catalogue of `entries` entries
// (MakeUserTypeEntries), a module dictionary loads it with
// LoadUserTypeCatalog, and what the heap holds after the load, less what it
// held before, is set against the entries and the bytes of the file. The
// reader and every temporary of the load are gone by then, so what remains is
// what the registration built. The figures are exact counts, not timings: one
// measurement is enough.
//
// Two programs report it: bench_memory (Google Benchmark, counters of
// memory/user_type_catalogue/<entries>) and memory_report (a plain program
// that prints them as JSON, for builds without Google Benchmark such as the
// 32-bit Windows one). Both link the heap figures of their platform
// (ZORBenchHeapCounter.cpp, or windows/ZORBenchHeapWalk.cpp).
//
// Counters, in this order: record_bytes_per_entry, attribute_storage_per_entry,
// entry_list_bytes_per_entry, other_bytes_per_entry (block slack, the index):
// where the bytes held go per entry; record_object_size (sizeof a record);
// record_blocks (the blocks that hold the records); file_bytes; bytes_held
// (usable bytes of the blocks held); bytes_per_entry; bytes_per_file_byte;
// heap_per_file_byte (the allocator's bytes in use, chunk headers included);
// blocks_per_entry (live blocks); allocations_per_entry (every allocation the
// load made; 0 where the platform cannot know it).
//
// Sets "ZORInstallPath" and empties the library's search path cache, as
// Installation::Use does; the installation is removed on return. One thread
// at a time, with no other thread allocating while it runs.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zorbench {

struct MemoryCounter {
  const char* name;
  double value;
};

struct MemoryMeasurement {
  std::string error;                    // empty when the load gave every entry; then counters are set
  std::vector<MemoryCounter> counters;  // in the order above
};

// "memory/user_type_catalogue/<entries>", the name both programs report.
std::string MemoryMeasurementName(std::size_t entries);

MemoryMeasurement MeasureHeldAfterLoad(std::size_t entries);

}  // namespace zorbench
