#include "ZORCatalogueFiles.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>

#include "ZORCatalogueParser.h"
#include "ZORNativePath.h"
#include "ZORRscCatalog.h"
#include "ZORUtf8.h"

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

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

#if defined(ZOR_READER_FAULTS)
std::atomic<std::uint64_t> gMaxFileBytes{0};
std::atomic<ReaderFault> gFault{nullptr};
std::atomic<std::size_t> gWindowBytes{0};
#endif

// The error that a test seam puts in place of what the system answered at
// point, 0 for none. Only the test build of the reader has the seam.
int InjectedError(FaultPoint point, const std::string& path) {
#if defined(ZOR_READER_FAULTS)
  const ReaderFault fault = gFault.load(std::memory_order_acquire);
  return fault != nullptr ? fault(point, path) : 0;
#else
  (void)point;
  (void)path;
  return 0;
#endif
}

std::string LimitProblem(std::uint64_t maxBytes) {
  return "is larger than " + std::to_string(maxBytes) + " bytes, the largest catalogue file read";
}

// An interrupted call is retried this many times before the file counts as
// unreadable for now.
constexpr int kInterruptedTries = 100;

// A system's message with a small first letter, to stand inside a sentence
// (an abbreviation such as "I/O" or "EOF" is left as it is).
std::string WithSmallFirstLetter(std::string text) {
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' && (text.size() < 2 || !(text[1] >= 'A' && text[1] <= 'Z'))) {
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  }
  return text;
}

// What an error that stopped an open or a read says of the file's future.
enum class FailureKind {
  Locked,       // another process holds it (Windows sharing and lock rules)
  NoLock,       // no lock could be had for it (POSIX)
  InputOutput,  // the device failed: it may answer on a later try
  Busy,         // the system is short of something for now
  Lasting,      // none of those: the file stays unreadable
};

// Fills out for a failure of that kind; TryLater for the kinds that may
// pass, Unreadable for a lasting one. systemWords is the system's own
// description of the error, shown where the kind alone says too little.
FileReadStatus Failure(FailureKind kind, const char* doing, const std::string& systemWords, FileBytes& out) {
  switch (kind) {
    case FailureKind::Locked:
      out.SetProblem("file-locked", "is locked by another process");
      return FileReadStatus::TryLater;
    case FailureKind::NoLock:
      out.SetProblem("file-locked", std::string("could not be ") + doing + " for now (no lock available)");
      return FileReadStatus::TryLater;
    case FailureKind::InputOutput:
      out.SetProblem("io-error", std::string("could not be ") + doing + " (input/output error)");
      return FileReadStatus::TryLater;
    case FailureKind::Busy:
      out.SetProblem("file-busy", std::string("could not be ") + doing + " for now (" + systemWords + ")");
      return FileReadStatus::TryLater;
    case FailureKind::Lasting:
      break;
  }
  out.SetProblem(std::string(doing) == "read" ? "cannot-read" : "cannot-open",
                 std::string("cannot be ") + doing + " (" + systemWords + ")");
  return FileReadStatus::Unreadable;
}

#if defined(_WIN32)

// The system's own words for error, in English where it has them, without the
// final full stop.
std::string SystemWords(DWORD error) {
  wchar_t words[512];
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                                MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), words, 512, nullptr);
  if (length == 0) {
    length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, words,
                            512, nullptr);
  }
  while (length > 0 && (words[length - 1] == L'\r' || words[length - 1] == L'\n' || words[length - 1] == L' ' ||
                        words[length - 1] == L'.')) {
    --length;
  }
  if (length == 0) return "an error that the system does not describe, code " + std::to_string(error);
  return WithSmallFirstLetter(EncodeUtf8(reinterpret_cast<const char16_t*>(words), length));
}

FailureKind KindOf(DWORD error) {
  switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return FailureKind::Locked;
    case ERROR_IO_DEVICE:
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
      return FailureKind::InputOutput;
    case ERROR_NOT_READY:
    case ERROR_BUSY:
    case ERROR_NETWORK_BUSY:
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_SEM_TIMEOUT:
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_NO_SYSTEM_RESOURCES:
      return FailureKind::Busy;
    default:
      return FailureKind::Lasting;
  }
}

// Errors that may pass: the file is there and will most likely be readable
// on a later try. Fills out and returns TryLater for those, Unreadable else.
FileReadStatus Failure(DWORD error, const char* doing, FileBytes& out) {
  return Failure(KindOf(error), doing, SystemWords(error), out);
}

#else

// The system's own words for error, with a small letter first.
std::string SystemWords(int error) { return WithSmallFirstLetter(std::strerror(error)); }

