// A late type lookup once the late type catalogue is loaded
// (ZORPLMUserTypeDictionary::LookupLateType, what getUserType runs), for keys
// that the catalogue holds and keys that it lacks, against
// std::unordered_map<std::string, std::string> holding the same entries. Both
// sides take their keys from prepared arrays in the same shuffled order and
// hand back the text as a string of their own, as getUserType does.
// find_only is the map's find without copying the text, for reference.
//
// Names: late_type/<side>/<hit|miss>/<entries>, side one of library, hash_map,
// hash_map_find_only.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "ZORBenchCatalogue.h"
#include "ZORBenchInstallation.h"
#include "ZORBenchLookups.h"
#include "ZORPLMUserTypeDictionary.h"

namespace {

struct LateTypeData {
  zorbench::Installation installation;
  ZORPLMUserTypeDictionary dictionary;
  bool loaded = false;
  std::unordered_map<std::string, std::string> map;
  std::vector<ZORString> hits, misses;
  std::vector<std::string> hitKeys, missKeys;
};

LateTypeData& Data(std::size_t entries) {
  return zorbench::Cached<LateTypeData>(entries, [entries] {
    auto data = std::make_unique<LateTypeData>();
    auto generated = zorbench::MakeLateTypeEntries(entries);
    data->installation.Write("resources/plmusertype/PLMLateTypeToUserType.rsc", zorbench::WriteRsc(generated));
    data->installation.Use();
    ZORString probe;
    data->loaded = data->dictionary.LookupLateType(generated.front().key.c_str(), probe) == S_OK;
    for (const auto& e : generated) data->map.emplace(e.key, e.text);
    std::shuffle(generated.begin(), generated.end(), std::mt19937(5));
    for (const auto& e : generated) {
      // A miss differs from a present key in its last letter only, so it costs
      // as much to hash and to compare.
      std::string missing = e.key;
      missing.back() = missing.back() == 'x' ? 'y' : 'x';
      data->hitKeys.push_back(e.key);
      data->missKeys.push_back(missing);
      data->hits.emplace_back(e.key.c_str());
      data->misses.emplace_back(missing.c_str());
    }
    return data;
  });
}

void Library(benchmark::State& state, std::size_t entries, bool hit) {
  LateTypeData& data = Data(entries);
  if (!data.loaded) {
    state.SkipWithError("the late type catalogue did not load");
    return;
  }
  zorbench::RunLookups(state, hit ? data.hits : data.misses, hit, [&data](const ZORString& key) {
    ZORString userType;
    const bool found = data.dictionary.LookupLateType(key, userType) == S_OK;
    benchmark::DoNotOptimize(userType);
    return found;
  });
}

void HashMap(benchmark::State& state, std::size_t entries, bool hit, bool copyText) {
  LateTypeData& data = Data(entries);
  zorbench::RunLookups(state, hit ? data.hitKeys : data.missKeys, hit, [&data, copyText](const std::string& key) {
    std::string userType;
    const auto it = data.map.find(key);
    const bool found = it != data.map.end();
    if (found && copyText) userType = it->second;
    benchmark::DoNotOptimize(it);
    benchmark::DoNotOptimize(userType);
    return found;
  });
}

}  // namespace

int main(int argc, char** argv) {
  zorbench::NoteCommandLine(argc, argv);
  benchmark::Initialize(&argc, argv);
  for (const std::size_t entries : zorbench::CatalogueSizes()) {
    const std::string n = std::to_string(entries);
    for (const bool hit : {true, false}) {
      const std::string kind = hit ? "/hit/" : "/miss/";
      benchmark::RegisterBenchmark(("late_type/library" + kind + n).c_str(), Library, entries, hit);
      benchmark::RegisterBenchmark(("late_type/hash_map" + kind + n).c_str(), HashMap, entries, hit, true);
      benchmark::RegisterBenchmark(("late_type/hash_map_find_only" + kind + n).c_str(), HashMap, entries, hit,
                                   false);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
