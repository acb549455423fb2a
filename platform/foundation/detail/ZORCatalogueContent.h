// ZORCatalogueContent: what a catalogue reader holds once its files are read.
// Internal to the foundation.
//
// Files are added one after the other, earliest first: a key keeps the text of
// the first file that defines it. A later file's definition of a known key is
// recorded as an override (when the key came from another file) or reported as
// a duplicate (when the same file defined it before). Each file's diagnostics
// are kept in line then column order, at most kMaxDiagnosticsPerFile of them
// followed by one that counts the rest.
//
// The content keeps every file's bytes, as read, for as long as it lives: keys
// and texts without escapes are views into them, so a file is parsed in one
// pass over its one buffer and nothing of it is copied; only keys and texts
// whose escapes were resolved are stored aside.
//
// Not synchronised: one thread fills it; once filled, const operations may run
// on several threads at once. Records keep their place only until the next
// AddFile; the keys and texts they view stay until the content goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ZORFirstDefinitions.h"
#include "ZORHashTable.h"
#include "ZORTextArena.h"
#include "ZORListValZORString.h"
#include "ZORRscCatalog.h"

namespace zor {

class CatalogueSource;

class CatalogueContent {
 public:
  CatalogueContent() = default;
  CatalogueContent(const CatalogueContent&) = delete;  // its index reads its records
  CatalogueContent& operator=(const CatalogueContent&) = delete;
  static constexpr std::size_t kMaxDiagnosticsPerFile = 1000;

  struct Record {
    const char* keyBytes;   // in a file's bytes or the arena
    const char* textBytes;
    std::uint32_t keySize;
    std::uint32_t textSize;
    std::uint32_t file;      // 0-based position in Files()
    std::uint32_t line;      // where that file defines the key
    std::uint32_t lastFile;  // the latest file that defined the key, to tell duplicates from overrides
    std::uint32_t lastLine;  // where lastFile first defined it

    std::string_view Key() const noexcept { return std::string_view(keyBytes, keySize); }
    std::string_view Text() const noexcept { return std::string_view(textBytes, textSize); }
  };

  // Reads the entries of one file's bytes, which the content keeps; label
  // names the file in origins, overrides and diagnostics.
  void AddFile(const std::string& label, std::unique_ptr<char[]> bytes, std::size_t size);
  // The same for bytes that the caller keeps: they are copied first.
  void AddFileCopy(const std::string& label, const char* bytes, std::size_t size);
  // Reads the entries of one file from source as it is read, through a window
  // of windowBytes (see ParseCatalogueStream), and hands each key's first
  // definition in keys (this file's or an earlier one's) to visitor at once,
  // in file order. Keeps no record and no override: only the file's label
  // and diagnostics (duplicates within the file among them), as AddFile
  // would. With keys null, every definition goes to visitor, in file order,
  // and duplicates are not reported (the visitor keeps first definitions
  // itself). With places, each entry handed on is preceded by the visitor's
  // Place call, with this file's position in Files() and the entry's line.
  // The visitor's exceptions, and the source's, go through.
  void ReadFileAsRead(const std::string& label, CatalogueSource& source, std::size_t windowBytes,
                      FirstDefinitions* keys, ZORRscEntryVisitor& visitor, bool places = false);
  void ReadFileAsRead(const std::string& label, CatalogueSource& source, std::size_t windowBytes,
                      FirstDefinitions& keys, ZORRscEntryVisitor& visitor) {
    ReadFileAsRead(label, source, windowBytes, &keys, visitor);
  }
  // A problem with a file as a whole (line and column 0); the file is not read.
  void AddFileProblem(const std::string& label, ZORRscSeverity severity, const char* code, std::string message);

  const Record* Find(std::string_view key) const;

