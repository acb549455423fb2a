// Puts a vector of records into an order worked out for it, in place: for
// the commands that read records in registration order and show them in index
// order. Plain function templates; the vectors are the caller's.
#pragma once

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace plmusertype {

// A record's target when no place was found for it.
constexpr std::uint32_t kUnplaced = std::numeric_limits<std::uint32_t>::max();

// Moves records[i] to position target[i] for every record placed (target[i]
// in 0 .. placed - 1, each once) and drops the others (target[i] kUnplaced),
// with one swap per move and no copy of the records. target is used up.
template <class Record>
void KeepPlacedInTargetOrder(std::vector<Record>& records, std::vector<std::uint32_t>& target, std::uint32_t placed) {
  // The unplaced records go after the others, in the order they came.
  std::uint32_t spare = placed;
  for (std::uint32_t& to : target) {
    if (to == kUnplaced) to = spare++;
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    while (target[i] != i) {
      const std::uint32_t to = target[i];
      std::swap(records[i], records[to]);
      std::swap(target[i], target[to]);
    }
  }
  records.resize(placed);
}

}  // namespace plmusertype
