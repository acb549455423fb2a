#include "ZORPLMEntryStore.h"

#include <cassert>
#include <cstdint>
#include <new>

ZORPLMEntryStore::Block* ZORPLMEntryStore::NewBlock(std::size_t bytes) {
  auto* memory = static_cast<char*>(::operator new[](bytes));
  auto* block = reinterpret_cast<Block*>(memory);
  block->previous = last_;
  last_ = block;
  ++blocks_;
  reserved_ += bytes;
  return block;
}

void* ZORPLMEntryStore::Allocate(std::size_t bytes, std::size_t alignment) {
  assert(alignment != 0 && (alignment & (alignment - 1)) == 0 && alignment <= alignof(std::max_align_t));
  // Rounded so that what follows stays at kAlignment steps.
  const std::size_t rounded = (bytes + kAlignment - 1) / kAlignment * kAlignment;
  if (rounded < bytes) throw std::bad_alloc();
  const std::size_t pad = static_cast<std::size_t>(-reinterpret_cast<std::uintptr_t>(next_)) & (alignment - 1);
  if (left_ < pad || rounded > left_ - pad) {
    if (rounded > nextBlockBytes_ / 4) {
      // A block of its own, linked behind the current one so that the room
      // left in the current block is still used. Blocks start at the
      // strictest alignment.
      if (rounded > static_cast<std::size_t>(-1) - kHeaderBytes) throw std::bad_alloc();
      Block* const current = last_;
      Block* const own = NewBlock(kHeaderBytes + rounded);
      if (current != nullptr) {
        last_ = current;
        own->previous = current->previous;
        current->previous = own;
      }
      return reinterpret_cast<char*>(own) + kHeaderBytes;
    }
    Block* const block = NewBlock(nextBlockBytes_);
    next_ = reinterpret_cast<char*>(block) + kHeaderBytes;
    left_ = nextBlockBytes_ - kHeaderBytes;
    // The next block a quarter of what is held so far: the room left unused
    // at the end stays a small part of the store, at every size.
    const std::size_t quarter = reserved_ / 4 / 4096 * 4096;
    nextBlockBytes_ = quarter < kFirstBlockBytes ? kFirstBlockBytes : quarter > kLargestBlockBytes ? kLargestBlockBytes : quarter;
    return Allocate(bytes, alignment);  // fits now: the block is fresh and aligned
  }
  void* const piece = next_ + pad;
  next_ += pad + rounded;
  left_ -= pad + rounded;
  return piece;
}

void ZORPLMEntryStore::Adopt(ZORPLMEntryStore& other) noexcept {
  if (other.last_ == nullptr || &other == this) return;
  if (last_ == nullptr) {
    last_ = other.last_;
    next_ = other.next_;
    left_ = other.left_;
    nextBlockBytes_ = other.nextBlockBytes_;
  } else {
    // other's blocks go behind this store's current block, which stays the
    // one allocated from.
    Block* oldest = other.last_;
    while (oldest->previous != nullptr) oldest = oldest->previous;
    oldest->previous = last_->previous;
    last_->previous = other.last_;
  }
  blocks_ += other.blocks_;
  reserved_ += other.reserved_;
  other.Forget();
}

void ZORPLMEntryStore::Release() noexcept {
  while (last_ != nullptr) {
    Block* const previous = last_->previous;
    ::operator delete[](static_cast<void*>(last_));
    last_ = previous;
  }
  Forget();
}

void ZORPLMEntryStore::Forget() noexcept {
  last_ = nullptr;
  next_ = nullptr;
  left_ = 0;
  nextBlockBytes_ = kFirstBlockBytes;
  blocks_ = 0;
  reserved_ = 0;
}
