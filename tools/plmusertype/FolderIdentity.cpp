#include "FolderIdentity.h"

#include <filesystem>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace plmusertype {

bool IdentifyFolder(const std::string& folder, FolderIdentity& identity) {
#if defined(_WIN32)
  const std::wstring wide = std::filesystem::u8path(folder).wstring();
  // FILE_FLAG_BACKUP_SEMANTICS opens a folder; no access right is asked for,
  // only the attributes.
  const HANDLE handle = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(handle, &info) != 0 &&
                     (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  CloseHandle(handle);
  if (!known) return false;
  identity.Volume = info.dwVolumeSerialNumber;
  identity.Index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
#else
  struct stat status {};
  if (::stat(std::filesystem::u8path(folder).c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
  identity.Volume = static_cast<std::uint64_t>(status.st_dev);
  identity.Index = static_cast<std::uint64_t>(status.st_ino);
  return true;
#endif
}

}  // namespace plmusertype