FailureKind KindOf(int error) {
  switch (error) {
    case EIO:
      return FailureKind::InputOutput;
    case ENOLCK:
      return FailureKind::NoLock;
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case EINTR:
    case EBUSY:
    case ETXTBSY:
    case EMFILE:
    case ENFILE:
      return FailureKind::Busy;
    default:
      return FailureKind::Lasting;
  }
}

// Errors that may pass: the file is there and will most likely be readable
// on a later try. Fills out and returns TryLater for those, Unreadable else.
FileReadStatus Failure(int error, const char* doing, FileBytes& out) {
  return Failure(KindOf(error), doing, SystemWords(error), out);
}

#endif

}  // namespace

#if defined(_WIN32)

CatalogueFile::~CatalogueFile() {
  if (handle_ != nullptr) CloseHandle(handle_);
}

FileReadStatus CatalogueFile::Open(const std::string& path, std::uint64_t maxBytes, const SeenFiles& seen,
                                   FileBytes& out) {
  // Past what even the extended-length form takes, the system answers "path
  // not found" (Wine) or a bare error: said in words instead.
  if (IsTooLongForSystem(path)) {
    out.SetProblem("path-too-long", "has a path too long for the system");
    return FileReadStatus::Unreadable;
  }
  const std::wstring wide = std::filesystem::u8path(path).wstring();  // not the ANSI code page
  // Without FILE_FLAG_BACKUP_SEMANTICS a folder cannot be opened: that failure
  // is told apart below. OPEN_EXISTING never creates anything.
  HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (const int injected = InjectedError(FaultPoint::Open, path)) {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    handle = INVALID_HANDLE_VALUE;
    SetLastError(static_cast<DWORD>(injected));
  }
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
      return Failure(error, "opened", out);
    }
    return FileReadStatus::Unreadable;
  }
  handle_ = handle;
  path_ = path;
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
  if (out.claims.size > maxBytes) {
    out.SetProblem("too-large", LimitProblem(maxBytes));
    return FileReadStatus::Unreadable;
  }
  return FileReadStatus::Read;
}

bool CatalogueFile::ClaimsNow(FileClaims& claims) const {
  BY_HANDLE_FILE_INFORMATION info;
  if (handle_ == nullptr || GetFileInformationByHandle(handle_, &info) == 0) return false;
  claims.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  claims.modified = static_cast<std::int64_t>((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                              info.ftLastWriteTime.dwLowDateTime);
  return true;
}

FileReadStatus CatalogueFile::Read(char* into, std::size_t room, std::size_t& got, FileBytes& out) {
  got = 0;
  DWORD read = 0;
  const DWORD ask = room > 0x40000000 ? 0x40000000 : static_cast<DWORD>(room);
  BOOL done = ReadFile(handle_, into, ask, &read, nullptr);
  if (const int injected = InjectedError(FaultPoint::Read, path_)) {
    done = FALSE;
    SetLastError(static_cast<DWORD>(injected));
  }
  if (done == 0) {
    const DWORD error = GetLastError();
    if (error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY) return FileReadStatus::OutOfMemory;
    return Failure(error, "read", out);
  }
  got = read;
  return FileReadStatus::Read;
}

#else

CatalogueFile::~CatalogueFile() {
  if (fd_ >= 0) ::close(fd_);
}

FileReadStatus CatalogueFile::Open(const std::string& path, std::uint64_t maxBytes, const SeenFiles& seen,
                                   FileBytes& out) {
  // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer, and
  // what was opened is then checked on the descriptor, never by name first.
  int fd = -1;
  for (int tries = 0; tries < kInterruptedTries; ++tries) {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0 || errno != EINTR) break;
  }
  if (const int injected = InjectedError(FaultPoint::Open, path)) {
    if (fd >= 0) ::close(fd);
    fd = -1;
    errno = injected;
  }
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
        return FileReadStatus::Unreadable;
      case EACCES:
      case EPERM:
        out.SetProblem("permission-denied", "cannot be opened (permission denied)");
        return FileReadStatus::Unreadable;
      case ELOOP:
        out.SetProblem("link-loop", "cannot be opened (a loop of symbolic links)");
        return FileReadStatus::Unreadable;
      case ENOMEM:
        return FileReadStatus::OutOfMemory;
      default:
        return Failure(error, "opened", out);
    }
  }
  fd_ = fd;
  path_ = path;
  struct stat status;
  if (::fstat(fd, &status) != 0) {
    const int error = errno;
    if (error == ENOMEM) return FileReadStatus::OutOfMemory;
    if (error == EIO) return Failure(error, "examined", out);
    out.SetProblem("cannot-examine", "cannot be examined (" + SystemWords(error) + ")");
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
  if (out.claims.size > maxBytes) {
    out.SetProblem("too-large", LimitProblem(maxBytes));
    return FileReadStatus::Unreadable;
  }
  return FileReadStatus::Read;
}

