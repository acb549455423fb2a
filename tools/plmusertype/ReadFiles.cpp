#include "ReadFiles.h"

#include <new>
#include <utility>

#include "CatalogueSources.h"

namespace plmusertype {

namespace {

// The entries are not wanted, only which files were read: nothing is kept of
// them, and as a visitor that keeps first definitions itself it spares the
// reader its table of keys, so a large catalogue costs its window only.
class NoEntries final : public ZORRscEntryVisitor {
 public:
  void Entry(const char*, std::size_t, const char*, std::size_t) override {}
  bool KeepsFirstDefinitions() const noexcept override { return true; }
};

// Paths this short are refused by what is there alone, never as too long.
constexpr std::size_t kShortPath = 1000;

bool KnownMissing(bool missing, const std::string& path) { return missing && path.size() < kShortPath; }

}  // namespace

std::string Comparable(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

void ReadFiles::LoadCatalogue(const std::string& name, const std::vector<SearchRoot>& roots,
                              const std::vector<std::string>& folders, const std::vector<bool>& knownMissing) {
  const std::string fileName = name + ".rsc";
  States expected;
  std::vector<SearchRoot> opened;
  for (std::size_t i = 0; i < roots.size(); ++i) {
    const SearchRoot& root = roots[i];
    const std::string path = InFolder(i < folders.size() ? folders[i] : CatalogueFolder(root.Text), fileName);
    if (KnownMissing(i < knownMissing.size() && knownMissing[i], path)) continue;
    opened.push_back(root);
    expected.emplace(Comparable(path), Found());
  }
  if (opened.empty()) return;
  ZORRscCatalog reader;
  NoEntries entries;
  reader.ReadEntries(ZORString(name), CataloguePathList(opened), entries);
  Note(reader, std::move(expected));
}

void ReadFiles::LoadFromFolders(const std::string& fileName, const ZORListValZORString& folders,
                                const std::vector<bool>& knownMissing) {
  States expected;
  ZORListValZORString opened;
  std::size_t i = 0;
  for (const ZORString& folder : folders) {
    const bool missing = i < knownMissing.size() && knownMissing[i];
    ++i;
    if (folder.Bytes().empty()) {
      opened.Append(folder);
      continue;
    }
    const std::string path = InFolder(folder.Bytes(), fileName);
    if (KnownMissing(missing, path)) continue;
    opened.Append(folder);
    expected.emplace(Comparable(path), Found());
  }
  if (opened.IsEmpty()) return;
  ZORRscCatalog reader;
  NoEntries entries;
  reader.ReadEntriesFromFolders(ZORString(fileName), opened, entries);
  Note(reader, std::move(expected));
}

void ReadFiles::Note(const ZORRscCatalog& reader, States expected) {
  if (reader.LoadRanOutOfMemory()) throw std::bad_alloc();
  for (const ZORRscDiagnostic& diagnostic : reader.GetDiagnostics()) {
    if (diagnostic.Code.Bytes() == "same-file") sameFiles_[Comparable(diagnostic.File.Bytes())] = diagnostic.Message.Bytes();
  }
  // A load to be tried again kept only the finding that says so.
  if (reader.LoadOutcome() != ZORRscLoadOutcome::Read && reader.LoadOutcome() != ZORRscLoadOutcome::NothingFound)
    return;
  for (const ZORString& file : reader.GetFilesRead()) {
    const auto it = expected.find(Comparable(file.Bytes()));
    if (it == expected.end()) return;
    it->second = Found{FileProbe::State::Found, std::string()};
  }
  for (const ZORRscDiagnostic& diagnostic : reader.GetDiagnostics()) {
    const auto it = expected.find(Comparable(diagnostic.File.Bytes()));
    if (it == expected.end()) return;
    // A file read has findings of its own (its lines); one skipped as read
    // already is there, as a reader of its folder alone would find it.
    if (it->second.Result == FileProbe::State::Found) continue;
    if (diagnostic.Code.Bytes() == "same-file") {
      it->second = Found{FileProbe::State::Found, std::string()};
    } else {
      // A file that was not read has one finding: why.
      it->second = Found{FileProbe::State::Unreadable, diagnostic.Message.Bytes()};
    }
  }
  for (auto& state : expected) states_.insert(std::move(state));
}

FileProbe ReadFiles::State(const std::string& folder, const std::string& fileName, bool knownMissing) const {
  const std::string path = InFolder(folder, fileName);
  // What was left out of the loads as known to be missing.
  if (KnownMissing(knownMissing, path)) return FileProbe();
  const auto it = states_.find(Comparable(path));
  if (it == states_.end()) return Probe(folder, fileName);
  FileProbe probe;
  probe.Result = it->second.Result;
  probe.Problem = it->second.Problem;
  return probe;
}

const std::string* ReadFiles::SameFile(const std::string& path) const {
  const auto it = sameFiles_.find(Comparable(path));
  return it == sameFiles_.end() ? nullptr : &it->second;
}

}  // namespace plmusertype
