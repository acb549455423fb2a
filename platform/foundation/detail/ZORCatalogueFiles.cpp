#include "ZORCatalogueFiles.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>

#include "ZORRscCatalog.h"

#if defined(_WIN32)
#  ifndef WIN32_LEAN_AND_MEAN
#    define WIN32_LEAN_AND_MEAN
#  endif
#  include <windows.h>

#  include <filesystem>
#else
#  include <fcntl.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

namespace zor {
namespace {

#if defined(_WIN32)
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::atomic<std::uint64_t> gMaxFileBytes{0};

std::string LimitProblem(std::uint64_t maxBytes) {
  return "is larger than " + std::to_string(maxBytes) + " bytes, the largest catalogue file read";
}

// The bytes of an open file: one read of the size that the handle reported,
// and more only when the file grew since (up to maxBytes).
template <class ReadSome>
FileReadStatus ReadAll(std::uint64_t reported, std::uint64_t maxBytes, FileBytes& out, const ReadSome& readSome) {
  std::size_t capacity = static_cast<std::size_t>(reported) + 1;  // one more byte shows growth
  std::unique_ptr<char[]> bytes(new (std::nothrow) char[capacity]);
  if (!bytes) return FileReadStatus::OutOfMemory;
  std::size_t size = 0;
  for (;;) {
    const long got = readSome(bytes.get() + size, capacity - size);
    if (got < 0) {
      out.SetProblem("cannot-read", "cannot be read");
      return FileReadStatus::Unreadable;
    }
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
    if (size < capacity) continue;
    if (size > maxBytes) {
      out.SetProblem("too-large", LimitProblem(maxBytes));
      return FileReadStatus::Unreadable;
    }
    const std::size_t grown = capacity > maxBytes / 2 ? static_cast<std::size_t>(maxBytes) + 1 : capacity * 2;
    std::unique_ptr<char[]> larger(new (std::nothrow) char[grown]);
    if (!larger) return FileReadStatus::OutOfMemory;
    std::memcpy(larger.get(), bytes.get(), size);
    bytes.swap(larger);
    capacity = grown;
  }
  out.bytes = std::move(bytes);
  out.size = size;
  return FileReadStatus::Read;
}

#if defined(_WIN32)

struct HandleCloser {
  HANDLE handle;
  ~HandleCloser() { CloseHandle(handle); }
};

FileReadStatus OpenAndRead(const std::string& path, std::uint64_t maxBytes, const SeenFiles& seen,
                           FileBytes& out) {
  const std::wstring wide = std::filesystem::u8path(path).wstring();  // not the ANSI code page
  // Without FILE_FLAG_BACKUP_SEMANTICS a folder cannot be opened: that failure
  // is told apart below. OPEN_EXISTING never creates anything.
  const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(wide.c_str());  // only to name the reason
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME) {
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        out.SetProblem("dangling-link", "is a symbolic link to nothing");
        return FileReadStatus::Unreadable;
      }
      return FileReadStatus::NotFound;
    }
    if (error == ERROR_FILENAME_EXCED_RANGE) {
      out.SetProblem("path-too-long", "has a path too long for the system");
    } else if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      out.SetProblem("is-folder", "is a folder, not a file");
    } else if (error == ERROR_ACCESS_DENIED) {
      out.SetProblem("permission-denied", "cannot be opened (permission denied)");
    } else if (error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY) {
      return FileReadStatus::OutOfMemory;
    } else {
      out.SetProblem("cannot-open", "cannot be opened (error " + std::to_string(error) + ")");
    }
    return FileReadStatus::Unreadable;
  }
  const HandleCloser closer{handle};
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(handle) != FILE_TYPE_DISK || GetFileInformationByHandle(handle, &info) == 0) {
    out.SetProblem("not-regular-file", "is not a regular file");
    return FileReadStatus::Unreadable;
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    out.SetProblem("is-folder", "is a folder, not a file");
    return FileReadStatus::Unreadable;
  }
  FILE_ID_INFO id;
  if (GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id) != 0) {
    std::uint64_t halves[2];
    static_assert(sizeof halves == sizeof id.FileId.Identifier, "a 128-bit file id");
    std::memcpy(halves, id.FileId.Identifier, sizeof halves);
    out.identity.volume = id.VolumeSerialNumber;
    out.identity.index = halves[0];
    out.identity.indexHigh = halves[1];
  } else {  // volumes and systems without 128-bit ids
    out.identity.volume = info.dwVolumeSerialNumber;
    out.identity.index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  }
  out.claims.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  out.claims.modified = static_cast<std::int64_t>((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                                  info.ftLastWriteTime.dwLowDateTime);
  const SeenFile* earlier = nullptr;
  if (AlreadySeen(seen, out.identity, out.claims, &earlier)) {
    out.earlier = earlier->path;
    return FileReadStatus::AlreadyRead;
  }
  const std::uint64_t size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  if (size > maxBytes) {
    out.SetProblem("too-large", LimitProblem(maxBytes));
    return FileReadStatus::Unreadable;
  }
  return ReadAll(size, maxBytes, out, [handle](char* into, std::size_t room) -> long {
    DWORD got = 0;
    const DWORD ask = room > 0x40000000 ? 0x40000000 : static_cast<DWORD>(room);
    if (ReadFile(handle, into, ask, &got, nullptr) == 0) return -1;
    return static_cast<long>(got);
  });
}

