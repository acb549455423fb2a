#include "ZORCatalogueContent.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "ZORCatalogueParser.h"
#include "ZORWordScan.h"

#if defined(__unix__) || defined(__APPLE__)
#  include <sys/mman.h>
#  include <unistd.h>
#endif

namespace zor {

namespace {

// One file's diagnostics, kept aside while the file is read and handed to the
// content's list in line then column order, at most kMaxDiagnosticsPerFile of
// them and then one that counts the rest.
class FileFindings {
 public:
  explicit FileFindings(const ZORString& label) : label_(label) {}

  const ZORString& Label() const noexcept { return label_; }

  void Report(int line, int column, ZORRscSeverity severity, const char* code, std::string message) {
    if (found_.size() >= CatalogueContent::kMaxDiagnosticsPerFile) {
      ++dropped_;
      return;
    }
    found_.push_back(ZORRscDiagnostic{label_, line, column, severity, ZORString(std::move(message)), ZORString(code)});
  }

  void MoveTo(std::vector<ZORRscDiagnostic>& all) {
    std::stable_sort(found_.begin(), found_.end(), [](const ZORRscDiagnostic& a, const ZORRscDiagnostic& b) {
      return a.Line != b.Line ? a.Line < b.Line : a.Column < b.Column;
    });
    all.insert(all.end(), std::make_move_iterator(found_.begin()), std::make_move_iterator(found_.end()));
    if (dropped_ > 0) {
      const int lastLine = found_.empty() ? 0 : found_.back().Line;
      all.push_back(ZORRscDiagnostic{label_, lastLine, 0, ZORRscSeverity::Warning,
                                     ZORString(std::to_string(dropped_) + " more diagnostics of this file left out"),
                                     ZORString("diagnostics-left-out")});
    }
  }

 private:
  ZORString label_;
  std::vector<ZORRscDiagnostic> found_;
  std::size_t dropped_ = 0;
};

std::string DuplicateMessage(std::string_view key, std::uint32_t firstLine) {
  return "duplicate key \"" + std::string(key) + "\": the first definition, at line " + std::to_string(firstLine) +
         ", stands";
}

}  // namespace

// The sink of a file read piece by piece: each first definition of a key goes
// to the visitor a few entries after it was read (see Entry); nothing of an
// entry is kept beyond that but its key.
class CatalogueContent::StreamSink final : public CatalogueSink {
 public:
  // keys null: every definition goes to visitor, which keeps the first
  // itself.
  // places: each entry handed on is preceded by visitor's Place call.
  StreamSink(std::uint32_t file, const ZORString& label, FirstDefinitions* keys, ZORRscEntryVisitor& visitor,
             const CatalogueSource& source, std::size_t windowBytes, bool places)
      : file_(file),
        findings_(label),
        keys_(keys),
        visitor_(visitor),
        source_(source),
        windowBytes_(windowBytes),
        places_(places) {}

  // An entry waits in a short queue: when it arrives, what filing its key
  // will read is asked for (its home slot in the first-definition set, or,
  // for a visitor that keeps first definitions itself, whatever the visitor
  // hints when told of it), and it is filed kAhead entries later. The reads
  // of several keys, each likely a cache miss once a table outgrows the
  // cache, then overlap instead of following one another. The entries still
  // go to the set and the visitor one at a time in file order. The queue
  // holds copies (the parser's views do not outlive the call), reused from
  // one entry to the next; an entry longer than kQueuedBytes goes through at
  // once, after those waiting. Pays: of the whole process that loads a
  // 1,000,000-entry user type catalogue, filing each key at once took 27 %
  // (perf), almost all of it waiting for the home slot; with the queue,
  // filing takes 11 % of a process a fifth shorter.
  void Entry(std::string_view key, std::string_view text, int line, int column) override {
    if (!reserved_ && ++entries_ >= kSample && source_.BytesGiven() >= kSampleWindows * windowBytes_) {
      ReserveForTheRest();
    }
    const std::uint32_t hash = keys_ != nullptr ? ZORHashBytes(key) : 0;
    if (key.size() + text.size() > kQueuedBytes) {
      Drain();
      File(key, hash, text, line, column);
      return;
    }
    if (keys_ != nullptr) {
      wordscan::Prefetch(keys_->HomeOf(hash));
    } else {
      visitor_.Upcoming(key.data(), key.size());
    }
    if (waiting_ == kAhead) FileOldest();
    Waiting& next = queue_[(first_ + waiting_) % kAhead];
    if (!key.empty()) std::memcpy(next.bytes, key.data(), key.size());
    if (!text.empty()) std::memcpy(next.bytes + key.size(), text.data(), text.size());
    next.keySize = static_cast<std::uint32_t>(key.size());
    next.textSize = static_cast<std::uint32_t>(text.size());
    next.hash = hash;
    next.line = line;
    next.column = column;
    ++waiting_;
  }

