#include "ZORFailingAllocator.h"

#include <cstdlib>
#include <new>

namespace zormem {
namespace {

// Plain globals, constant-initialised: operator new may run before any
// dynamic initialiser of this file.
bool armed = false;    // logging
bool failing = false;  // and failing
bool inLibrary = false;
FailureMode failureMode = FailureMode::Once;
std::size_t failAt = 0;
std::size_t requested = 0;
std::size_t live = 0;
Allocation journal[kLogSize];
void* blocks[kLogSize];  // the block of each logged allocation, null once freed

void* Allocate(std::size_t size, bool nothrowForm) noexcept {
  bool fail = false;
  if (armed) {
    const std::size_t ordinal = requested++;
    fail = failing && (failureMode == FailureMode::Once ? ordinal == failAt : ordinal >= failAt);
    if (ordinal < kLogSize) journal[ordinal] = Allocation{nothrowForm, size, fail, false, inLibrary};
  }
  if (fail) return nullptr;
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block != nullptr) {
    ++live;
    if (armed && requested - 1 < kLogSize) {
      journal[requested - 1].live = true;
      blocks[requested - 1] = block;
    }
  }
  return block;
}

void Release(void* block) noexcept {
  if (block == nullptr) return;
  --live;
  // Newest first: most blocks are freed soon after they were allocated.
  for (std::size_t i = requested < kLogSize ? requested : kLogSize; i-- > 0;) {
    if (blocks[i] == block) {
      blocks[i] = nullptr;
      journal[i].live = false;
      break;
    }
  }
  std::free(block);
}

}  // namespace

void Arm(std::size_t successesBeforeFailure, FailureMode mode) {
  failAt = successesBeforeFailure;
  failureMode = mode;
  for (std::size_t i = 0; i < requested && i < kLogSize; ++i) blocks[i] = nullptr;
  requested = 0;
  armed = true;
  failing = true;
}

void Disarm() { failing = false; }

std::size_t AllocationsSinceArm() { return requested; }

const Allocation& LoggedAllocation(std::size_t ordinal) {
  static const Allocation none;
  return ordinal < kLogSize && ordinal < requested ? journal[ordinal] : none;
}

LibraryScope::LibraryScope() { inLibrary = true; }
LibraryScope::~LibraryScope() { inLibrary = false; }

std::vector<std::size_t> LiveLibraryAllocations() {
  std::vector<std::size_t> ordinals;
  for (std::size_t i = 0; i < requested && i < kLogSize; ++i) {
    if (journal[i].live && journal[i].library) ordinals.push_back(i);
  }
  return ordinals;
}

std::size_t LiveBlocks() { return live; }

bool SeesEveryAllocation() {
#if defined(_WIN32)
  return false;
#else
  return true;
#endif
}

}  // namespace zormem

#if defined(_WIN32)
#  define ZOR_REPLACED
#else
// The build hides symbols by default; the shared libraries must bind to these.
#  define ZOR_REPLACED __attribute__((visibility("default")))
#endif

ZOR_REPLACED void* operator new(std::size_t size) {
  if (void* block = zormem::Allocate(size, false)) return block;
  throw std::bad_alloc();
}
ZOR_REPLACED void* operator new[](std::size_t size) {
  if (void* block = zormem::Allocate(size, false)) return block;
  throw std::bad_alloc();
}
ZOR_REPLACED void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return zormem::Allocate(size, true);
}
ZOR_REPLACED void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return zormem::Allocate(size, true);
}
ZOR_REPLACED void operator delete(void* block) noexcept { zormem::Release(block); }
ZOR_REPLACED void operator delete[](void* block) noexcept { zormem::Release(block); }
ZOR_REPLACED void operator delete(void* block, std::size_t) noexcept { zormem::Release(block); }
ZOR_REPLACED void operator delete[](void* block, std::size_t) noexcept { zormem::Release(block); }
ZOR_REPLACED void operator delete(void* block, const std::nothrow_t&) noexcept { zormem::Release(block); }
ZOR_REPLACED void operator delete[](void* block, const std::nothrow_t&) noexcept { zormem::Release(block); }
