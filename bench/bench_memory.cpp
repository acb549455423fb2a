// Memory held by a loaded user type catalogue, as a Google Benchmark program:
// one iteration of MeasureHeldAfterLoad (ZORBenchMemory.h) on 100,000 entries
// (10,000 in a brief run), its figures as the counters of
// memory/user_type_catalogue/<entries>. The figures are exact counts; the
// iteration's time (writing the catalogue included) means nothing.
// scripts/bench-inprocess.py reads the counters from the JSON output;
// memory_report.cpp prints the same figures without a framework.
#include <benchmark/benchmark.h>

#include <string>

#include "ZORBenchInstallation.h"
#include "ZORBenchMemory.h"

namespace {

void HeldAfterLoad(benchmark::State& state, std::size_t entries) {
  for (auto _ : state) {
    const zorbench::MemoryMeasurement measured = zorbench::MeasureHeldAfterLoad(entries);
    if (!measured.error.empty()) {
      state.SkipWithError(measured.error.c_str());
      break;
    }
    for (const zorbench::MemoryCounter& counter : measured.counters) state.counters[counter.name] = counter.value;
  }
}

}  // namespace

int main(int argc, char** argv) {
  zorbench::NoteCommandLine(argc, argv);
  benchmark::Initialize(&argc, argv);
  const std::size_t entries = zorbench::BriefRun() ? 10000 : 100000;
  benchmark::RegisterBenchmark(zorbench::MemoryMeasurementName(entries).c_str(), HeldAfterLoad, entries)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
