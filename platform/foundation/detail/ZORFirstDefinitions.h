// ZORFirstDefinitions: the keys a catalogue read piece by piece has defined so
// far, so that only the first definition of each is handed on. Internal to
// the foundation.
//
// Each key is kept once, as a copy, with the file and line of its latest
// definition (to tell a duplicate within one file from a definition that an
// earlier file shadows); nothing else of an entry is kept. Memory grows with
// the number of distinct keys, never with the size of the files.
//
// Not synchronised: one thread uses it. Add throws std::bad_alloc when memory
// runs out; the set is then unchanged but for memory it may hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ZORKeyIndex.h"
#include "ZORTextArena.h"

namespace zor {

class FirstDefinitions {
 public:
  struct Known {
    const char* keyBytes;
    std::uint32_t keySize;
    std::uint32_t lastFile;  // the latest file that defined the key
    std::uint32_t lastLine;  // where lastFile first defined it
    std::string_view Key() const noexcept { return std::string_view(keyBytes, keySize); }
  };

  // The key's entry, or null when no file defined it yet.
  Known* Find(std::string_view key, std::uint32_t hash) {
    auto keyAt = [this](std::size_t position) { return known_[position].Key(); };
    const std::ptrdiff_t found = index_.Find(key, hash, keyAt);
    return found < 0 ? nullptr : &known_[static_cast<std::size_t>(found)];
  }

  // Adds a key that Find does not hold, first defined at file and line.
  void Add(std::string_view key, std::uint32_t hash, std::uint32_t file, std::uint32_t line) {
    const std::string_view kept = keys_.Store(key);
    known_.push_back(Known{kept.data(), static_cast<std::uint32_t>(kept.size()), file, line});
    try {
      index_.Insert(hash, known_.size() - 1);
    } catch (...) {
      known_.pop_back();
      throw;
    }
  }

  // Makes room for count keys in all, so that the index is not grown again
  // and again for a large file; a reservation that fails only costs that.
  void Reserve(std::size_t count) noexcept {
    if (count <= known_.size()) return;
    try {
      known_.reserve(count);
      index_.Reserve(count);
    } catch (...) {
    }
  }

  std::size_t Size() const noexcept { return known_.size(); }

 private:
  TextArena keys_;
  std::vector<Known> known_;
  KeyIndex index_;
};

}  // namespace zor
