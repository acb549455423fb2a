// ZORPLMEntryStore: the blocks in which the module dictionary keeps its user
// type records (ZORPLMUserTypeEntry, header and bytes together).
//
// Storage is handed out from large blocks, one after the other, and is never
// freed piece by piece: Release (or destruction) frees the blocks, all at
// once, in time proportional to their number, not to the records. Blocks grow
// from kFirstBlockBytes to kLargestBlockBytes, each about a quarter of what the
// store holds, so a small catalogue costs one small block and the unused end
// of the last block stays a small part of the whole; a piece larger than a
// quarter of the next block gets a block of its own. Allocation never throws: a block that cannot be had gives null.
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

  // bytes of storage aligned to kAlignment, valid until Release; null when
  // no block can be allocated.
  void* Allocate(std::size_t bytes) noexcept;
  // Frees every block; everything allocated before is gone.
  void Release() noexcept;

  std::size_t BlockCount() const noexcept { return blocks_; }
  std::size_t BytesReserved() const noexcept { return reserved_; }

 private:
  struct Block {
    Block* previous;
  };
  static constexpr std::size_t kHeaderBytes = sizeof(void*) > kAlignment ? sizeof(void*) : kAlignment;
  Block* NewBlock(std::size_t bytes) noexcept;

  Block* last_ = nullptr;
  char* next_ = nullptr;
  std::size_t left_ = 0;
  std::size_t nextBlockBytes_ = kFirstBlockBytes;
  std::size_t blocks_ = 0;
  std::size_t reserved_ = 0;
};
