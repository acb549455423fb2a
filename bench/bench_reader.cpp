// The resource catalogue reader alone, as LoadCatalog drives it: load the
// catalogue, list its keys, read the text of every key once. Against inih
// parsing the same entries (as INI lines) into a keyed store, listing the keys
// and reading every text back by key. Both read their file from the same
// temporary tree; the loaded content is released untimed.
//
// Names: reader/<side>/<entries>, side one of library, inih.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "ZORBenchCatalogue.h"
#include "ZORBenchInihPeer.h"
#include "ZORBenchInstallation.h"
#include "ZORListValZORString.h"
#include "ZORRscCatalog.h"

namespace {

struct ReaderData {
  zorbench::Installation installation;
  std::string pathList;
  std::size_t rscBytes = 0;
  std::string iniPath;
  std::size_t iniBytes = 0;
};

ReaderData& Data(std::size_t entries) {
  return zorbench::Cached<ReaderData>(entries, [entries] {
    auto data = std::make_unique<ReaderData>();
    const auto generated = zorbench::MakeUserTypeEntries(entries);
    const std::string rsc = zorbench::WriteRsc(generated);
    const std::string ini = zorbench::WriteIni(generated);
    data->installation.UserTypeFile(rsc);
    data->pathList = data->installation.PluginFolder() + ";";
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
}

void ReadLibrary(benchmark::State& state, std::size_t entries) {
  ReaderData& data = Data(entries);
  const ZORString name("PLMUserType");
  const ZORString pathList(data.pathList.c_str());
  for (auto _ : state) {
    auto reader = std::make_unique<ZORRscCatalog>();
    std::size_t textBytes = 0;
    int read = 0;
    if (reader->LoadRscCatalog(name, pathList) != 0) {
      ZORListValZORString keys;
      reader->GetCatalogKeys(keys);
      for (int i = 1; i <= keys.Size(); ++i) {
        ZORString text;
        if (reader->GetCatalogRsc(keys[i], text, nullptr, 0) != 0) {
          textBytes += static_cast<std::size_t>(text.GetLengthInByte());
          ++read;
        }
      }
    }
    ZORRscCatalog::UnloadRscCatalog(name);
    benchmark::DoNotOptimize(textBytes);
    state.PauseTiming();
    reader.reset();
    state.ResumeTiming();
    if (static_cast<std::size_t>(read) != entries) {
      state.SkipWithError(("read " + std::to_string(read) + " entries of " + std::to_string(entries)).c_str());
      break;
    }
  }
  Report(state, data.rscBytes, entries);
}

void ReadInih(benchmark::State& state, std::size_t entries) {
  ReaderData& data = Data(entries);
  for (auto _ : state) {
    auto catalogue = std::make_unique<zorbench::IniCatalogue>();
    std::size_t textBytes = 0;
    std::size_t read = 0;
    if (zorbench::ParseIniFile(data.iniPath, *catalogue)) {
      const std::vector<std::string> keys = catalogue->keys;
      for (const std::string& key : keys) {
        const auto found = catalogue->texts.find(key);
        if (found == catalogue->texts.end()) continue;
        const std::string text = found->second;
        textBytes += text.size();
        ++read;
      }
    }
    benchmark::DoNotOptimize(textBytes);
    state.PauseTiming();
    catalogue.reset();
    state.ResumeTiming();
    if (read != entries) {
      state.SkipWithError("inih did not read every entry");
      break;
    }
  }
  Report(state, data.iniBytes, entries);
}

}  // namespace

int main(int argc, char** argv) {
  zorbench::NoteCommandLine(argc, argv);
  benchmark::Initialize(&argc, argv);
  for (const std::size_t entries : zorbench::CatalogueSizes()) {
    const std::string n = std::to_string(entries);
    benchmark::RegisterBenchmark(("reader/library/" + n).c_str(), ReadLibrary, entries)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("reader/inih/" + n).c_str(), ReadInih, entries)->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
