// ZORFirstDefinitions: the keys a catalogue read piece by piece has defined so
// far, so that only the first definition of each is handed on. Internal to
// the foundation.
//
// Each key is kept once, as a copy, with the file and line of its latest
// definition (to tell a duplicate within one file from a definition that an
// earlier file shadows); nothing else of an entry is kept. Memory grows with
// the number of distinct keys, never with the size of the files, and no
// allocation grows with either: the copies and their two numbers lie together
// in 64 KiB blocks (ZORPackedBlocks.h; a key longer than a quarter block gets
// a block of its own) and the keys are found through the foundation's one hash table
// (ZORHashTable.h), whose slots are kept in pieces of 64 KiB. A slot holds
// the key's hash beside its place, so that a probe reads a key only when the
// hashes agree.
//
// Not synchronised: one thread uses it. Define throws std::bad_alloc when
// memory runs out; the set is then unchanged but for memory it may hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "ZORHashTable.h"
#include "ZORPackedBlocks.h"

namespace zor {

class FirstDefinitions {
 public:
  FirstDefinitions() = default;
  FirstDefinitions(const FirstDefinitions&) = delete;  // its table reads its blocks
  FirstDefinitions& operator=(const FirstDefinitions&) = delete;

  // Where a key was defined last: a header in a block, the key's bytes right
  // after it.
  struct Known {
    std::uint32_t lastFile;  // the latest file that defined the key
    std::uint32_t lastLine;  // where lastFile first defined it
    std::uint32_t keySize;
    std::string_view Key() const noexcept {
      return std::string_view(reinterpret_cast<const char*>(this + 1), keySize);
    }
  };

  // The key's entry, added with file and line when no file defined the key
  // yet (then added is true). One probe either way: hash is ZORHashBytes(key),
  // which the caller has worked out already.
  Known* Define(std::string_view key, std::uint32_t hash, std::uint32_t file, std::uint32_t line, bool& added) {
    if (key.size() > UINT32_MAX - sizeof(Known)) throw std::bad_alloc();
    const std::uint64_t slot = table_.FindOrAdd(
        key, hash, [&](std::uint32_t keyHash) { return Store(key, file, line, keyHash); }, added);
    return At(slot);
  }

  // Where Define for a key of this hash starts to look: for a prefetch hint,
  // or null.
  const void* HomeOf(std::uint32_t hash) const noexcept { return table_.HomeOf(hash); }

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
  // A slot: the key's hash in the high 32 bits, its place in the low ones.
  static_assert(alignof(Known) <= 4, "headers lie at 4-byte steps");

  Known* At(std::uint64_t slot) const noexcept {
    return reinterpret_cast<Known*>(blocks_.At(static_cast<std::uint32_t>(slot)));
  }

  std::uint64_t Store(std::string_view key, std::uint32_t file, std::uint32_t line, std::uint32_t hash) {
    char* at = nullptr;
    const std::uint32_t place = blocks_.Allocate(sizeof(Known) + key.size(), at);
    Known* const known = new (at) Known{file, line, static_cast<std::uint32_t>(key.size())};
    if (!key.empty()) std::memcpy(known + 1, key.data(), key.size());
    return (std::uint64_t{hash} << 32) | place;
  }

  struct KeyOfSlot {
    const FirstDefinitions* owner;
    std::string_view operator()(std::uint64_t slot) const noexcept { return owner->At(slot)->Key(); }
    std::uint32_t HashOf(std::uint64_t slot) const noexcept { return static_cast<std::uint32_t>(slot >> 32); }
  };

  PackedBlocks blocks_;
  ZOROpenTable<std::uint64_t, KeyOfSlot> table_{KeyOfSlot{this}};
};

}  // namespace zor
