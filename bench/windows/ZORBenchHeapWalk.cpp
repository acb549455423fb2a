// HeapNow for the 32-bit Windows build: the live blocks of the C runtime's
// heap, walked with _heapwalk. Every module of the process (the exe, the
// foundation and host DLLs, the C++ runtime DLL) allocates from that one heap,
// whereas a replaced operator new would only see the exe's own allocations.
// Sizes are the blocks' usable sizes (_msize, as malloc_usable_size gives
// them on Linux). Allocations made and freed in between leave no trace, so
// `made` is not known here and stays 0. One thread at a time.
#include <malloc.h>

#include "ZORBenchHeapCounter.h"

namespace zorbench {

HeapFigures HeapNow() {
  HeapFigures figures;
  _HEAPINFO entry{};
  entry._pentry = nullptr;
  while (_heapwalk(&entry) == _HEAPOK) {
    if (entry._useflag == _USEDENTRY) {
      ++figures.blocks;
      figures.bytes += entry._size;
    }
  }
  figures.inUse = figures.bytes;
  return figures;
}

std::size_t UsableSize(const void* block) { return _msize(const_cast<void*>(block)); }

}  // namespace zorbench
