// Heap figures for the memory measurement (ZORBenchMemory.h), one definition
// per platform, linked into the program that measures:
// - ZORBenchHeapCounter.cpp (glibc): the binary replaces the global operator
//   new and delete (all forms but the aligned ones), so every allocation of the
//   process, the library's and the foundation's included, passes through a
//   counter of live blocks and of their usable bytes (what malloc reserves for
//   them, its own chunk headers excepted). The counters are atomic; reading
//   them is exact when one thread allocates.
// - windows/ZORBenchHeapWalk.cpp (32-bit Windows): the C runtime's heap is
//   walked instead; see there.
#pragma once

#include <cstddef>

namespace zorbench {

struct HeapFigures {
  std::size_t made = 0;    // blocks ever allocated by operator new
  std::size_t blocks = 0;  // live blocks from operator new
  std::size_t bytes = 0;   // their usable bytes
  std::size_t inUse = 0;   // malloc's own figure of bytes in use (mallinfo2), chunk overheads included
};

HeapFigures HeapNow();

// Usable bytes of a live block from operator new (malloc_usable_size, _msize).
std::size_t UsableSize(const void* block);

// Requested sizes of the allocations made since the last reset, by powers of
// two: bucket b counts sizes in [2^b, 2^(b+1)) (bucket 0 holds 0 and 1), and
// the largest size requested. glibc counter only (the heap walk of the
// Windows build cannot tell allocations apart).
struct AllocationSizes {
  std::size_t buckets[64] = {};
  std::size_t largest = 0;
};
void ResetAllocationSizes();
AllocationSizes AllocationSizesNow();

}  // namespace zorbench
