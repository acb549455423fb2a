// ZORHashDicoS: text key to untyped pointer.
//
// Keys are compared byte for byte. Their bytes lie one after the other in
// blocks of at least kKeyBlockBytes (a longer key gets a block of its own), not
// in a string each: a dictionary of a million keys costs a few hundred
// allocations, and an entry is a place and a pointer. Iteration (Next, KeyAt, ValueAt) follows the
// order in which keys were first inserted, so every answer built on it is
// deterministic. Inserting a key that is present replaces its pointer and keeps
// its place. The dictionary never frees the pointers it holds. The keys are
// found through the foundation's one hash table (ZORHashTable.h).
//
// Failure: memory running out throws std::bad_alloc from Insert, which then
// leaves the dictionary as it was; nothing else allocates.
// Not synchronised: one thread changes it at a time; const operations other
// than Next may run concurrently.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "ZORFoundationExport.h"
#include "ZORHashTable.h"
#include "ZORString.h"

class ZOR_FOUNDATION_API ZORHashDicoS {
 public:
  // The size argument is a capacity hint; the dictionary starts empty.
  explicit ZORHashDicoS(int size = 0);
  ZORHashDicoS(const ZORHashDicoS&) = delete;
  ZORHashDicoS& operator=(const ZORHashDicoS&) = delete;
  ~ZORHashDicoS();

  // Stores value under key. Returns 1 when the key is new, 0 when it was present
  // (its pointer is then replaced).
  int Insert(const ZORString& key, void* value);
  // The same for a key given as bytes, without building a string.
  int InsertBytes(std::string_view key, void* value);
  // The same with the key's hash (ZORHashBytes(key)) computed by the caller.
  int InsertBytes(std::string_view key, std::uint32_t hash, void* value);
  // The pointer stored under key, or null when the key is absent.
  void* Locate(const ZORString& key) const;
  // The same for a key given as bytes, without building a string.
  void* LocateBytes(std::string_view key) const noexcept;
  // The same with the key's hash (ZORHashBytes(key)) computed by the caller.
  void* LocateBytes(std::string_view key, std::uint32_t hash) const noexcept;
  // Where a lookup of a key of this hash starts: for a caller to prefetch a
  // few keys ahead in a dictionary that has outgrown the cache. A hint only
  // (null when empty; an insertion may move it).
  const void* HomeOf(std::uint32_t hash) const noexcept { return index_.HomeOf(hash); }
  int Size() const noexcept { return static_cast<int>(entries_.size()); }
  // How many keys fit before the next new key makes the dictionary grow its
  // index (to twice the room, as a rule).
  std::size_t Room() const noexcept { return index_.Room(); }
  // Room for count keys in all, exactly, made now when there is less: for a
  // caller that knows about how many keys are still to come and would rather
  // not have the next growth double the index. Throws std::bad_alloc,
  // leaving the dictionary as it was.
  void Reserve(std::size_t count);

  // Called Size() times in a row, yields each stored pointer once, in insertion
  // order; it then starts again from the first. Null when the dictionary is empty.
  void* Next() noexcept;
  // Positional access in insertion order, 1 .. Size(); throws std::out_of_range outside.
  ZORString KeyAt(int position) const;
  // The same without a copy: valid until that key is removed or the
  // dictionary goes.
  std::string_view KeyViewAt(int position) const { return KeyOf(At(position)); }
  void* ValueAt(int position) const;
  // visit(value) for the value at every position from from (1 .. Size() + 1)
  // on, in order: for a walk over many values, which ValueAt would check and
  // look up one by one.
  template <class Visit>
  void EachValueFrom(int from, Visit visit) const {
    if (from < 1) from = 1;
    if (from > Size()) return;
    for (auto at = entries_.begin() + (from - 1); at < entries_.end(); ++at) visit(at->value);
  }

  // Forgets every key inserted after the first size ones (0 <= size <=
  // Size()), newest first, as if they had never been inserted: for a caller
  // that undoes what it added. Never allocates.
  void RemoveAfter(int size) noexcept;
  // Forgets every entry (never frees the pointers).
  void RemoveAll() noexcept;

 private:
  static constexpr std::size_t kKeyBlockBytes = 64 * 1024;
  struct KeyBlock {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::size_t used = 0;
  };
  // Where an entry's key lies: its block in the high 16 bits of place, its
  // offset there in the low 16 (a block of its own starts at 0), so that an
  // entry is 16 bytes in a 64-bit build (12 in a 32-bit one). The price is a
  // limit of 65,536 blocks, 4 GiB of keys: beyond it, an insertion throws
  // std::bad_alloc.
  struct Entry {
    std::uint32_t place;
    std::uint32_t size;
    void* value;
  };
  static constexpr std::size_t kMaxKeyBlocks = std::size_t{1} << 16;
  static std::size_t BlockOf(const Entry& entry) noexcept { return entry.place >> 16; }
  static std::size_t OffsetOf(const Entry& entry) noexcept { return entry.place & 0xffffu; }
  // A slot holds the key's hash in its high 32 bits and the entry's
  // position + 1 in its low ones (0 is a free slot): probes and growth then
  // compare and place by hash, and read a key (an entry and its bytes, two
  // cache misses in a large dictionary) only when the hashes agree. Pays: a
  // catalogue whose 1,000,000 entries each have their own index key spent
  // 43 % of its whole process in the dictionary's probes, growth and key
  // compares with positions alone.
  struct KeyOfEntry {
    const ZORHashDicoS* owner;
    std::string_view operator()(std::uint64_t slot) const noexcept {
      return owner->KeyOf(owner->entries_[Position(slot)]);
    }
    std::uint32_t HashOf(std::uint64_t slot) const noexcept { return static_cast<std::uint32_t>(slot >> 32); }
  };
  // The entry's index in entries_.
  static std::size_t Position(std::uint64_t slot) noexcept { return static_cast<std::uint32_t>(slot) - 1u; }
  const Entry& At(int position) const;
  std::string_view KeyOf(const Entry& entry) const noexcept {
    return std::string_view(keyBlocks_[BlockOf(entry)].bytes.get() + OffsetOf(entry), entry.size);
  }
  // A copy of key at the end of the key blocks, into entry's place. Throws
  // std::bad_alloc with the blocks as they were.
  void StoreKey(std::string_view key, Entry& entry);
  // Gives back the key bytes of entry and of every later one.
  void CutKeysBackTo(const Entry& entry) noexcept;

  std::deque<Entry> entries_;
  std::vector<KeyBlock> keyBlocks_;
  ZOROpenTable<std::uint64_t, KeyOfEntry> index_;
  std::size_t cursor_ = 0;
};