  // The entries waiting are filed first, so that their duplicate-key
  // findings come in the order the parser met them: findings at one place
  // keep that order, and the cap on a file's findings drops the same ones
  // as a load of the whole file does.
  void Diagnostic(int line, int column, ZORRscSeverity severity, const char* code, std::string message) override {
    Drain();
    findings_.Report(line, column, severity, code, std::move(message));
  }

  // Files the entries still waiting, then hands the file's diagnostics on.
  void Finish(std::vector<ZORRscDiagnostic>& all) {
    Drain();
    findings_.MoveTo(all);
  }

 private:
  static constexpr std::size_t kAhead = 8;
  static constexpr std::size_t kQueuedBytes = 1024;
  // A copy in bytes of its own, not in two strings: the two assignments
  // were 3.9 % of the instructions of a whole load (100,000 entries,
  // callgrind: 297.3 M against 285.8 M).
  struct Waiting {
    char bytes[kQueuedBytes];  // the key, then the text
    std::uint32_t keySize = 0;
    std::uint32_t textSize = 0;
    std::uint32_t hash = 0;
    int line = 0;
    int column = 0;
  };

  void FileOldest() {
    const Waiting& oldest = queue_[first_];
    File(std::string_view(oldest.bytes, oldest.keySize), oldest.hash,
         std::string_view(oldest.bytes + oldest.keySize, oldest.textSize), oldest.line, oldest.column);
    first_ = (first_ + 1) % kAhead;
    --waiting_;
  }
  void Drain() {
    while (waiting_ > 0) FileOldest();
  }

  // The key's first definition goes to the visitor; a later one in the same
  // file is a duplicate; one in a later file is shadowed. Without a set,
  // every definition goes to the visitor.
  void File(std::string_view key, std::uint32_t hash, std::string_view text, int line, int column) {
    if (keys_ == nullptr) {
      HandOn(key, text, line);
      return;
    }
    const auto lineNumber = static_cast<std::uint32_t>(line);
    bool added = false;
    FirstDefinitions::Known* const known = keys_->Define(key, hash, file_, lineNumber, added);
    if (added) {
      assert(known->lastFile == file_ && known->Key() == key);
      HandOn(key, text, line);
      return;
    }
    // Files come in order: a key known already was defined in this file or
    // an earlier one, and its first definition was handed on then.
    assert(known->lastFile <= file_);
    if (known->lastFile == file_) {
      findings_.Report(line, column, ZORRscSeverity::Error, "duplicate-key", DuplicateMessage(key, known->lastLine));
      return;
    }
    known->lastFile = file_;
    known->lastLine = lineNumber;
  }

  void HandOn(std::string_view key, std::string_view text, int line) {
    if (places_) {
      const std::string& label = findings_.Label().Bytes();
      visitor_.Place(file_, label.data(), label.size(), line);
    }
    visitor_.Entry(key.data(), key.size(), text.data(), text.size());
  }

  // Once the first kSample entries and kSampleWindows windows of a file are
  // read, the bytes they took tell how many more the rest of the file likely
  // holds: room for them is made at once, instead of growing the index step
  // by step (or the visitor's, when it keeps first definitions itself).
  // Pays: a process that only reads 200,000 entries (15 MB) through
  // ReadEntries takes 31.4 ms against 37.3 ms without it (hyperfine, one
  // core, 15 runs). The guess is asked for at the first entry after a window
  // was read, so the parse is then about a window behind the bytes given;
  // the room made adds a sixteenth. The guess must not err far either way: a
  // table made much larger than its entries is built again at the end (a
  // million late types: 5.3 MB more at the peak and 15 ms, when the guess
  // took the bytes given for the bytes parsed), and one made too small
  // doubles.
  static constexpr std::size_t kSample = 8192;
  static constexpr std::size_t kSampleWindows = 16;
  void ReserveForTheRest() noexcept {
    reserved_ = true;
    const std::uint64_t size = source_.ClaimedSize();
    const std::uint64_t given = source_.BytesGiven();
    if (size <= given || given <= windowBytes_) return;
    const std::uint64_t parsed = given - windowBytes_;
    const std::uint64_t rest =
        (size - parsed) / parsed * entries_ + (size - parsed) % parsed * entries_ / parsed;
    if (keys_ == nullptr) {
      if (rest + rest / 16 < SIZE_MAX / 2) visitor_.ExpectEntries(static_cast<std::size_t>(rest + rest / 16));
      return;
    }
    const std::uint64_t likely = keys_->Size() + rest + rest / 16;
    if (likely < SIZE_MAX / 2) keys_->Reserve(static_cast<std::size_t>(likely));
  }

