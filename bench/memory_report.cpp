// memory_report: the memory held by a loaded user type catalogue
// (MeasureHeldAfterLoad, ZORBenchMemory.h), printed on standard output as one
// JSON document, for builds that have no Google Benchmark (the 32-bit Windows
// one runs it under Wine) and to set the layouts side by side:
//
//   {"name": "memory/user_type_catalogue/100000", "entries": 100000,
//    "layout": {"pointer_bits": 64, "system": "Linux"},
//    "counters": {"record_bytes_per_entry": ..., ...}}
//
// The counters are bench_memory's, under the same names. 100,000 entries, or
// 10,000 with ZOR_BENCH_BRIEF=1; --entries chooses. A load that does not give
// every entry is reported on standard error, with exit status 1 and no document.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>

#include "ZORBenchInstallation.h"
#include "ZORBenchMemory.h"

namespace {

const char* SystemName() {
#if defined(_WIN32)
  return "Windows";
#elif defined(__linux__)
  return "Linux";
#else
  return "other";
#endif
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Memory held by a loaded user type catalogue, as JSON on standard output"};
  std::size_t entries = zorbench::BriefRun() ? 10000 : 100000;
  app.add_option("--entries", entries, "entries of the generated catalogue")->check(CLI::Range(1, 10000000));
  CLI11_PARSE(app, argc, argv);

  const zorbench::MemoryMeasurement measured = zorbench::MeasureHeldAfterLoad(entries);
  if (!measured.error.empty()) {
    std::fprintf(stderr, "memory_report: %s\n", measured.error.c_str());
    return 1;
  }
  nlohmann::ordered_json counters = nlohmann::ordered_json::object();
  for (const zorbench::MemoryCounter& counter : measured.counters) counters[counter.name] = counter.value;
  const nlohmann::ordered_json document = {
      {"name", zorbench::MemoryMeasurementName(entries)},
      {"entries", entries},
      {"layout", {{"pointer_bits", sizeof(void*) * 8}, {"system", SystemName()}}},
      {"counters", counters},
  };
  std::cout << document.dump(2) << '\n';
  return std::cout.flush() ? 0 : 1;
}
