// A failed invariant in a fuzz target: print what was expected and abort, so
// that libFuzzer records the input as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>

#define ZOR_FUZZ_CHECK(condition)                                                        \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: invariant failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)
