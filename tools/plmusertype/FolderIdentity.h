// What the system knows a folder by (device and inode on POSIX systems,
// volume serial number and file index on Windows), so that the tool finds a
// root given twice, under two names or through a link, with one look-up per
// root in a hash set instead of comparing every pair of roots. Plain
// functions; any thread; nothing is thrown but std::bad_alloc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plmusertype {

struct FolderIdentity {
  std::uint64_t Volume = 0;
  std::uint64_t Index = 0;
  friend bool operator==(const FolderIdentity& a, const FolderIdentity& b) {
    return a.Volume == b.Volume && a.Index == b.Index;
  }
};

struct FolderIdentityHash {
  std::size_t operator()(const FolderIdentity& id) const noexcept {
    const std::uint64_t h = (id.Volume * 0x9e3779b97f4a7c15ULL) ^ (id.Index + 0x632be59bd9b4e019ULL);
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

// True, with identity set, when folder (UTF-8) is a folder that can be
// reached (links followed); false otherwise, identity left untouched.
bool IdentifyFolder(const std::string& folder, FolderIdentity& identity);

}  // namespace plmusertype
