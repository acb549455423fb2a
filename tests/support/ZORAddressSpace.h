// Test support (Windows): the free address space of the process, and fences
// that cut it into blocks no larger than a given size.
//
// SurveyAddressSpace() walks the application's address range with
// VirtualQuery and sums what is free (MEM_FREE: neither reserved nor
// committed), with the largest free block counted from its first granule
// boundary (where a reservation in it could start).
//
// ReservableBytes() sums what could be reserved now, in blocks of any size.
// CanReserve(size) tells whether a block of that size can be had now; it is
// the reliable test, where VirtualQuery's view can differ from what the
// system hands out (under Wine, see below).
//
// AddressSpaceFences(limit) reserves everything the system will give, then
// gives it back with one allocation granule (64 KiB on every Windows) kept
// reserved after every `limit` bytes and at the end of each block taken, so
// that afterwards no free block is larger than limit, while nearly all the
// space stays free: 2 GiB cut into 64 MiB blocks loses about 2 MiB to the
// fences. A block that was in use before and is released later may join its
// free neighbours into a larger block, which is why a caller checks again
// after what it wanted to prove. Ok() is false when the space could not be
// taken whole or a fence could not be placed; the fences placed stay until
// the object goes, which releases them. One thread at a time; other threads
// of the process should not allocate while the fences are placed.
#pragma once

#if defined(_WIN32)

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ZORResult.h"  // windows.h

namespace zortest {

struct AddressSpaceSurvey {
  std::uint64_t lowest = 0;   // the application range, as the system gives it
  std::uint64_t highest = 0;  // last usable byte
  std::uint64_t totalFree = 0;
  std::uint64_t largestFree = 0;  // from the block's first granule boundary
  std::uint64_t largestFreeAt = 0;
  std::size_t freeBlocks = 0;
};

namespace detail {

template <class Visit>
void ForEachFreeBlock(Visit visit) {
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  auto at = reinterpret_cast<std::uintptr_t>(system.lpMinimumApplicationAddress);
  const auto highest = reinterpret_cast<std::uintptr_t>(system.lpMaximumApplicationAddress);
  MEMORY_BASIC_INFORMATION info;
  while (at <= highest && VirtualQuery(reinterpret_cast<void*>(at), &info, sizeof info) == sizeof info) {
    const auto base = reinterpret_cast<std::uintptr_t>(info.BaseAddress);
    std::uintptr_t end = base + info.RegionSize;
    if (end <= at) break;  // wrapped at the top of the address space
    if (end - 1 > highest) end = highest + 1;
    if (info.State == MEM_FREE) visit(at, end);
    at = end;
  }
}

}  // namespace detail

inline AddressSpaceSurvey SurveyAddressSpace() {
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  AddressSpaceSurvey survey;
  survey.lowest = reinterpret_cast<std::uintptr_t>(system.lpMinimumApplicationAddress);
  survey.highest = reinterpret_cast<std::uintptr_t>(system.lpMaximumApplicationAddress);
  const std::uintptr_t granule = system.dwAllocationGranularity;
  detail::ForEachFreeBlock([&](std::uintptr_t begin, std::uintptr_t end) {
    survey.totalFree += end - begin;
    ++survey.freeBlocks;
    // A reservation starts on a granule: the bytes of a free block before
    // its first granule boundary cannot be part of one.
    const std::uintptr_t usable = (begin + granule - 1) / granule * granule;
    if (usable < end && end - usable > survey.largestFree) {
      survey.largestFree = end - usable;
      survey.largestFreeAt = usable;
    }
  });
  return survey;
}

// True when the executable's header lets it use addresses from 2 GiB up.
inline bool LargeAddressAware() {
  const auto* image = reinterpret_cast<const unsigned char*>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
  return (nt->FileHeader.Characteristics & IMAGE_FILE_LARGE_ADDRESS_AWARE) != 0;
}

// True when a block of size bytes can be reserved now (it is released again).
inline bool CanReserve(std::uint64_t size) {
  void* block = VirtualAlloc(nullptr, static_cast<SIZE_T>(size), MEM_RESERVE, PAGE_NOACCESS);
  if (block == nullptr) return false;
  VirtualFree(block, 0, MEM_RELEASE);
  return true;
}

// The bytes that can be reserved now, in blocks of any size: everything is
// taken, largest blocks first, then given back.
inline std::uint64_t ReservableBytes() {
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  std::vector<void*> blocks;
  blocks.reserve(8192);
  std::uint64_t total = 0;
  for (std::uintptr_t size = std::uintptr_t{1} << 30; size >= system.dwAllocationGranularity; size /= 2) {
    while (blocks.size() < blocks.capacity()) {
      void* block = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS);
      if (block == nullptr) break;
      blocks.push_back(block);
      total += size;
    }
  }
  for (void* block : blocks) VirtualFree(block, 0, MEM_RELEASE);
  return total;
}