  std::uint32_t file_;
  FileFindings findings_;
  FirstDefinitions* keys_;
  ZORRscEntryVisitor& visitor_;
  const CatalogueSource& source_;
  std::uint64_t windowBytes_;
  bool places_;
  bool reserved_ = false;
  std::size_t entries_ = 0;
  Waiting queue_[kAhead];
  std::size_t first_ = 0;    // the oldest entry waiting
  std::size_t waiting_ = 0;
};

class CatalogueContent::FileSink final : public CatalogueSink {
 public:
  FileSink(CatalogueContent& content, std::uint32_t file, const ZORString& label, const char* bytes,
           std::size_t size)
      : content_(content), file_(file), findings_(label), begin_(bytes), end_(bytes + size) {}

  // Each entry is filed at once: a queue that read each key's home slot
  // some entries ahead paid nothing here (bench_reader, LoadRscCatalog of
  // 100,000 entries: 16.1 ms with it, 15.8 to 16.2 ms without).
  void Entry(std::string_view key, std::string_view text, int line, int column) override {
    // The parser's scratch (a key or text with escapes) does not outlive the call.
    const std::string_view keptKey = Keep(key);
    const std::string_view keptText = Keep(text);
    const std::uint32_t hash = ZORHashBytes(keptKey);
    File(Pending{keptKey, keptText, hash, line, column});
  }

  void Diagnostic(int line, int column, ZORRscSeverity severity, const char* code, std::string message) override {
    Report(line, column, severity, code, std::move(message));
  }

  // Hands the file's diagnostics to the content in position order.
  void Finish() { findings_.MoveTo(content_.diagnostics_); }

 private:
  struct Pending {
    std::string_view key;  // in the file's bytes or the arena
    std::string_view text;
    std::uint32_t hash;
    int line;
    int column;
  };

  void File(const Pending& entry) {
    const auto lineNumber = static_cast<std::uint32_t>(entry.line);
    std::vector<Record>& records = content_.records_;
    if (records.size() >= UINT32_MAX - 1) throw std::length_error("ZORCatalogueContent: too many keys");
    bool added = false;
    // The record is made only for a new key; the table is grown first, so
    // that the key is either fully there or not at all.
    const std::uint64_t slot = content_.index_.FindOrAdd(
        entry.key, entry.hash,
        [&](std::uint32_t hash) {
          records.push_back(Record{entry.key.data(), entry.text.data(), static_cast<std::uint32_t>(entry.key.size()),
                                   static_cast<std::uint32_t>(entry.text.size()), file_, lineNumber, file_,
                                   lineNumber});
          return RecordSlot(hash, records.size() - 1);
        },
        added);
    if (added) return;
    Record& record = records[static_cast<std::uint32_t>(slot) - 1];
    // Files come in order, and the record keeps its first definition.
    assert(record.file <= record.lastFile && record.lastFile <= file_);
    if (record.lastFile == file_) {
      Report(entry.line, entry.column, ZORRscSeverity::Error, "duplicate-key",
             DuplicateMessage(entry.key, record.lastLine));
      return;
    }
    content_.overrides_.push_back(ZORRscOverride{ZORString(std::string(entry.key)), findings_.Label(), entry.line,
                                                 content_.files_[static_cast<int>(record.file) + 1],
                                                 static_cast<int>(record.line)});
    record.lastFile = file_;
    record.lastLine = lineNumber;
  }

  void Report(int line, int column, ZORRscSeverity severity, const char* code, std::string message) {
    findings_.Report(line, column, severity, code, std::move(message));
  }

