// A whole user type catalogue load, end to end through the library's load path
// (search path, reader, key parser, registration), against inih parsing the
// same entries written as INI lines into a keyed store, and against a plain
// read of the file that counts its lines. All three read from files of the
// same temporary installation; what a side builds is destroyed untimed.
//
// Names: load/<side>/<entries>, side one of library, inih, plain_read.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "ZORBenchCatalogue.h"
#include "ZORBenchDictionary.h"
#include "ZORBenchInihPeer.h"
#include "ZORBenchInstallation.h"
#include "ZORPLMModuleState.h"
#include "ZORPLMUserTypeDictionary.h"

namespace {

using zorbench::Installation;

struct LoadData {
  Installation installation;
  std::size_t entries = 0;
  std::string rscPath;
  std::size_t rscBytes = 0;
  std::string iniPath;
  std::size_t iniBytes = 0;
};

LoadData& Data(std::size_t entries) {
  return zorbench::Cached<LoadData>(entries, [entries] {
    auto data = std::make_unique<LoadData>();
    const auto generated = zorbench::MakeUserTypeEntries(entries);
    const std::string rsc = zorbench::WriteRsc(generated);
    const std::string ini = zorbench::WriteIni(generated);
    data->entries = entries;
    data->rscPath = data->installation.UserTypeFile(rsc);
    data->rscBytes = rsc.size();
    data->iniPath = data->installation.WriteScratch("ini/PLMUserType.ini", ini);
    data->iniBytes = ini.size();
    return data;
  });
}

void Report(benchmark::State& state, std::size_t bytes, std::size_t entries) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * entries));
  state.counters["entries"] = static_cast<double>(entries);
  state.counters["file_bytes"] = static_cast<double>(bytes);
}

void LoadLibrary(benchmark::State& state, std::size_t entries) {
  LoadData& data = Data(entries);
  data.installation.Use();
  for (auto _ : state) {
    state.PauseTiming();
    auto dictionary = std::make_unique<ZORPLMUserTypeDictionary>();
    ZORPLMModuleState::SearchPathCache().RemoveAll();
    state.ResumeTiming();

    dictionary->LoadUserTypeCatalog(ZORUnicodeString(), ZORUnicodeString());

    state.PauseTiming();
    const std::size_t loaded = zorbench::CountRecords(*dictionary);
    dictionary.reset();
    state.ResumeTiming();
    if (loaded != entries) {
      state.SkipWithError(("loaded " + std::to_string(loaded) + " records of " + std::to_string(entries)).c_str());
      break;
    }
  }
  Report(state, data.rscBytes, entries);
}

void LoadInih(benchmark::State& state, std::size_t entries) {
  LoadData& data = Data(entries);
  for (auto _ : state) {
    auto catalogue = std::make_unique<zorbench::IniCatalogue>();
    const bool parsed = zorbench::ParseIniFile(data.iniPath, *catalogue);
    state.PauseTiming();
    const std::size_t loaded = catalogue->keys.size();
    catalogue.reset();
    state.ResumeTiming();
    if (!parsed || loaded != entries) {
      state.SkipWithError("inih did not read every entry");
      break;
    }
  }
  Report(state, data.iniBytes, entries);
}

void PlainRead(benchmark::State& state, std::size_t entries) {
  LoadData& data = Data(entries);
  std::string buffer;
  for (auto _ : state) {
    std::FILE* in = std::fopen(data.rscPath.c_str(), "rb");
    if (in == nullptr) {
      state.SkipWithError("cannot open the catalogue");
      break;
    }
    buffer.resize(data.rscBytes);
    const std::size_t read = std::fread(&buffer[0], 1, buffer.size(), in);
    std::fclose(in);
    const auto lines = std::count(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(read), '\n');
    benchmark::DoNotOptimize(lines);
  }
  Report(state, data.rscBytes, entries);
}

}  // namespace

int main(int argc, char** argv) {
  zorbench::NoteCommandLine(argc, argv);
  benchmark::Initialize(&argc, argv);
  for (const std::size_t entries : zorbench::CatalogueSizes()) {
    const std::string n = std::to_string(entries);
    benchmark::RegisterBenchmark(("load/library/" + n).c_str(), LoadLibrary, entries)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("load/inih/" + n).c_str(), LoadInih, entries)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("load/plain_read/" + n).c_str(), PlainRead, entries)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
