// malloc_usable_size for the 32-bit Windows build of the memory benchmark
// (forced into its sources by bench/CMakeLists.txt): the C runtime's _msize,
// the usable size of a block of its heap, which every operator new of the
// process allocates from.
#pragma once

#include <malloc.h>

#include <cstddef>

inline std::size_t malloc_usable_size(void* block) { return _msize(block); }
