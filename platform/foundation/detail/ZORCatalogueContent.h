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
// Not synchronised: one thread fills it; once filled, const operations may run
// on several threads at once. Records keep their place only until the next
// AddFile; the keys and texts they view stay until the content goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ZORKeyIndex.h"
#include "ZORTextArena.h"
#include "ZORListValZORString.h"
#include "ZORRscCatalog.h"

namespace zor {

class CatalogueContent {
 public:
  static constexpr std::size_t kMaxDiagnosticsPerFile = 1000;

  struct Record {
    std::string_view key;   // stored in the content's arena
    std::string_view text;
    std::uint32_t file;      // 0-based position in Files()
    std::uint32_t line;      // where that file defines the key
    std::uint32_t lastFile;  // the latest file that defined the key, to tell duplicates from overrides
    std::uint32_t lastLine;  // where lastFile first defined it
  };

  // Reads the entries of one file's bytes; label names the file in origins,
  // overrides and diagnostics.
  void AddFile(const std::string& label, const char* bytes, std::size_t size);
  // A problem with a file as a whole (line and column 0); the file is not read.
  void AddFileProblem(const std::string& label, ZORRscSeverity severity, std::string message);

  const Record* Find(std::string_view key) const;
  const std::vector<Record>& Records() const noexcept { return records_; }
  const ZORListValZORString& Files() const noexcept { return files_; }
  const std::vector<ZORRscOverride>& Overrides() const noexcept { return overrides_; }
  const std::vector<ZORRscDiagnostic>& Diagnostics() const noexcept { return diagnostics_; }

 private:
  class FileSink;
  void ReserveFor(const char* bytes, std::size_t size);

  TextArena texts_;              // the bytes of every key and text
  std::vector<Record> records_;  // in order of first appearance
  KeyIndex index_;
  ZORListValZORString files_;
  std::vector<ZORRscOverride> overrides_;
  std::vector<ZORRscDiagnostic> diagnostics_;
};

}  // namespace zor