  // A view into the file's bytes stays valid as it is; one into the parser's
  // scratch (an escape was resolved) is stored aside.
  std::string_view Keep(std::string_view piece) {
    if (piece.empty() || (piece.data() >= begin_ && piece.data() + piece.size() <= end_)) return piece;
    return content_.texts_.Store(piece);
  }

  CatalogueContent& content_;
  std::uint32_t file_;
  FileFindings findings_;
  const char* begin_;
  const char* end_;
};

void CatalogueContent::AddFile(const std::string& label, std::unique_ptr<char[]> bytes, std::size_t size) {
  if (files_.Size() >= INT32_MAX) throw std::length_error("ZORCatalogueContent: too many files");
  if (size > UINT32_MAX) throw std::length_error("ZORCatalogueContent: a file too large");
  const auto file = static_cast<std::uint32_t>(files_.Size());
  fileSizes_.reserve(fileSizes_.size() + 1);
  fileBytes_.push_back(std::move(bytes));
  fileSizes_.push_back(size);
  files_.Append(ZORString(label));
  const char* const begin = fileBytes_.back().get();
  ReserveFor(begin, size);
  FileSink sink(*this, file, files_[files_.Size()], begin, size);
  ParseCatalogue(begin, size, sink);
  sink.Finish();
}

void CatalogueContent::ReadFileAsRead(const std::string& label, CatalogueSource& source, std::size_t windowBytes,
                                      FirstDefinitions* keys, ZORRscEntryVisitor& visitor, bool places) {
  if (files_.Size() >= INT32_MAX) throw std::length_error("ZORCatalogueContent: too many files");
  const auto file = static_cast<std::uint32_t>(files_.Size());
  files_.Append(ZORString(label));
  StreamSink sink(file, files_[files_.Size()], keys, visitor, source, windowBytes, places);
  ParseCatalogueStream(source, windowBytes, sink);
  sink.Finish(diagnostics_);
}

void CatalogueContent::AddFileCopy(const std::string& label, const char* bytes, std::size_t size) {
  std::unique_ptr<char[]> copy(new char[size > 0 ? size : 1]);
  if (size > 0) std::memcpy(copy.get(), bytes, size);
  AddFile(label, std::move(copy), size);
}

// Room for the entries that the file is likely to hold, taken in one step
// rather than by repeated growth: about one per line, and no more than its
// size allows. A reservation that fails only costs the growth it would save.
void CatalogueContent::ReserveFor(const char* bytes, std::size_t size) {
  if (bytes == nullptr || size == 0) return;
  std::size_t lines = 1;
  const char* const end = bytes + size;
  const char* p = bytes;
  while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) != nullptr) {
    ++lines;
    ++p;
  }
  const std::size_t likely = records_.size() + std::min(lines, size / 6 + 1);
  try {
    // At least doubling: a load of many small files reserves once per file,
    // and room made just for the next file would move every record read so
    // far each time (10,000 one-entry files took 74 % of a check).
    if (likely > records_.capacity()) records_.reserve(std::max(likely, 2 * records_.capacity()));
    index_.Reserve(likely);
  } catch (const std::exception&) {
  }
}

void CatalogueContent::ReleasePages(const void* begin, const void* end) noexcept {
#if defined(__unix__) || defined(__APPLE__)
  const long page = sysconf(_SC_PAGESIZE);
  if (page <= 0) return;
  const auto size = static_cast<std::uintptr_t>(page);
  const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(begin) + size - 1) / size * size;
  const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(end) / size * size;
  if (to <= from) return;
  // The pages lie inside one live allocation that nobody reads again before
  // it is freed; the system takes them back at once.
  madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
#else
  (void)begin;
  (void)end;
#endif
}

void CatalogueContent::DropRecords() noexcept {
  std::vector<Record>().swap(records_);
  index_.Clear();
  std::vector<std::unique_ptr<char[]>>().swap(fileBytes_);
  std::vector<std::size_t>().swap(fileSizes_);
  texts_.Release();
}

void CatalogueContent::AddFileProblem(const std::string& label, ZORRscSeverity severity, const char* code,
                                      std::string message) {
  diagnostics_.push_back(
      ZORRscDiagnostic{ZORString(label), 0, 0, severity, ZORString(std::move(message)), ZORString(code)});
}

const CatalogueContent::Record* CatalogueContent::Find(std::string_view key) const {
  const std::uint64_t slot = index_.Find(key);
  return slot == 0 ? nullptr : &records_[static_cast<std::uint32_t>(slot) - 1];
}

}  // namespace zor
