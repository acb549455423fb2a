// Test support (Windows): the free address space of the process, and fences
// that cut it into blocks no larger than a given size.
//
// SurveyAddressSpace() walks the application's address range with
// VirtualQuery and sums what is free (MEM_FREE: neither reserved nor
// committed), with the largest free block.
//
// AddressSpaceFences(limit) reserves one allocation granule (64 KiB on every
// Windows) at every `limit` bytes of each free block larger than limit, so
// that afterwards no free block is larger than limit, while nearly all the
// free space stays free: a 2 GiB address space cut into 64 MiB blocks loses
// 2 MiB to the fences. Only free blocks are fenced; a block that is in use now
// and released later may join its free neighbours into a larger block, which
// is why a caller surveys again after what it wanted to prove. Ok() is false
// when a fence could not be placed (the address space changed under the
// walk); the fences placed stay until the object goes, which releases them.
// One thread at a time; nothing else in the process should reserve at fixed
// addresses while the fences are placed.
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
  std::uint64_t largestFree = 0;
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
  detail::ForEachFreeBlock([&survey](std::uintptr_t begin, std::uintptr_t end) {
    const std::uint64_t size = end - begin;
    survey.totalFree += size;
    ++survey.freeBlocks;
    if (size > survey.largestFree) {
      survey.largestFree = size;
      survey.largestFreeAt = begin;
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

class AddressSpaceFences {
 public:
  explicit AddressSpaceFences(std::uint64_t limit) {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const std::uintptr_t granule = system.dwAllocationGranularity;
    // The free blocks are listed first and fenced after: fencing changes the
    // map that the walk reads. The lists are given their room beforehand so
    // that no allocation happens between the walk and the fences.
    struct Block {
      std::uintptr_t begin;
      std::uintptr_t end;
    };
    std::vector<Block> blocks;
    blocks.reserve(4096);
    fences_.reserve(4096);
    detail::ForEachFreeBlock([&](std::uintptr_t begin, std::uintptr_t end) {
      if (end - begin > limit && blocks.size() < blocks.capacity()) blocks.push_back(Block{begin, end});
    });
    for (const Block& block : blocks) {
      std::uintptr_t free = block.begin;
      while (block.end - free > limit) {
        // The fence starts on a granule, at most limit past the start of
        // the free part before it.
        const std::uintptr_t fence = (free + static_cast<std::uintptr_t>(limit)) / granule * granule;
        const std::uintptr_t size = block.end - fence < granule ? block.end - fence : granule;
        void* placed = VirtualAlloc(reinterpret_cast<void*>(fence), size, MEM_RESERVE, PAGE_NOACCESS);
        if (placed == nullptr || fences_.size() == fences_.capacity()) {
          if (placed != nullptr) VirtualFree(placed, 0, MEM_RELEASE);
          ok_ = false;
          return;
        }
        fences_.push_back(placed);
        free = fence + size;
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

 private:
  std::vector<void*> fences_;
  bool ok_ = true;
};

}  // namespace zortest

#endif
