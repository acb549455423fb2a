// ZORFirstDefinitions: the keys a catalogue read piece by piece has defined so
// far, so that only the first definition of each is handed on. Internal to
// the foundation.
//
// Each key is kept once, as a copy, with the file and line of its latest
// definition (to tell a duplicate within one file from a definition that an
// earlier file shadows); nothing else of an entry is kept. Memory grows with
// the number of distinct keys, never with the size of the files, and no
// allocation grows with either: the copies and their two numbers lie together
// in blocks of 64 KiB (a key longer than 16 KiB gets a block of its own) and
// the keys are found through the foundation's one hash table
// (ZORHashTable.h), whose slots are kept in pieces of 64 KiB.
//
// Not synchronised: one thread uses it. Define throws std::bad_alloc when
// memory runs out; the set is then unchanged but for memory it may hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>

#include "ZORHashTable.h"
#include "ZORTextArena.h"

namespace zor {

class FirstDefinitions {
 public:
  // Where a key was defined last: a header in the arena, the key's bytes
  // right after it.
  struct Known {
    std::uint32_t lastFile;  // the latest file that defined the key
    std::uint32_t lastLine;  // where lastFile first defined it
    std::uint32_t keySize;
    std::string_view Key() const noexcept {
      return std::string_view(reinterpret_cast<const char*>(this + 1), keySize);
    }
  };

  // The key's entry, added with file and line when no file defined the key
  // yet (then added is true). One hash and one probe either way.
  Known* Define(std::string_view key, std::uint32_t file, std::uint32_t line, bool& added) {
    if (key.size() > UINT32_MAX) throw std::bad_alloc();
    return table_.FindOrAdd(
        key,
        [&] {
          void* const at = keys_.Allocate(sizeof(Known) + key.size(), alignof(Known));
          Known* const known = new (at) Known{file, line, static_cast<std::uint32_t>(key.size())};
          if (!key.empty()) std::memcpy(known + 1, key.data(), key.size());
          return known;
        },
        added);
  }

  // Makes room for count keys in all, so that the table is not grown again
  // and again for a large file; a reservation that fails only costs that.
  void Reserve(std::size_t count) noexcept {
    if (count <= table_.Size()) return;
    try {
      table_.Reserve(count);
    } catch (...) {
    }
  }

  std::size_t Size() const noexcept { return table_.Size(); }

 private:
  struct KeyOfKnown {
    std::string_view operator()(const Known* known) const noexcept { return known->Key(); }
  };

  TextArena keys_;
  ZOROpenTable<Known*, KeyOfKnown> table_;
};

}  // namespace zor
