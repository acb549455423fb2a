#include "ZORBenchHeapCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> madeBlocks{0};
std::atomic<std::size_t> liveBlocks{0};
std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> sizeBuckets[64];
std::atomic<std::size_t> largestSize{0};

void CountSize(std::size_t size) noexcept {
  std::size_t bucket = 0;
  for (std::size_t s = size; s > 1; s >>= 1) ++bucket;
  sizeBuckets[bucket].fetch_add(1, std::memory_order_relaxed);
  std::size_t largest = largestSize.load(std::memory_order_relaxed);
  while (size > largest && !largestSize.compare_exchange_weak(largest, size, std::memory_order_relaxed)) {
  }
}

void* Allocate(std::size_t size) noexcept {
  CountSize(size);
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block != nullptr) {
    madeBlocks.fetch_add(1, std::memory_order_relaxed);
    liveBlocks.fetch_add(1, std::memory_order_relaxed);
    liveBytes.fetch_add(malloc_usable_size(block), std::memory_order_relaxed);
  }
  return block;
}

void Release(void* block) noexcept {
  if (block == nullptr) return;
  liveBlocks.fetch_sub(1, std::memory_order_relaxed);
  liveBytes.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
  std::free(block);
}

}  // namespace

namespace zorbench {

HeapFigures HeapNow() {
  HeapFigures figures;
  figures.made = madeBlocks.load();
  figures.blocks = liveBlocks.load();
  figures.bytes = liveBytes.load();
  figures.inUse = mallinfo2().uordblks;
  return figures;
}

std::size_t UsableSize(const void* block) { return malloc_usable_size(const_cast<void*>(block)); }

void ResetAllocationSizes() {
  for (auto& bucket : sizeBuckets) bucket.store(0);
  largestSize.store(0);
}

AllocationSizes AllocationSizesNow() {
  AllocationSizes sizes;
  for (std::size_t b = 0; b < 64; ++b) sizes.buckets[b] = sizeBuckets[b].load();
  sizes.largest = largestSize.load();
  return sizes;
}

}  // namespace zorbench

// Default visibility: the build hides symbols by default, and the shared
// libraries must bind to these definitions, not to the C++ runtime's.
#define ZOR_REPLACED __attribute__((visibility("default")))

ZOR_REPLACED void* operator new(std::size_t size) {
  if (void* block = Allocate(size)) return block;
  throw std::bad_alloc();
}
ZOR_REPLACED void* operator new[](std::size_t size) {
  if (void* block = Allocate(size)) return block;
  throw std::bad_alloc();
}
ZOR_REPLACED void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
ZOR_REPLACED void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
ZOR_REPLACED void operator delete(void* block) noexcept { Release(block); }
ZOR_REPLACED void operator delete[](void* block) noexcept { Release(block); }
ZOR_REPLACED void operator delete(void* block, std::size_t) noexcept { Release(block); }
ZOR_REPLACED void operator delete[](void* block, std::size_t) noexcept { Release(block); }
ZOR_REPLACED void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
ZOR_REPLACED void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }
