#include "ZORRscCatalog.h"

#include <exception>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "detail/ZORCatalogueContent.h"
#include "detail/ZORCatalogueFiles.h"
#include "detail/ZORCatalogueParser.h"
#include "detail/ZORFirstDefinitions.h"

struct ZORRscCatalog::Content {
  zor::CatalogueContent catalogue;
};

namespace {

const std::vector<ZORRscDiagnostic> kNoDiagnostics;
const std::vector<ZORRscOverride> kNoOverrides;
const ZORListValZORString kNoFiles;

// A file that could not be read for a reason that may pass: the load keeps
// nothing but this, so that the caller tries again later.
struct TransientProblem {
  std::string path;
  const char* code = "";
  std::string message;
};

// What a file that was not read (any status but Read) adds to the load: a
// finding, nothing for a file that is not there, or the problem that makes
// the load one to try again later (false: the load stops there). Running out
// of memory is thrown.
bool NoteUnread(zor::FileReadStatus status, const std::string& path, const zor::FileBytes& report,
                zor::CatalogueContent& content, TransientProblem& transient) {
  switch (status) {
    case zor::FileReadStatus::NotFound:
    case zor::FileReadStatus::Read:
      break;
    case zor::FileReadStatus::AlreadyRead:
      content.AddFileProblem(path, ZORRscSeverity::Warning, "same-file",
                             "this file is the same file as " + report.earlier + ", already read: it is read once");
      break;
    case zor::FileReadStatus::Unreadable:
      content.AddFileProblem(path, ZORRscSeverity::Error, report.code, "the file " + report.problem + ": it is left out");
      break;
    case zor::FileReadStatus::TryLater:
      transient =
          TransientProblem{path, report.code, "the file " + report.problem + ": the load is to be tried again later"};
      return false;
    case zor::FileReadStatus::OutOfMemory:
      throw std::bad_alloc();
  }
  return true;
}

// Reads fileName from each folder into content, earliest folder first. False
// when a file could not be read for now (then transient says which and why,
// and the folders after it are not read).
bool ReadFolders(zor::CatalogueContent& content, const std::string& fileName, const std::vector<std::string>& folders,
                 TransientProblem& transient) {
  zor::SeenFiles read;  // the files read so far, to read a file reached twice only once
  const std::uint64_t maxBytes = zor::MaxCatalogueFileBytes();
  zor::FileBytes file;
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    const std::string path = zor::FileInFolder(zor::NativeFolder(folder), fileName);
    const zor::FileReadStatus status = zor::ReadWholeFile(path, maxBytes, read, file);
    if (status != zor::FileReadStatus::Read) {
      if (!NoteUnread(status, path, file, content, transient)) return false;
      continue;
    }
    read.emplace(file.identity, zor::SeenFile{file.claims, path});
    content.AddFile(path, std::move(file.bytes), file.size);
  }
  return true;
}

// A catalogue file read as it is parsed. A failure while reading, or more
// bytes than the limit (the file grew), ends what the parser sees as if the
// file ended there; status then says why.
class FileSource final : public zor::CatalogueSource {
 public:
  FileSource(zor::CatalogueFile& file, zor::FileBytes& report, std::uint64_t maxBytes)
      : file_(file), report_(report), maxBytes_(maxBytes) {}

  std::size_t Read(char* into, std::size_t room) override {
    if (status_ != zor::FileReadStatus::Read) return 0;
    std::size_t got = 0;
    status_ = file_.Read(into, room, got, report_);
    if (status_ != zor::FileReadStatus::Read) return 0;
    total_ += got;
    if (total_ > maxBytes_) {
      status_ = zor::FileReadStatus::TryLater;
      report_.SetProblem("changed-while-read", "grew past " + std::to_string(maxBytes_) + " bytes while it was read");
      return 0;
    }
    return got;
  }

  std::uint64_t ClaimedSize() const noexcept override { return report_.claims.size; }
  std::uint64_t BytesGiven() const noexcept override { return total_; }

  zor::FileReadStatus Status() const noexcept { return status_; }
  std::uint64_t Total() const noexcept { return total_; }

 private:
  zor::CatalogueFile& file_;
  zor::FileBytes& report_;
  std::uint64_t maxBytes_;
  std::uint64_t total_ = 0;
  zor::FileReadStatus status_ = zor::FileReadStatus::Read;
};

// Reads fileName from each folder as ReadFolders does, but parses each file
// as it is read and hands every first definition to visitor at once (every
// definition, and no set of keys is kept, when the visitor keeps first
// definitions itself). A file
// that fails, or changes, once its entries have begun to go out cannot be
// left out any more: the load is then to be tried again (false, with
// transient saying why).
bool StreamFolders(zor::CatalogueContent& content, const std::string& fileName,
                   const std::vector<std::string>& folders, ZORRscEntryVisitor& visitor,
                   TransientProblem& transient) {
  zor::SeenFiles read;
  const bool everyDefinition = visitor.KeepsFirstDefinitions();
  const bool places = visitor.WantsPlaces();
  zor::FirstDefinitions keys;
  const std::uint64_t maxBytes = zor::MaxCatalogueFileBytes();
  const std::size_t windowBytes = zor::CatalogueWindowBytes();
  zor::FileBytes report;
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    const std::string path = zor::FileInFolder(zor::NativeFolder(folder), fileName);
    report.Reset();
    zor::CatalogueFile file;
    const zor::FileReadStatus opened =
        path.find('\0') != std::string::npos ? zor::FileReadStatus::NotFound : file.Open(path, maxBytes, read, report);
    if (opened != zor::FileReadStatus::Read) {
      if (!NoteUnread(opened, path, report, content, transient)) return false;
      continue;
    }
    read.emplace(report.identity, zor::SeenFile{report.claims, path});
    FileSource source(file, report, maxBytes);
    content.ReadFileAsRead(path, source, windowBytes, everyDefinition ? nullptr : &keys, visitor, places);
    if (source.Status() == zor::FileReadStatus::OutOfMemory) throw std::bad_alloc();
    zor::FileClaims now;
    if (source.Status() == zor::FileReadStatus::Read &&
        (source.Total() != report.claims.size || !file.ClaimsNow(now) || now.size != report.claims.size ||
         now.modified != report.claims.modified)) {
      report.SetProblem("changed-while-read", "changed while it was read");
    } else if (source.Status() == zor::FileReadStatus::Read) {
      continue;
    }
    transient = TransientProblem{path, report.code,
                                 "the file " + report.problem + ": the load is to be tried again later"};
    return false;
  }
  return true;
}

// Lets the visitor's own exception through a load, which stops on any other.
class GuardedVisitor final : public ZORRscEntryVisitor {
 public:
  struct Stopped {};
  GuardedVisitor(ZORRscEntryVisitor& visitor, std::exception_ptr& failure) : visitor_(visitor), failure_(failure) {}
  void Entry(const char* key, std::size_t keySize, const char* text, std::size_t textSize) override {
    try {
      visitor_.Entry(key, keySize, text, textSize);
    } catch (...) {
      failure_ = std::current_exception();
      throw Stopped{};
    }
  }
  bool KeepsFirstDefinitions() const noexcept override { return visitor_.KeepsFirstDefinitions(); }
  void ExpectEntries(std::size_t more) noexcept override { visitor_.ExpectEntries(more); }
  void Upcoming(const char* key, std::size_t keySize) noexcept override { visitor_.Upcoming(key, keySize); }
  bool WantsPlaces() const noexcept override { return visitor_.WantsPlaces(); }
  void Place(std::size_t file, const char* label, std::size_t labelSize, int line) override {
    try {
      visitor_.Place(file, label, labelSize, line);
    } catch (...) {
      failure_ = std::current_exception();
      throw Stopped{};
    }
  }

 private:
  ZORRscEntryVisitor& visitor_;
  std::exception_ptr& failure_;
};

// Every load builds the new content aside and takes it only when complete, so
// a load that runs out of memory leaves an empty reader rather than half a one,
// and one that must be tried again later holds only the diagnostic that says
// why. build returns the outcome: Read, NothingFound or TryLater.
template <class ContentType, class Build>
int ReplaceContent(ContentType*& content, ZORRscLoadOutcome& outcome, const Build& build) {
  outcome = ZORRscLoadOutcome::OutOfMemory;
  try {
    std::unique_ptr<ContentType> fresh(new ContentType);
    TransientProblem transient;
    const ZORRscLoadOutcome built = build(fresh->catalogue, transient);
    if (built == ZORRscLoadOutcome::TryLater) {
      fresh.reset(new ContentType);
      fresh->catalogue.AddFileProblem(transient.path, ZORRscSeverity::Error, transient.code,
                                      std::move(transient.message));
    }
    delete content;
    content = fresh.release();
    outcome = built;
    return built == ZORRscLoadOutcome::Read ? 1 : 0;
  } catch (const std::bad_alloc&) {
  } catch (...) {
  }
  delete content;
  content = new (std::nothrow) ContentType;
  return 0;
}

