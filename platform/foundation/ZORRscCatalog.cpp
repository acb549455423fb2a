#include "ZORRscCatalog.h"

#include <memory>
#include <new>
#include <string>
#include <utility>

#include "detail/ZORCatalogueContent.h"
#include "detail/ZORCatalogueFiles.h"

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
    switch (zor::ReadWholeFile(path, maxBytes, read, file)) {
      case zor::FileReadStatus::NotFound:
        break;
      case zor::FileReadStatus::AlreadyRead:
        content.AddFileProblem(path, ZORRscSeverity::Warning, "same-file",
                               "this file is the same file as " + file.earlier + ", already read: it is read once");
        break;
      case zor::FileReadStatus::Unreadable:
        content.AddFileProblem(path, ZORRscSeverity::Error, file.code, "the file " + file.problem + ": it is left out");
        break;
      case zor::FileReadStatus::TryLater:
        transient = TransientProblem{path, file.code, "the file " + file.problem + ": the load is to be tried again later"};
        return false;
      case zor::FileReadStatus::OutOfMemory:
        throw std::bad_alloc();
      case zor::FileReadStatus::Read:
        read.emplace(file.identity, zor::SeenFile{file.claims, path});
        content.AddFile(path, std::move(file.bytes), file.size);
        break;
    }
  }
  return true;
}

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

}  // namespace

ZORRscEntryVisitor::~ZORRscEntryVisitor() = default;

ZORRscCatalog::ZORRscCatalog() noexcept : content_(new (std::nothrow) Content) {}

ZORRscCatalog::~ZORRscCatalog() { delete content_; }

int ZORRscCatalog::LoadRscCatalog(const ZORString& name, const ZORString& pathList) {
  return ReplaceContent(content_, outcome_, [&](zor::CatalogueContent& catalogue, TransientProblem& transient) {
    const std::string fileName = name.Bytes() + ".rsc";
    if (!zor::IsPlainFileName(name.Bytes())) {
      catalogue.AddFileProblem(fileName, ZORRscSeverity::Error, "not-plain-name",
                               "the catalogue name is not a plain file name: nothing is read");
      return ZORRscLoadOutcome::NothingFound;
    }
    const bool complete = ReadFolders(catalogue, fileName, zor::SplitFolderList(pathList.Bytes()), transient);
    return Outcome(catalogue, complete);
  });
}

int ZORRscCatalog::LoadFromFolders(const ZORString& fileName, const ZORListValZORString& folders) {
  return ReplaceContent(content_, outcome_, [&](zor::CatalogueContent& catalogue, TransientProblem& transient) {
    if (!zor::IsPlainFileName(fileName.Bytes())) {
      catalogue.AddFileProblem(fileName.Bytes(), ZORRscSeverity::Error, "not-plain-name",
                               "the catalogue file name is not a plain file name: nothing is read");
      return ZORRscLoadOutcome::NothingFound;
    }
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(folders.Size()));
    for (const ZORString& folder : folders) texts.push_back(folder.Bytes());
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
  const int loaded = LoadRscCatalog(name, pathList);
  if (loaded != 0) TakeEntries(visitor);
  return loaded;
}

int ZORRscCatalog::ReadEntriesFromFolders(const ZORString& fileName, const ZORListValZORString& folders,
                                          ZORRscEntryVisitor& visitor) {
  const int loaded = LoadFromFolders(fileName, folders);
  if (loaded != 0) TakeEntries(visitor);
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
