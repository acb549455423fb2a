// Allocation failure on demand, for the memory failure tests.
//
// The test executable that links ZORFailingAllocator.cpp replaces the global
// operator new and new[] (throwing and nothrow forms) and the matching
// deletes. Once armed with n, the first n allocations succeed and then an
// allocation fails: the throwing forms throw std::bad_alloc, the nothrow forms
// return null. In the Once mode only allocation n fails; in the FromThenOn mode
// every allocation from n on fails, as when memory is exhausted.
//
// Every allocation from arming on (disarming stops the failures, not the
// log) is logged with its form, size and whether it is still live, up to
// kLogSize, so that a test can tell which allocation failed and which of the
// library's allocations were never freed. This covers the whole process where
// the loader binds the shared libraries to these definitions (ELF systems).
// On Windows every DLL keeps its own operator new: only the allocations of
// code linked into the test executable pass through here, blocks may be freed
// by another module's delete, and SeesEveryAllocation() is false.
//
// One thread at a time: the tests run single-threaded.
#pragma once

#include <cstddef>
#include <vector>

namespace zormem {

enum class FailureMode { Once, FromThenOn };

struct Allocation {
  bool nothrowForm = false;
  std::size_t size = 0;
  bool failed = false;
  bool live = false;     // not freed yet
  bool library = false;  // made inside a LibraryScope
};

constexpr std::size_t kLogSize = 1 << 16;

void Arm(std::size_t successesBeforeFailure, FailureMode mode);
// Stops failing; allocations are still logged until the next Arm.
void Disarm();

// Allocations requested since the last Arm (successful or not).
std::size_t AllocationsSinceArm();
const Allocation& LoggedAllocation(std::size_t ordinal);

// Marks the allocations made while it lives as the library's, as opposed to
// the test's own bookkeeping. Scopes do not nest.
class LibraryScope {
 public:
  LibraryScope();
  ~LibraryScope();
  LibraryScope(const LibraryScope&) = delete;
  LibraryScope& operator=(const LibraryScope&) = delete;
};

// Ordinals of the library's allocations logged since arming that are still live.
std::vector<std::size_t> LiveLibraryAllocations();

// Blocks allocated through these definitions and not freed, in the whole run.
std::size_t LiveBlocks();
bool SeesEveryAllocation();

}  // namespace zormem