ZORRscLoadOutcome Outcome(const zor::CatalogueContent& catalogue, bool complete) {
  if (!complete) return ZORRscLoadOutcome::TryLater;
  return catalogue.Files().IsEmpty() ? ZORRscLoadOutcome::NothingFound : ZORRscLoadOutcome::Read;
}

// True when name can only name a file inside a folder; otherwise false,
// with the finding under file ("the <what> is not a plain file name").
bool PlainOrSaid(const std::string& name, const std::string& file, const char* what,
                 zor::CatalogueContent& catalogue) {
  if (zor::IsPlainFileName(name)) return true;
  catalogue.AddFileProblem(file, ZORRscSeverity::Error, "not-plain-name",
                           std::string("the ") + what + " is not a plain file name: nothing is read");
  return false;
}

std::vector<std::string> FolderTexts(const ZORListValZORString& folders) {
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(folders.Size()));
  for (const ZORString& folder : folders) texts.push_back(folder.Bytes());
  return texts;
}

}  // namespace

ZORRscEntryVisitor::~ZORRscEntryVisitor() = default;

bool ZORRscEntryVisitor::KeepsFirstDefinitions() const noexcept { return false; }

void ZORRscEntryVisitor::ExpectEntries(std::size_t) noexcept {}

void ZORRscEntryVisitor::Upcoming(const char*, std::size_t) noexcept {}

bool ZORRscEntryVisitor::WantsPlaces() const noexcept { return false; }

void ZORRscEntryVisitor::Place(std::size_t, const char*, std::size_t, int) {}

ZORRscCatalog::ZORRscCatalog() noexcept : content_(new (std::nothrow) Content) {}

ZORRscCatalog::~ZORRscCatalog() { delete content_; }

int ZORRscCatalog::LoadRscCatalog(const ZORString& name, const ZORString& pathList) {
  return ReplaceContent(content_, outcome_, [&](zor::CatalogueContent& catalogue, TransientProblem& transient) {
    const std::string fileName = name.Bytes() + ".rsc";
    if (!PlainOrSaid(name.Bytes(), fileName, "catalogue name", catalogue)) return ZORRscLoadOutcome::NothingFound;
    const bool complete = ReadFolders(catalogue, fileName, zor::SplitFolderList(pathList.Bytes()), transient);
    return Outcome(catalogue, complete);
  });
}

int ZORRscCatalog::LoadFromFolders(const ZORString& fileName, const ZORListValZORString& folders) {
  return ReplaceContent(content_, outcome_, [&](zor::CatalogueContent& catalogue, TransientProblem& transient) {
    if (!PlainOrSaid(fileName.Bytes(), fileName.Bytes(), "catalogue file name", catalogue)) {
      return ZORRscLoadOutcome::NothingFound;
    }
    const std::vector<std::string> texts = FolderTexts(folders);
    const bool complete = ReadFolders(catalogue, fileName.Bytes(), texts, transient);
    return Outcome(catalogue, complete);
  });
}

int ZORRscCatalog::LoadFromBuffer(const char* bytes, std::size_t size, const ZORString& fileLabel) {
  return ReplaceContent(content_, outcome_, [&](zor::CatalogueContent& catalogue, TransientProblem&) {
    if (bytes == nullptr && size > 0) return ZORRscLoadOutcome::NothingFound;
    catalogue.AddFileCopy(fileLabel.Bytes(), bytes, size);
    return ZORRscLoadOutcome::Read;
  });
}

int ZORRscCatalog::GetCatalogKeys(ZORListValZORString& keys) const {
  keys.RemoveAll();
  if (content_ == nullptr) return 0;
  try {
    const auto& records = content_->catalogue.Records();
    keys.Reserve(static_cast<int>(records.size()));
    for (const auto& record : records) keys.Append(ZORString(std::string(record.Key())));
    return keys.Size();
  } catch (...) {
    keys.RemoveAll();
    return 0;
  }
}

int ZORRscCatalog::VisitEntries(ZORRscEntryVisitor& visitor) const {
  if (content_ == nullptr) return 0;
  int count = 0;
  for (const auto& record : content_->catalogue.Records()) {
    visitor.Entry(record.keyBytes, record.keySize, record.textBytes, record.textSize);
    ++count;
  }
  return count;
}

