// The catalogue reader's scan alone: ParseCatalogue over a catalogue already
// in memory, to a sink that only counts what it is told, so that what the
// scan costs is seen apart from the file, the key parser and registration.
// Each shape is scanned with the reader's shortcuts and with their slow twins
// (SetCatalogueSlowTwins, which the reader's test build has: this program is
// built with the reader's sources). The shapes: the standard entries, and
// texts of about 500 bytes with 12 attribute pairs.
//
// Names: scan/<shape>/<fast|slow>/<entries>, shape one of standard, long.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ZORBenchCatalogue.h"
#include "detail/ZORCatalogueParser.h"

namespace {

class CountingSink final : public zor::CatalogueSink {
 public:
  void Entry(std::string_view key, std::string_view text, int, int) override {
    ++entries;
    bytes += key.size() + text.size();
  }
  void Diagnostic(int, int, ZORRscSeverity, const char*, std::string) override { ++diagnostics; }
  std::size_t entries = 0;
  std::size_t bytes = 0;
  std::size_t diagnostics = 0;
};

const std::string& Catalogue(bool longTexts, std::size_t entries) {
  static std::string cached[2];
  static std::size_t cachedEntries[2] = {0, 0};
  std::string& bytes = cached[longTexts ? 1 : 0];
  if (cachedEntries[longTexts ? 1 : 0] != entries) {
    bytes = zorbench::WriteRsc(longTexts ? zorbench::MakeLongTextEntries(entries)
                                         : zorbench::MakeUserTypeEntries(entries));
    cachedEntries[longTexts ? 1 : 0] = entries;
  }
  return bytes;
}

void Scan(benchmark::State& state, bool longTexts, bool slow, std::size_t entries) {
  const std::string& bytes = Catalogue(longTexts, entries);
  zor::SetCatalogueSlowTwins(slow ? zor::kSlowUtf8 | zor::kSlowEntry : 0);
  for (auto _ : state) {
    CountingSink sink;
    zor::ParseCatalogue(bytes.data(), bytes.size(), sink);
    benchmark::DoNotOptimize(sink.bytes);
    if (sink.entries != entries || sink.diagnostics != 0) {
      state.SkipWithError("the scan did not read every entry, or found a problem");
      break;
    }
  }
  zor::SetCatalogueSlowTwins(0);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * entries));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // A brief run (ZOR_BENCH_BRIEF=1, or min_time below 0.1 s, as
  // scripts/bench-smoke gives: see zorbench::BriefRun) keeps to 1,000 entries.
  const char* const briefSet = std::getenv("ZOR_BENCH_BRIEF");
  bool brief = briefSet != nullptr && std::strcmp(briefSet, "1") == 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--benchmark_min_time=", 0) == 0 && std::strtod(arg.c_str() + 21, nullptr) < 0.1) brief = true;
  }
  for (const std::size_t entries : {std::size_t{1000}, std::size_t{100000}}) {
    if (brief && entries > 1000) continue;
    for (const bool longTexts : {false, true}) {
      for (const bool slow : {false, true}) {
        const std::string name = std::string("scan/") + (longTexts ? "long" : "standard") + "/" +
                                 (slow ? "slow" : "fast") + "/" + std::to_string(entries);
        benchmark::RegisterBenchmark(name.c_str(), Scan, longTexts, slow, entries)->Unit(benchmark::kMillisecond);
      }
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
