// ZORPackedBlocks: small pieces of storage in 64 KiB blocks, each named by a
// 32-bit place, so that a hash table slot can hold a piece's place beside a
// 32-bit hash in 64 bits (half of a pointer and a hash in a 64-bit build).
// Private to the project (the foundation's first-definition set and the
// library's set of filed keys).
//
// A place is block number and offset in 4-byte units, plus one: never 0, so
// that 0 can mark a free slot. Pieces lie at 4-byte steps (what they hold must
// need no more alignment, or be read with memcpy); a piece larger than a
// quarter block gets a block of its own. No allocation is larger than a block
// but such a piece, and the list of blocks grows by doubling. Pieces keep
// their address until Release.
//
// Failure: Allocate throws std::bad_alloc, with the blocks as they were but for
// memory they may hold. Not synchronised: one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace zor {

class PackedBlocks {
 public:
  static constexpr std::size_t kBlockBytes = 64 * 1024;

  PackedBlocks() = default;
  PackedBlocks(const PackedBlocks&) = delete;
  PackedBlocks& operator=(const PackedBlocks&) = delete;

  // bytes of storage, at a 4-byte step, into at; returns its place.
  std::uint32_t Allocate(std::size_t bytes, char*& at) {
    if (bytes > UINT32_MAX - 3) throw std::bad_alloc();
    bytes = (bytes + 3) / 4 * 4;
    const bool own = bytes > kBlockBytes / 4;
    if (own || bytes > left_) {
      if (blocks_.size() >= (std::size_t{1} << (32 - kOffsetBits)) - 1) throw std::bad_alloc();
      // Room for the block's place made first (doubling, not one more each
      // time), so that push_back below cannot fail once the block is had.
      if (blocks_.size() == blocks_.capacity()) blocks_.reserve(blocks_.size() * 2 + 8);
      std::unique_ptr<char[]> block(new char[own ? bytes : kBlockBytes]);
      blocks_.push_back(std::move(block));
      if (!own) {
        current_ = blocks_.size() - 1;
        used_ = 0;
        left_ = kBlockBytes;
      }
    }
    const std::size_t number = own ? blocks_.size() - 1 : current_;
    const std::size_t offset = own ? 0 : used_;
    at = blocks_[number].get() + offset;
    if (!own) {
      used_ += bytes;
      left_ -= bytes;
    }
    return static_cast<std::uint32_t>((number << kOffsetBits) | (offset / 4)) + 1;
  }

  // The storage of a place that Allocate gave.
  char* At(std::uint32_t place) const noexcept {
    --place;
    return blocks_[place >> kOffsetBits].get() + std::size_t{4} * (place & ((1u << kOffsetBits) - 1));
  }

  // Frees every block: every place given before is gone.
  void Release() noexcept {
    std::vector<std::unique_ptr<char[]>>().swap(blocks_);
    current_ = used_ = left_ = 0;
  }

 private:
  static constexpr unsigned kOffsetBits = 14;
  static_assert((std::size_t{4} << kOffsetBits) >= kBlockBytes, "an offset covers a block");

  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t current_ = 0;  // the block that pieces go to, other than those with a block of their own
  std::size_t used_ = 0;
  std::size_t left_ = 0;
};

}  // namespace zor
