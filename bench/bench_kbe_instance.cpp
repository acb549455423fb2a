// getUserTypeKbeInstance per call (LookupKbeInstance on a loaded dictionary)
// for user type catalogues of growing size. The lookup is a scan over every
// record until the first whose text matches, so its cost grows with the
// catalogue: shown for the first record of the scan, the middle one, the last
// one, and a user type that no record names (a full scan). The lists handed
// out are deleted inside the timed loop, as a caller would.
//
// Names: kbe_instance/<first|middle|last|miss>/<entries>; items per second
// count the records a call passes over.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ZORBenchCatalogue.h"
#include "ZORBenchDictionary.h"
#include "ZORBenchInstallation.h"
#include "ZORPLMModuleState.h"
#include "ZORPLMUserTypeDictionary.h"

namespace {

struct KbeData {
  zorbench::Installation installation;
  ZORPLMUserTypeDictionary dictionary;
  std::size_t records = 0;
};

KbeData& Data(std::size_t entries) {
  return zorbench::Cached<KbeData>(entries, [entries] {
    auto data = std::make_unique<KbeData>();
    data->installation.UserTypeFile(zorbench::WriteRsc(zorbench::MakeUserTypeEntries(entries)));
    data->installation.Use();
    data->dictionary.LoadUserTypeCatalog(ZORUnicodeString(), ZORUnicodeString());
    data->records = zorbench::CountRecords(data->dictionary);
    return data;
  });
}

enum class Place { First, Middle, Last, Miss };

void Lookup(benchmark::State& state, std::size_t entries, Place place) {
  KbeData& data = Data(entries);
  if (data.records != entries) {
    state.SkipWithError(("loaded " + std::to_string(data.records) + " records of " + std::to_string(entries)).c_str());
    return;
  }
  std::size_t position = 0;
  switch (place) {
    case Place::First: position = 0; break;
    case Place::Middle: position = entries / 2; break;
    case Place::Last: position = entries - 1; break;
    case Place::Miss: position = entries; break;
  }
  const ZORString userType(place == Place::Miss ? "NoSuchUserType" : zorbench::UserTypeAt(data.dictionary, position).c_str());
  std::size_t found = 0;
  for (auto _ : state) {
    ZORListValZORString* names = nullptr;
    ZORListValZORString* values = nullptr;
    data.dictionary.LookupKbeInstance(userType, names, values);
    found += names != nullptr ? 1 : 0;
    delete names;
    delete values;
  }
  if (found != (place == Place::Miss ? 0 : static_cast<std::size_t>(state.iterations()))) {
    state.SkipWithError("wrong lookup result");
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * (position + 1)));
  state.counters["records"] = static_cast<double>(entries);
}

}  // namespace

int main(int argc, char** argv) {
  zorbench::NoteCommandLine(argc, argv);
  benchmark::Initialize(&argc, argv);
  const std::pair<const char*, Place> places[] = {
      {"first", Place::First}, {"middle", Place::Middle}, {"last", Place::Last}, {"miss", Place::Miss}};
  for (const auto& place : places) {
    for (const std::size_t entries : zorbench::CatalogueSizes()) {
      benchmark::RegisterBenchmark(("kbe_instance/" + std::string(place.first) + "/" + std::to_string(entries)).c_str(),
                                   Lookup, entries, place.second)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
