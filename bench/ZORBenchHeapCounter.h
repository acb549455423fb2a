// Heap accounting for the memory benchmark. The binary that links
// ZORBenchHeapCounter.cpp replaces the global operator new and delete (all
// forms but the aligned ones), so every allocation of the process, the
// library's and the foundation's included, passes through a counter of live
// blocks and of their usable bytes (what malloc reserves for them, its own
// chunk headers excepted). glibc only. The counters are atomic; reading them
// is exact when one thread allocates.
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

}  // namespace zorbench