int ZORRscCatalog::TakeEntries(ZORRscEntryVisitor& visitor) {
  if (content_ == nullptr) return 0;
  const std::size_t handed = content_->catalogue.TakeRecords([&visitor](const zor::CatalogueContent::Record& record) {
    visitor.Entry(record.keyBytes, record.keySize, record.textBytes, record.textSize);
  });
  return static_cast<int>(handed);
}

bool ZORRscCatalog::LoadRanOutOfMemory() const noexcept { return outcome_ == ZORRscLoadOutcome::OutOfMemory; }

int ZORRscCatalog::ReadEntries(const ZORString& name, const ZORString& pathList, ZORRscEntryVisitor& visitor) {
  std::exception_ptr failure;
  GuardedVisitor guarded(visitor, failure);
  const int loaded = ReplaceContent(content_, outcome_, [&](zor::CatalogueContent& catalogue, TransientProblem& transient) {
    const std::string fileName = name.Bytes() + ".rsc";
    if (!PlainOrSaid(name.Bytes(), fileName, "catalogue name", catalogue)) return ZORRscLoadOutcome::NothingFound;
    const bool complete =
        StreamFolders(catalogue, fileName, zor::SplitFolderList(pathList.Bytes()), guarded, transient);
    return Outcome(catalogue, complete);
  });
  if (failure) {
    outcome_ = ZORRscLoadOutcome::NothingFound;
    std::rethrow_exception(failure);
  }
  return loaded;
}

int ZORRscCatalog::ReadEntriesFromFolders(const ZORString& fileName, const ZORListValZORString& folders,
                                          ZORRscEntryVisitor& visitor) {
  std::exception_ptr failure;
  GuardedVisitor guarded(visitor, failure);
  const int loaded = ReplaceContent(content_, outcome_, [&](zor::CatalogueContent& catalogue, TransientProblem& transient) {
    if (!PlainOrSaid(fileName.Bytes(), fileName.Bytes(), "catalogue file name", catalogue)) {
      return ZORRscLoadOutcome::NothingFound;
    }
    const std::vector<std::string> texts = FolderTexts(folders);
    const bool complete = StreamFolders(catalogue, fileName.Bytes(), texts, guarded, transient);
    return Outcome(catalogue, complete);
  });
  if (failure) {
    outcome_ = ZORRscLoadOutcome::NothingFound;
    std::rethrow_exception(failure);
  }
  return loaded;
}

ZORRscLoadOutcome ZORRscCatalog::LoadOutcome() const noexcept { return outcome_; }

int ZORRscCatalog::GetCatalogRsc(const ZORString& key, ZORString& text, const void*, int) const {
  if (content_ == nullptr) return 0;
  try {
    const auto* record = content_->catalogue.Find(key.Bytes());
    if (record == nullptr) return 0;
    // Built in place: cheaper than filling an empty string, and a lookup is
    // what a late type query costs.
    ZORString copy(std::string(record->Text()));
    text = std::move(copy);
    return 1;
  } catch (...) {
    return 0;
  }
}

int ZORRscCatalog::GetCatalogText(const ZORString& key, const char*& bytes, std::size_t& size) const noexcept {
  if (content_ == nullptr) return 0;
  try {
    const auto* record = content_->catalogue.Find(key.Bytes());
    if (record == nullptr) return 0;
    bytes = record->textBytes;
    size = record->textSize;
    return 1;
  } catch (...) {
    return 0;
  }
}

void ZORRscCatalog::UnloadRscCatalog(const ZORString&) {}

const std::vector<ZORRscDiagnostic>& ZORRscCatalog::GetDiagnostics() const {
  return content_ != nullptr ? content_->catalogue.Diagnostics() : kNoDiagnostics;
}

const ZORListValZORString& ZORRscCatalog::GetFilesRead() const {
  return content_ != nullptr ? content_->catalogue.Files() : kNoFiles;
}

int ZORRscCatalog::GetKeyOrigin(const ZORString& key, ZORString& file, int& line) const {
  if (content_ == nullptr) return 0;
  try {
    const auto* record = content_->catalogue.Find(key.Bytes());
    if (record == nullptr) return 0;
    ZORString origin = content_->catalogue.Files()[static_cast<int>(record->file) + 1];
    file = std::move(origin);
    line = static_cast<int>(record->line);
    return 1;
  } catch (...) {
    return 0;
  }
}

const std::vector<ZORRscOverride>& ZORRscCatalog::GetOverrides() const {
  return content_ != nullptr ? content_->catalogue.Overrides() : kNoOverrides;
}
