// ZORPLMEntryStore: the blocks in which the module dictionary keeps its user
// type records (ZORPLMUserTypeEntry, header and bytes together) and its entry
// lists.
//
// Storage is handed out from large blocks, one after the other, and is never
// freed piece by piece: Release (or destruction) frees the blocks, all at
// once, in time proportional to their number, not to the records. Blocks grow
// from kFirstBlockBytes to kLargestBlockBytes, each about a quarter of what the
// store holds, so a small catalogue costs one small block and the unused end
// of the last block stays a small part of the whole; a piece larger than a
// quarter of the next block gets a block of its own. No allocation is larger
// than kLargestBlockBytes except such a piece (one record as large as its
// catalogue entry).
//
// A load fills a store of its own and, once it succeeded, the dictionary's
// store adopts its blocks (Adopt, which cannot fail); a load that failed
// releases its store, and with it every record it built.
//
// Failure: running out of memory throws std::bad_alloc, as everywhere in the
// entries layer; the store is then as it was.
// Not synchronised: one thread allocates.
#pragma once

#include <cstddef>

class ZORPLMEntryStore {
 public:
  static constexpr std::size_t kFirstBlockBytes = 16 * 1024;
  static constexpr std::size_t kLargestBlockBytes = 1024 * 1024;
  static constexpr std::size_t kAlignment = 4;  // what a record header needs

  ZORPLMEntryStore() = default;
  ~ZORPLMEntryStore() { Release(); }
  ZORPLMEntryStore(const ZORPLMEntryStore&) = delete;
  ZORPLMEntryStore& operator=(const ZORPLMEntryStore&) = delete;

  // bytes of storage aligned to alignment (a power of two, at most that of
  // std::max_align_t), valid until Release. Throws std::bad_alloc when no
  // block can be allocated.
  void* Allocate(std::size_t bytes, std::size_t alignment = kAlignment);
  // Takes every block of other, which is left empty; what was allocated from
  // either stays valid. Never fails.
  void Adopt(ZORPLMEntryStore& other) noexcept;
  // Frees every block; everything allocated before is gone.
  void Release() noexcept;

  std::size_t BlockCount() const noexcept { return blocks_; }

 private:
  struct alignas(alignof(std::max_align_t)) Block {
    Block* previous;
  };
  static constexpr std::size_t kHeaderBytes = sizeof(Block);
  Block* NewBlock(std::size_t bytes);
  void Forget() noexcept;

  Block* last_ = nullptr;
  char* next_ = nullptr;
  std::size_t left_ = 0;
  std::size_t nextBlockBytes_ = kFirstBlockBytes;
  std::size_t blocks_ = 0;
  std::size_t reserved_ = 0;
};
