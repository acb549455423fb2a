// File access for the catalogue readers: folder texts, whole-file reads.
// Internal to the foundation.
//
// Folder and file texts are 8-bit UTF-8. On systems whose separator is "/",
// every "\" in a folder text is read as "/"; on Windows both separators are
// native already. Every function is pure or touches only the file it names,
// and may run on any thread; SetMaxCatalogueFileBytes changes a process-wide
// value and is meant for tests, before any reader runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ZORNativePath.h"

namespace zor {

// The folders of a ";"-separated path list, in order; empty items are skipped.
std::vector<std::string> SplitFolderList(std::string_view pathList);

// True when fileName can only name a file inside the folder it is joined to:
// not empty, and free of separators, drive colons and NUL bytes.
bool IsPlainFileName(std::string_view fileName);

// The largest catalogue file that a reader reads (ZORRscCatalog::kMaxFileBytes
// unless the reader's test build lowered it).
std::uint64_t MaxCatalogueFileBytes() noexcept;

// The window that a catalogue file is parsed through as it is read
// (kCatalogueWindowBytes unless the reader's test build changed it).
std::size_t CatalogueWindowBytes() noexcept;

// What the system knows a file by, taken from an open handle: device and inode
// on POSIX systems; on Windows the volume serial number and the 128-bit file id
// where the volume gives one (ReFS needs all 128 bits), else the 64-bit file
// index. Two paths that reach one file give the same identity; two different
// files may too, where volumes repeat a serial number (cloned disks; Wine
// gives 0 to every mount that is not a drive), so an identity is only a claim
// that FileClaims backs.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t indexHigh = 0;  // the upper half of a 128-bit file id, else 0
  std::uint64_t index = 0;
  friend bool operator==(const FileIdentity& a, const FileIdentity& b) noexcept {
    return a.volume == b.volume && a.indexHigh == b.indexHigh && a.index == b.index;
  }
};
struct FileIdentityHash {
  std::size_t operator()(const FileIdentity& id) const noexcept {
    const std::uint64_t h = (id.volume * 0x9e3779b97f4a7c15ULL) ^ (id.index + 0x632be59bd9b4e019ULL + (id.volume << 6)) ^
                            (id.indexHigh * 0xc2b2ae3d27d4eb4fULL);
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

// What the open handle says of the file beside its identity: one file reached
// twice says the same both times.
struct FileClaims {
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // last write, in the system's own unit
};

// A file read earlier in a load, by identity: what it claimed, and the path it
// was read by, to name it when the same file comes again.
struct SeenFile {
  FileClaims claims;
  std::string path;
};
using SeenFiles = std::unordered_multimap<FileIdentity, SeenFile, FileIdentityHash>;

// True when a file of identity and claims is one that seen holds, read
// earlier: the same identity and the same size and last write time. Two
// different files that share an identity (a repeated volume serial) are told
// apart by their size or time; the earlier one is then found in *earlier.
inline bool AlreadySeen(const SeenFiles& seen, const FileIdentity& identity, const FileClaims& claims,
                        const SeenFile** earlier) noexcept {
  const auto range = seen.equal_range(identity);
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second.claims.size == claims.size && it->second.claims.modified == claims.modified) {
      if (earlier != nullptr) *earlier = &it->second;
      return true;
    }
  }
  return false;
}

enum class FileReadStatus { Read, NotFound, Unreadable, AlreadyRead, OutOfMemory, TryLater };

struct FileBytes {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
  FileIdentity identity;
  FileClaims claims;
  std::string earlier;  // when AlreadyRead, the path it was read by
  std::string problem;  // why the file was left out, when Unreadable
  const char* code = "";  // the diagnostic code of that reason

  void SetProblem(const char* problemCode, std::string text) {
    code = problemCode;
    problem = std::move(text);
  }
  void Reset() {
    bytes.reset();
    size = 0;
    identity = FileIdentity();
    claims = FileClaims();
    earlier.clear();
    problem.clear();
    code = "";
  }
};

// One catalogue file, opened without blocking and checked on its handle,
// closed when the object goes. Statuses as for ReadWholeFile; TryLater, with
// the reason in words in the report's problem, for a failure that may pass:
// the file is locked by another process or busy, an input/output error, an
// interrupted call that kept failing, no file handles left. The reason is
// always said in words, never as a bare error number.
class CatalogueFile {
 public:
  CatalogueFile() = default;
  CatalogueFile(const CatalogueFile&) = delete;
  CatalogueFile& operator=(const CatalogueFile&) = delete;
  ~CatalogueFile();

  // Opens path and fills report's identity and claims; Read when the file
  // may be read (a regular file of at most maxBytes that seen does not hold).
  FileReadStatus Open(const std::string& path, std::uint64_t maxBytes, const SeenFiles& seen, FileBytes& report);
  // Reads up to room bytes into into: got is 0 at the end of the file.
  FileReadStatus Read(char* into, std::size_t room, std::size_t& got, FileBytes& report);
  // What the open handle says of the file now (its size and last write
  // time); false when it cannot tell.
  bool ClaimsNow(FileClaims& claims) const;

 private:
#if defined(_WIN32)
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
  std::string path_;
};

// Reads the whole file at path, checking it on the handle it opened: the open
// never blocks (a FIFO or a device put in a catalogue's place is opened
// without waiting for a writer), and only a regular file of at most maxBytes
// is read, in one go into one buffer. Statuses:
// - NotFound: nothing at path (a missing folder on the way included);
// - Unreadable, with the reason in problem: a folder, another kind of file, a
//   symbolic link to nothing, a path too long for the system, a file that
//   cannot be opened or read, or one larger than maxBytes;
// - AlreadyRead: seen holds the file (the same identity, size and time: the
//   same file reached by another path), earlier names the path it was read
//   by; nothing is read;
// - OutOfMemory: the buffer could not be had;
// - TryLater, with the reason in problem: see CatalogueFile;
// - Read: out holds the bytes, the identity and the claims, which the caller
//   adds to seen.
FileReadStatus ReadWholeFile(const std::string& path, std::uint64_t maxBytes, const SeenFiles& seen,
                             FileBytes& out);

#if defined(ZOR_READER_FAULTS)
// A seam of the reader's test build only (the shipped foundation has none):
// where the reader opens or reads a file, fault(point, path) may answer an
// error number (errno, or a Windows error code) that then stands in for what
// the system answered; 0 lets the system's answer stand.
enum class FaultPoint { Open, Read };
using ReaderFault = int (*)(FaultPoint point, const std::string& path);
void SetReaderFault(ReaderFault fault) noexcept;
// The window of CatalogueWindowBytes; 0 restores the default.
void SetCatalogueWindowBytes(std::size_t bytes) noexcept;
// The limit of MaxCatalogueFileBytes; 0 restores the default.
void SetMaxCatalogueFileBytes(std::uint64_t bytes) noexcept;
#else
enum class FaultPoint { Open, Read };
#endif

}  // namespace zor
