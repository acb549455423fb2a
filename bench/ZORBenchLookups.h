// The timed loop shared by the lookup benchmarks: it cycles through the keys,
// one lookup per iteration, counts what was found, flags a wrong count (every
// lookup of a hit run finds, none of a miss run does) and reports one item per
// iteration. The lookup returns whether it found its key and keeps its result
// from being optimised away.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zorbench {

template <class Key, class Lookup>
void RunLookups(benchmark::State& state, const std::vector<Key>& keys, bool hit, Lookup&& lookup) {
  std::size_t i = 0;
  std::size_t found = 0;
  for (auto _ : state) {
    found += lookup(keys[i]) ? 1 : 0;
    if (++i == keys.size()) i = 0;
  }
  if (found != (hit ? static_cast<std::size_t>(state.iterations()) : 0)) state.SkipWithError("wrong lookup result");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

}  // namespace zorbench
