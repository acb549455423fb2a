// Allocation failure on demand, for the memory failure tests.
//
// The test executable that links ZORFailingAllocator.cpp replaces the global
// operator new and new[] (throwing and nothrow forms) and the matching
// deletes. Once armed with n, the first n allocations succeed and then an
// allocation fails: the throwing forms throw std::bad_alloc, the nothrow forms
// return null. In the Once mode only allocation n fails; in the FromThenOn mode
// every allocation from n on fails, as when memory is exhausted.
//
// Every allocation since arming is logged (form and size, up to kLogSize), so
// a test can tell which allocation failed. The live-block count covers the
// whole process where the loader binds the shared libraries to these
// definitions (ELF systems). On Windows every DLL keeps its own operator new:
// only the allocations of code linked into the test executable pass through
// here, and LiveBlocksCountTheWholeProcess() is false.
//
// One thread at a time: the tests run single-threaded.
#pragma once

#include <cstddef>

namespace zormem {

enum class FailureMode { Once, FromThenOn };

struct Allocation {
  bool nothrowForm = false;
  std::size_t size = 0;
  bool failed = false;
};

constexpr std::size_t kLogSize = 1 << 16;

void Arm(std::size_t successesBeforeFailure, FailureMode mode);
// Stops failing and logging; the log stays readable until the next Arm.
void Disarm();

// Allocations requested since the last Arm (successful or not).
std::size_t AllocationsSinceArm();
const Allocation& LoggedAllocation(std::size_t ordinal);

std::size_t LiveBlocks();
bool LiveBlocksCountTheWholeProcess();

}  // namespace zormem