bool CatalogueFile::ClaimsNow(FileClaims& claims) const {
  struct stat status;
  if (fd_ < 0 || ::fstat(fd_, &status) != 0) return false;
  claims.size = static_cast<std::uint64_t>(status.st_size < 0 ? 0 : status.st_size);
  claims.modified = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  return true;
}

FileReadStatus CatalogueFile::Read(char* into, std::size_t room, std::size_t& got, FileBytes& out) {
  got = 0;
  const std::size_t ask = room > 0x40000000 ? 0x40000000 : room;
  ssize_t read = -1;
  for (int tries = 0; tries < kInterruptedTries; ++tries) {
    read = ::read(fd_, into, ask);
    if (read >= 0 || errno != EINTR) break;
  }
  if (const int injected = InjectedError(FaultPoint::Read, path_)) {
    read = -1;
    errno = injected;
  }
  if (read < 0) {
    const int error = errno;
    if (error == ENOMEM) return FileReadStatus::OutOfMemory;
    return Failure(error, "read", out);
  }
  got = static_cast<std::size_t>(read);
  return FileReadStatus::Read;
}

#endif

namespace {

// The bytes of an open file: one read of the size that the handle reported,
// and more only when the file grew since (up to maxBytes).
FileReadStatus ReadAll(CatalogueFile& file, std::uint64_t reported, std::uint64_t maxBytes, FileBytes& out) {
  std::size_t capacity = static_cast<std::size_t>(reported) + 1;  // one more byte shows growth
  std::unique_ptr<char[]> bytes(new (std::nothrow) char[capacity]);
  if (!bytes) return FileReadStatus::OutOfMemory;
  std::size_t size = 0;
  for (;;) {
    std::size_t got = 0;
    const FileReadStatus status = file.Read(bytes.get() + size, capacity - size, got, out);
    if (status != FileReadStatus::Read) return status;
    if (got == 0) break;
    size += got;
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

}  // namespace

std::vector<std::string> SplitFolderList(std::string_view pathList) {
  std::vector<std::string> folders;
  std::size_t start = 0;
  // "a;;b;" gives "a" and "b". After a final ";" start equals the size, which makes one more round
  // with an empty item, and then start passes the size and the loop ends.
  while (start <= pathList.size()) {
    std::size_t end = pathList.find(';', start);
    if (end == std::string_view::npos) end = pathList.size();
    if (end > start) folders.emplace_back(pathList.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

bool IsPlainFileName(std::string_view fileName) {
  if (fileName.empty()) return false;
  for (char c : fileName) {
    // Both separators are refused on every system, so a name is judged the same way everywhere.
    if (IsSeparator(c) || c == ':' || c == '\0') return false;
  }
  return true;
}

std::uint64_t MaxCatalogueFileBytes() noexcept {
#if defined(ZOR_READER_FAULTS)
  const std::uint64_t set = gMaxFileBytes.load(std::memory_order_relaxed);
  if (set != 0) return set;
#endif
  return ZORRscCatalog::kMaxFileBytes;
}

FileReadStatus ReadWholeFile(const std::string& path, std::uint64_t maxBytes, const SeenFiles& seen,
                             FileBytes& out) {
  out.Reset();
  if (path.find('\0') != std::string::npos) return FileReadStatus::NotFound;  // no such name can exist
  CatalogueFile file;
  const FileReadStatus opened = file.Open(path, maxBytes, seen, out);
  if (opened != FileReadStatus::Read) return opened;
  return ReadAll(file, out.claims.size, maxBytes, out);
}

std::size_t CatalogueWindowBytes() noexcept {
#if defined(ZOR_READER_FAULTS)
  const std::size_t bytes = gWindowBytes.load(std::memory_order_relaxed);
  if (bytes != 0) return bytes;
#endif
  return kCatalogueWindowBytes;
}

#if defined(ZOR_READER_FAULTS)
void SetReaderFault(ReaderFault fault) noexcept { gFault.store(fault, std::memory_order_release); }
void SetCatalogueWindowBytes(std::size_t bytes) noexcept { gWindowBytes.store(bytes, std::memory_order_relaxed); }
void SetMaxCatalogueFileBytes(std::uint64_t bytes) noexcept { gMaxFileBytes.store(bytes, std::memory_order_relaxed); }
#endif

}  // namespace zor