class AddressSpaceFences {
 public:
  explicit AddressSpaceFences(std::uint64_t limit) {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const std::uintptr_t granule = system.dwAllocationGranularity;
    // Everything the system will reserve is taken first, largest blocks
    // first: what VirtualQuery calls reserved is not always out of reach
    // (Wine reports the parts of the address space that it keeps for later
    // as reserved, and reserves from them). The lists get their room now:
    // while everything is taken, no allocation can succeed.
    struct Block {
      std::uintptr_t begin;
      std::uintptr_t end;
    };
    std::vector<Block> blocks;
    blocks.reserve(8192);
    fences_.reserve(8192);
    for (std::uintptr_t size = std::uintptr_t{1} << 30; size >= granule && ok_; size /= 2) {
      while (void* block = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS)) {
        if (blocks.size() == blocks.capacity()) {
          VirtualFree(block, 0, MEM_RELEASE);
          ok_ = false;
          break;
        }
        const auto begin = reinterpret_cast<std::uintptr_t>(block);
        blocks.push_back(Block{begin, begin + size});
        taken_ += size;
      }
    }
    // Each block is given back but for a fence after every `limit` bytes and
    // one at its end: blocks that lie side by side would otherwise join.
    for (const Block& block : blocks) {
      VirtualFree(reinterpret_cast<void*>(block.begin), 0, MEM_RELEASE);
      for (std::uintptr_t free = block.begin; free < block.end;) {
        std::uintptr_t fence = block.end - granule;
        if (fence - free > limit) fence = free + static_cast<std::uintptr_t>(limit);
        if (!Fence(fence, granule)) return;
        freeBytes_ += fence - free;
        free = fence + granule;
      }
    }
  }
  AddressSpaceFences(const AddressSpaceFences&) = delete;
  AddressSpaceFences& operator=(const AddressSpaceFences&) = delete;
  ~AddressSpaceFences() {
    for (void* fence : fences_) VirtualFree(fence, 0, MEM_RELEASE);
  }

  bool Ok() const { return ok_; }
  std::size_t Count() const { return fences_.size(); }
  // What could be reserved before the fences, and what is free between them.
  std::uint64_t TakenBytes() const { return taken_; }
  std::uint64_t FreeBytes() const { return freeBytes_; }

 private:
  bool Fence(std::uintptr_t at, std::uintptr_t size) {
    void* fence = fences_.size() < fences_.capacity()
                      ? VirtualAlloc(reinterpret_cast<void*>(at), size, MEM_RESERVE, PAGE_NOACCESS)
                      : nullptr;
    if (fence == nullptr) {
      ok_ = false;
      return false;
    }
    fences_.push_back(fence);
    return true;
  }

  std::vector<void*> fences_;
  std::uint64_t taken_ = 0;
  std::uint64_t freeBytes_ = 0;
  bool ok_ = true;
};

}  // namespace zortest

#endif
