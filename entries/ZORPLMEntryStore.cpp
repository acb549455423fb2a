#include "ZORPLMEntryStore.h"

#include <new>

ZORPLMEntryStore::Block* ZORPLMEntryStore::NewBlock(std::size_t bytes) noexcept {
  auto* memory = static_cast<char*>(::operator new[](bytes, std::nothrow));
  if (memory == nullptr) return nullptr;
  auto* block = reinterpret_cast<Block*>(memory);
  block->previous = last_;
  last_ = block;
  ++blocks_;
  reserved_ += bytes;
  return block;
}

void* ZORPLMEntryStore::Allocate(std::size_t bytes) noexcept {
  const std::size_t rounded = (bytes + kAlignment - 1) / kAlignment * kAlignment;
  if (rounded < bytes) return nullptr;
  if (rounded > left_) {
    if (rounded > nextBlockBytes_ / 4) {
      // A block of its own, linked behind the current one so that the room
      // left in the current block is still used.
      if (rounded > static_cast<std::size_t>(-1) - kHeaderBytes) return nullptr;
      Block* const current = last_;
      Block* const own = NewBlock(kHeaderBytes + rounded);
      if (own == nullptr) return nullptr;
      if (current != nullptr) {
        last_ = current;
        own->previous = current->previous;
        current->previous = own;
      }
      return reinterpret_cast<char*>(own) + kHeaderBytes;
    }
    Block* const block = NewBlock(nextBlockBytes_);
    if (block == nullptr) return nullptr;
    next_ = reinterpret_cast<char*>(block) + kHeaderBytes;
    left_ = nextBlockBytes_ - kHeaderBytes;
    // The next block a quarter of what is held so far: the room left unused
    // at the end stays a small part of the store, at every size.
    const std::size_t quarter = reserved_ / 4 / 4096 * 4096;
    nextBlockBytes_ = quarter < kFirstBlockBytes ? kFirstBlockBytes : quarter > kLargestBlockBytes ? kLargestBlockBytes : quarter;
  }
  void* const piece = next_;
  next_ += rounded;
  left_ -= rounded;
  return piece;
}

void ZORPLMEntryStore::Release() noexcept {
  while (last_ != nullptr) {
    Block* const previous = last_->previous;
    ::operator delete[](static_cast<void*>(last_));
    last_ = previous;
  }
  next_ = nullptr;
  left_ = 0;
  nextBlockBytes_ = kFirstBlockBytes;
  blocks_ = 0;
  reserved_ = 0;
}
