// The tool's global operator new and delete: memory that runs out is always
// told, and never ends the tool by std::terminate.
//
// A reserve of kReserveBytes is set aside by the first allocation. The first
// allocation that fails releases it, notes that memory ran out and is tried
// again, so that what follows has memory to run on: the unwinding, the
// destruction of JSON values (whose destructor allocates), the one-line
// message. The tool asks MemoryRanOut() at its checks (Commands.h) and then
// reports "out of memory" with exit status 2 instead of an answer that may
// have lost parts. A failure after the reserve is gone throws std::bad_alloc.
//
// Built with ZOR_TOOL_ALLOCATION_HOOK (the test build plmusertype_alloc), an
// allocation fails on demand, counted from ZORToolAllocationsFromHere(), which
// main calls first: ZOR_TOOL_FAIL_ALLOCATION=n fails the allocation of
// ordinal n once; with ZOR_TOOL_FAIL_MODE=exhaust every allocation from n on
// fails, except what the released reserve holds (ZOR_TOOL_FAIL_BUDGET bytes
// when set, so that 0 leaves nothing even for unwinding); ZOR_TOOL_COUNT_ALLOCATIONS
// writes "allocations: N" to stderr when the process ends.
//
// On Windows only the tool's own allocations pass through here (each module
// has its own operator new); on ELF systems the libraries' too. The tool is
// single-threaded: plain globals.
//
// Under ThreadSanitizer the runtime owns operator new and delete (it defines
// them itself, and two definitions do not link): the tool keeps the
// standard ones there, without the reserve.
#include <cstdio>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_THREAD__)
#  define ZOR_TOOL_STANDARD_ALLOCATION 1
#elif defined(__has_feature)
#  if __has_feature(thread_sanitizer)
#    define ZOR_TOOL_STANDARD_ALLOCATION 1
#  endif
#endif

#include "Commands.h"

namespace {

#if defined(ZOR_TOOL_STANDARD_ALLOCATION)
const bool ranOut = false;
#else
constexpr std::size_t kReserveBytes = std::size_t{8} << 20;

bool reserved = false;
void* reserve = nullptr;
bool ranOut = false;

#if defined(ZOR_TOOL_ALLOCATION_HOOK)
bool armed = false;
bool ready = false;
bool counting = false;
bool exhaust = false;
long long failAt = -1;
unsigned long long count = 0;
std::size_t budget = kReserveBytes;  // what the released reserve gives, when exhausted

bool SimulatedFailure(std::size_t size) noexcept {
  if (!armed) return false;
  if (!ready) {
    ready = true;
    const char* at = std::getenv("ZOR_TOOL_FAIL_ALLOCATION");
    failAt = at != nullptr ? std::strtoll(at, nullptr, 10) : -1;
    const char* mode = std::getenv("ZOR_TOOL_FAIL_MODE");
    exhaust = mode != nullptr && mode[0] == 'e';
    if (const char* bytes = std::getenv("ZOR_TOOL_FAIL_BUDGET")) budget = std::strtoull(bytes, nullptr, 10);
    counting = std::getenv("ZOR_TOOL_COUNT_ALLOCATIONS") != nullptr;
  }
  const unsigned long long ordinal = count++;
  if (failAt < 0 || ordinal < static_cast<unsigned long long>(failAt)) return false;
  if (!exhaust) return ordinal == static_cast<unsigned long long>(failAt);
  if (ranOut && size <= budget) {
    budget -= size;
    return false;
  }
  return true;
}

struct Reporter {
  Reporter() = default;
  Reporter(const Reporter&) = delete;
  Reporter& operator=(const Reporter&) = delete;
  ~Reporter() {
    if (counting) std::fprintf(stderr, "allocations: %llu\n", count);
  }
} reporter;
#endif

void* Raw(std::size_t size) noexcept {
#if defined(ZOR_TOOL_ALLOCATION_HOOK)
  if (SimulatedFailure(size)) return nullptr;
#endif
  return std::malloc(size == 0 ? 1 : size);
}

void* Allocate(std::size_t size) noexcept {
  if (!reserved) {
    reserved = true;
    reserve = std::malloc(kReserveBytes);
  }
  void* block = Raw(size);
  if (block != nullptr || ranOut) return block;
  ranOut = true;
  std::free(reserve);
  reserve = nullptr;
  return Raw(size);
}

void* AllocateOrThrow(std::size_t size) {
  void* block = Allocate(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

#endif  // ZOR_TOOL_STANDARD_ALLOCATION

}  // namespace

#if defined(ZOR_TOOL_ALLOCATION_HOOK)
#  if defined(ZOR_TOOL_STANDARD_ALLOCATION)
void ZORToolAllocationsFromHere() {}
#  else
void ZORToolAllocationsFromHere() { armed = true; }
#  endif
#endif

bool plmusertype::MemoryRanOut() noexcept { return ranOut; }

#if !defined(ZOR_TOOL_STANDARD_ALLOCATION)
void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
#endif