  // Hands every record, in order, to take(record), and frees what held the
  // records as it goes: the index at once (no lookup follows), then each
  // file's bytes and the record storage behind the record being handed on.
  // Afterwards the content holds no record, as after a load that found
  // nothing, and keeps its files, overrides and diagnostics; also when take
  // throws (the exception is let through). Returns the number handed on.
  template <class Take>
  std::size_t TakeRecords(const Take& take);
  const std::vector<Record>& Records() const noexcept { return records_; }
  const ZORListValZORString& Files() const noexcept { return files_; }
  const std::vector<ZORRscOverride>& Overrides() const noexcept { return overrides_; }
  const std::vector<ZORRscDiagnostic>& Diagnostics() const noexcept { return diagnostics_; }

 private:
  class FileSink;
  class StreamSink;
  void ReserveFor(const char* bytes, std::size_t size);
  // Gives back to the system the whole pages of memory in [begin, end), which
  // nothing reads again (their content is lost); where the system cannot,
  // does nothing.
  static void ReleasePages(const void* begin, const void* end) noexcept;
  void DropRecords() noexcept;

  std::vector<std::unique_ptr<char[]>> fileBytes_;  // every file's bytes, as read
  std::vector<std::size_t> fileSizes_;
  TextArena texts_;              // keys and texts whose escapes were resolved
  std::vector<Record> records_;  // in order of first appearance
  // A slot of the index: the key's hash in the high 32 bits, the record's
  // position + 1 in the low ones (0 is a free slot), so that a probe reads a
  // key only when the hashes agree.
  static std::uint64_t RecordSlot(std::uint32_t hash, std::size_t position) noexcept {
    return (std::uint64_t{hash} << 32) | static_cast<std::uint32_t>(position + 1);
  }
  struct KeyOfRecord {
    const std::vector<Record>* records;
    std::string_view operator()(std::uint64_t slot) const noexcept {
      return (*records)[static_cast<std::uint32_t>(slot) - 1].Key();
    }
    std::uint32_t HashOf(std::uint64_t slot) const noexcept { return static_cast<std::uint32_t>(slot >> 32); }
  };
  ZOROpenTable<std::uint64_t, KeyOfRecord> index_{KeyOfRecord{&records_}};
  ZORListValZORString files_;
  std::vector<ZORRscOverride> overrides_;
  std::vector<ZORRscDiagnostic> diagnostics_;
};

template <class Take>
std::size_t CatalogueContent::TakeRecords(const Take& take) {
  // Bytes behind the last release before the next: a 64th of the files, so
  // that a small catalogue gives its bytes back as early as a large one, in
  // at most about 64 system calls, and at least 64 KiB.
  std::size_t fileTotal = 0;
  for (const std::size_t size : fileSizes_) fileTotal += size;
  const std::size_t step = fileTotal / 64 > (std::size_t{64} << 10) ? fileTotal / 64 : (std::size_t{64} << 10);
  index_.Clear();
  std::size_t handed = 0;
  try {
    std::uint32_t file = 0;
    const char* released = nullptr;  // the file bytes before this are given back
    const Record* recordsReleased = records_.data();
    for (const Record& record : records_) {
      if (record.file != file) {
        // Records come in file order: the earlier files' bytes are done with.
        for (; file < record.file; ++file) fileBytes_[file].reset();
        released = nullptr;
      }
      // Only a key inside the file's own bytes tells how far they are done
      // with; one whose escapes were resolved lives elsewhere.
      const char* const bytes = fileBytes_[file].get();
      const bool inFile = bytes != nullptr && std::less_equal<const char*>()(bytes, record.keyBytes) &&
                          std::less<const char*>()(record.keyBytes, bytes + fileSizes_[file]);
      if (inFile && released == nullptr) released = bytes;
      if (inFile && record.keyBytes >= released + step) {
        ReleasePages(released, record.keyBytes);
        released = record.keyBytes;
        ReleasePages(recordsReleased, &record);
        recordsReleased = &record;
      }
      take(record);
      ++handed;
    }
  } catch (...) {
    DropRecords();
    throw;
  }
  DropRecords();
  return handed;
}

}  // namespace zor