#else

struct DescriptorCloser {
  int fd;
  ~DescriptorCloser() { ::close(fd); }
};

FileReadStatus OpenAndRead(const std::string& path, std::uint64_t maxBytes, const SeenFiles& seen,
                           FileBytes& out) {
  // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer, and
  // what was opened is then checked on the descriptor, never by name first.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int error = errno;
    switch (error) {
      case ENOENT: {
        struct stat link;  // only to name the reason
        if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
          out.SetProblem("dangling-link", "is a symbolic link to nothing");
          return FileReadStatus::Unreadable;
        }
        return FileReadStatus::NotFound;
      }
      case ENOTDIR:
        return FileReadStatus::NotFound;
      case ENAMETOOLONG:
        out.SetProblem("path-too-long", "has a path too long for the system");
        break;
      case EACCES:
        out.SetProblem("permission-denied", "cannot be opened (permission denied)");
        break;
      case ELOOP:
        out.SetProblem("link-loop", "cannot be opened (a loop of symbolic links)");
        break;
      case ENOMEM:
        return FileReadStatus::OutOfMemory;
      default:
        out.SetProblem("cannot-open", std::string("cannot be opened (") + std::strerror(error) + ")");
    }
    return FileReadStatus::Unreadable;
  }
  const DescriptorCloser closer{fd};
  struct stat status;
  if (::fstat(fd, &status) != 0) {
    out.SetProblem("cannot-examine", "cannot be examined");
    return FileReadStatus::Unreadable;
  }
  if (S_ISDIR(status.st_mode)) {
    out.SetProblem("is-folder", "is a folder, not a file");
    return FileReadStatus::Unreadable;
  }
  if (!S_ISREG(status.st_mode)) {
    out.SetProblem("not-regular-file", "is not a regular file");
    return FileReadStatus::Unreadable;
  }
  out.identity.volume = static_cast<std::uint64_t>(status.st_dev);
  out.identity.index = static_cast<std::uint64_t>(status.st_ino);
  out.claims.size = static_cast<std::uint64_t>(status.st_size < 0 ? 0 : status.st_size);
  out.claims.modified = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  const SeenFile* earlier = nullptr;
  if (AlreadySeen(seen, out.identity, out.claims, &earlier)) {
    out.earlier = earlier->path;
    return FileReadStatus::AlreadyRead;
  }
  const auto size = static_cast<std::uint64_t>(status.st_size < 0 ? 0 : status.st_size);
  if (size > maxBytes) {
    out.SetProblem("too-large", LimitProblem(maxBytes));
    return FileReadStatus::Unreadable;
  }
  return ReadAll(size, maxBytes, out, [fd](char* into, std::size_t room) -> long {
    const std::size_t ask = room > 0x40000000 ? 0x40000000 : room;
    ssize_t got;
    do {
      got = ::read(fd, into, ask);
    } while (got < 0 && errno == EINTR);
    return static_cast<long>(got);
  });
}

#endif

}  // namespace

std::vector<std::string> SplitFolderList(std::string_view pathList) {
  std::vector<std::string> folders;
  std::size_t start = 0;
  while (start <= pathList.size()) {
    std::size_t end = pathList.find(';', start);
    if (end == std::string_view::npos) end = pathList.size();
    if (end > start) folders.emplace_back(pathList.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

std::string NativeFolder(std::string_view folder) {
  std::string native(folder);
#if !defined(_WIN32)
  for (char& c : native) {
    if (c == '\\') c = '/';
  }
#endif
  return native;
}

std::string FileInFolder(const std::string& nativeFolder, const std::string& fileName) {
  std::string path = nativeFolder;
  if (!path.empty() && !IsSeparator(path.back())) path += kSeparator;
  path += fileName;
  return path;
}

bool IsPlainFileName(std::string_view fileName) {
  if (fileName.empty()) return false;
  for (char c : fileName) {
    if (IsSeparator(c) || c == ':' || c == '\0') return false;
  }
  return true;
}

std::uint64_t MaxCatalogueFileBytes() noexcept {
  const std::uint64_t set = gMaxFileBytes.load(std::memory_order_relaxed);
  return set != 0 ? set : ZORRscCatalog::kMaxFileBytes;
}

void SetMaxCatalogueFileBytes(std::uint64_t bytes) noexcept { gMaxFileBytes.store(bytes, std::memory_order_relaxed); }

FileReadStatus ReadWholeFile(const std::string& path, std::uint64_t maxBytes, const SeenFiles& seen,
                             FileBytes& out) {
  out.bytes.reset();
  out.size = 0;
  out.identity = FileIdentity();
  out.claims = FileClaims();
  out.earlier.clear();
  out.problem.clear();
  out.code = "";
  if (path.find('\0') != std::string::npos) return FileReadStatus::NotFound;  // no such name can exist
  return OpenAndRead(path, maxBytes, seen, out);
}

}  // namespace zor
