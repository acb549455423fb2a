// check: every catalogue file on the search path, with what the reader found
// wrong in it and what the library will make of its entries.
//
// Findings, each at the file and line it concerns: the reader's diagnostics
// (syntax, duplicate keys, unreadable files); definitions that an earlier
// installation root shadows (those of the override root, "ADL_ODT_IN", are
// what it is for and are not reported); key warnings (KeyReading.h); several
// entries declaring one user type; late types mapped to a user type that no
// entry declares; user types without a message in a language that has a
// message catalogue.
//
// check FILE... reads each file alone (the standard input for "-"), before
// it is deployed: the reader's diagnostics and, for a user type catalogue,
// the key warnings and the user types it declares twice, at the same
// positions as over an installation.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <system_error>
#include <unordered_map>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "CatalogueSources.h"
#include "Commands.h"
#include "FolderIdentity.h"
#include "KeyLocator.h"
#include "KeyReading.h"
#include "MessageCatalogues.h"
#include "PlacedEntries.h"
#include "ToolText.h"
#include "UserTypeCatalogue.h"
#include "ZORRscCatalog.h"

namespace plmusertype {

namespace {

struct Finding {
  std::string File;
  int Line = 0;
  int Column = 0;
  bool Error = false;
  std::string Message;
  std::string Code;  // stable, for scripts: the reader's, or one of the tool's own
};

bool Before(const Finding& a, const Finding& b) {
  if (a.File != b.File) return a.File < b.File;
  if (a.Line != b.Line) return a.Line < b.Line;
  if (a.Column != b.Column) return a.Column < b.Column;
  if (a.Error != b.Error) return a.Error;
  if (a.Message != b.Message) return a.Message < b.Message;
  return a.Code < b.Code;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string Place(const std::string& file, int line) { return file + ":" + std::to_string(line); }

class Findings {
 public:
  void Warning(std::string file, int line, int column, const char* code, std::string message) {
    all_.push_back(Finding{std::move(file), line, column, false, std::move(message), code});
  }
  void Warning(std::string file, int line, int column, const KeyWarning& warning) {
    all_.push_back(Finding{std::move(file), line, column, false, warning.Text, warning.Code});
  }
  void Add(const ZORRscDiagnostic& diagnostic) {
    // The reader names every kind of finding; "reader" only for one it has
    // not named.
    const std::string code = diagnostic.Code.IsEmpty() ? std::string("reader") : diagnostic.Code.Bytes();
    all_.push_back(Finding{diagnostic.File.Bytes(), diagnostic.Line, diagnostic.Column,
                           diagnostic.Severity == ZORRscSeverity::Error, diagnostic.Message.Bytes(), code});
  }
  void Error(std::string file, const char* code, std::string message) {
    all_.push_back(Finding{std::move(file), 0, 0, true, std::move(message), code});
  }
  // Every finding under one file name: the name a file was given by, not
  // the path that the reader made of it.
  void Rename(const std::string& given) {
    for (Finding& finding : all_) finding.File = given;
  }
  void Take(Findings& other) {
    all_.insert(all_.end(), std::make_move_iterator(other.all_.begin()), std::make_move_iterator(other.all_.end()));
    other.all_.clear();
  }
  std::vector<Finding> Sorted() {
    std::vector<Finding> sorted = all_;
    std::sort(sorted.begin(), sorted.end(), Before);
    sorted.erase(std::unique(sorted.begin(), sorted.end(),
                             [](const Finding& a, const Finding& b) { return !Before(a, b) && !Before(b, a); }),
                 sorted.end());
    return sorted;
  }

 private:
  std::vector<Finding> all_;
};

// The reader's diagnostics, and the definitions that an installation root
// shadows. What the override root replaces is what it is for and is left
// alone; a key that two installation roots define is reported even when the
// override root replaces it as well, naming the installation root that wins.
void ReportReader(const ZORRscCatalog& reader, const std::string& overrideFile, KeyLocator& locator,
                  Findings& findings) {
  for (const ZORRscDiagnostic& diagnostic : reader.GetDiagnostics()) findings.Add(diagnostic);
  std::map<std::string, std::string> firstBelowOverride;  // key -> the installation root's winning place
  for (const ZORRscOverride& shadowed : reader.GetOverrides()) {
    const std::string key = shadowed.Key.Bytes();
    std::string winner = Place(shadowed.WinningFile.Bytes(), shadowed.WinningLine);
    if (!overrideFile.empty() && shadowed.WinningFile.Bytes() == overrideFile) {
      const auto earlier = firstBelowOverride.find(key);
      if (earlier == firstBelowOverride.end()) {
        firstBelowOverride[key] = Place(shadowed.LosingFile.Bytes(), shadowed.LosingLine);
        continue;
      }
      winner = earlier->second;
    }
    findings.Warning(
        shadowed.LosingFile.Bytes(), shadowed.LosingLine,
        locator.Column(shadowed.LosingFile.Bytes(), shadowed.LosingLine, key), "shadowed-definition",
        "the definition of " + Quoted(key) + " is not used: " + winner + ", of an earlier root, defines it");
  }
}

// The file that the override root contributes to a catalogue, if any.
std::string OverrideFile(const std::vector<SearchRoot>& roots, const std::string& folder, const std::string& name) {
  // Only the first root is looked at, so an override root has to stand at the front of the list.
  if (roots.empty() || !roots.front().IsOverride) return std::string();
  const FileProbe probe = Probe(folder, name);
  return probe.Result == FileProbe::State::Found ? probe.Path : std::string();
}

void CheckUserTypes(const UserTypeCatalogue& catalogue, KeyLocator& locator, Findings& findings) {
  std::map<std::string, std::vector<const UserTypeRecord*>> declarations;
  for (const UserTypeRecord& record : catalogue.Records()) {
    const int column = locator.Column(record.File(), record.Line, record.Key);
    for (const KeyWarning& warning : KeyWarnings(ReadKey(record.Key))) {
      findings.Warning(record.File(), record.Line, column, warning);
    }
    declarations[record.UserType].push_back(&record);
  }
  for (const auto& declared : declarations) {
    if (declared.second.size() < 2) continue;
    const UserTypeRecord* used = catalogue.Lookup(declared.first);
    for (const UserTypeRecord* record : declared.second) {
      if (record == used || used == nullptr) continue;
      findings.Warning(record->File(), record->Line, locator.Column(record->File(), record->Line, record->Key),
                       "user-type-declared-twice", "the user type " + Quoted(declared.first) + " is also declared by " + Quoted(used->Key) +
                           " at " + Place(used->File(), used->Line) +
                           ", the entry that lookups use: the attributes of this entry are never handed out");
    }
  }
}

void CheckLateTypes(const ZORRscCatalog& late, const UserTypeCatalogue& catalogue, KeyLocator& locator,
                    Findings& findings) {
  for (const PlacedEntry& entry : PlacedEntries(late)) {
    const std::string userType = entry.Text.Bytes();
    if (catalogue.Lookup(userType) != nullptr) continue;
    const std::string file = entry.File.Bytes();
    findings.Warning(file, entry.Line, locator.Column(file, entry.Line, entry.Key.Bytes()), "late-type-undeclared",
                     "the late type " + Quoted(entry.Key.Bytes()) + " is mapped to the user type " + Quoted(userType) +
                         ", which no entry of PLMUserType.rsc declares");
  }
}

void CheckMessages(const std::vector<SearchRoot>& roots, const UserTypeCatalogue& catalogue, KeyLocator& locator,
                   Findings& findings) {
  const std::string fileName = MessageFile();
  std::map<std::string, std::unique_ptr<ZORRscCatalog>> readers;
  for (const MessageLanguage& language : MessageLanguages()) {
    auto reader = std::make_unique<ZORRscCatalog>();
    const int loaded = reader->LoadFromFolders(ZORString(fileName), language.Folders);
    ThrowIfOutOfMemory(*reader);
    if (loaded != 1) {
      ReportReader(*reader, std::string(), locator, findings);
      continue;
    }
    const std::string overrideFile =
        language.Folders.Size() > 0 ? OverrideFile(roots, language.Folders[1].Bytes(), fileName) : std::string();
    ReportReader(*reader, overrideFile, locator, findings);
    readers[language.Name] = std::move(reader);
  }

  // The readers that a user of each language gets messages from, worked out
  // once per language: the search plan is as long as the roots.
  std::vector<std::pair<std::string, std::vector<const ZORRscCatalog*>>> chains;
  for (const auto& language : readers) {
    const std::vector<std::string> names =
        language.first.empty() ? std::vector<std::string>{std::string()} : LanguageChain(language.first);
    std::vector<const ZORRscCatalog*> chain;
    for (const std::string& name : names) {
      const auto reader = readers.find(name);
      if (reader != readers.end()) chain.push_back(reader->second.get());
    }
    chains.emplace_back(language.first, std::move(chain));
  }

  std::set<std::string> checked;
  for (const UserTypeRecord& record : catalogue.Records()) {
    if (record.UserType.empty() || !checked.insert(record.UserType).second) continue;
    const UserTypeRecord* used = catalogue.Lookup(record.UserType);
    if (used == nullptr) continue;
    const ZORString key(record.UserType);
    for (const auto& language : chains) {
      bool defined = false;
      for (const ZORRscCatalog* reader : language.second) {
        const char* bytes = nullptr;
        std::size_t size = 0;
        defined = defined || reader->GetCatalogText(key, bytes, size) > 0;
      }
      if (defined) continue;
      findings.Warning(used->File(), used->Line, locator.Column(used->File(), used->Line, used->Key), "message-missing",
                       "the user type " + Quoted(record.UserType) + " has no message in " +
                           LanguageLabel(language.first) + " (" + fileName + ")");
    }
  }
}

// A folder or file as a whole path (absolute, in its normal form), for the
// findings that concern a root or a file that is not there: a relative root
// such as "gone" would read as a bare file name. Left as given when the
// current folder cannot be known.
std::string WholePath(const std::string& path) {
  std::error_code error;
  std::filesystem::path whole = std::filesystem::absolute(std::filesystem::u8path(path), error);
  if (error) return path;
  whole = whole.lexically_normal();
  if (whole.filename().empty() && whole.has_relative_path()) whole = whole.parent_path();
  return whole.u8string();
}

// The catalogue folders the search path looked in for a file it did not
// find: the first few, and how many more.
constexpr std::size_t kFoldersNamed = 3;

std::string FoldersLookedIn(const std::vector<SearchRoot>& roots) {
  std::string text;
  for (std::size_t i = 0; i < roots.size() && i < kFoldersNamed; ++i) {
    text += (i == 0 ? "" : ", ") + CatalogueFolder(roots[i].Text);
  }
  if (roots.size() > kFoldersNamed) text += " and " + std::to_string(roots.size() - kFoldersNamed) + " more";
  return text;
}

// Only adds an "s", so it fits regular nouns: "1 error", "0 errors", "2 warnings".
std::string Count(std::size_t count, const char* what) {
  return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

// Roots that do not exist, roots given twice, and what the environment set
// that the library ignores. A folder is known by what the system knows it by
// (FolderIdentity), so that finding the roots given twice costs one look-up
// per root, however many roots there are.
void CheckRoots(const Request& request, Findings& findings) {
  std::unordered_map<FolderIdentity, int, FolderIdentityHash> seen;  // -> the first root's position
  int position = 0;
  for (const SearchRoot& root : request.Roots) {
    ++position;
    const std::string label =
        "root " + std::to_string(position) + " " + Quoted(Escaped(root.Text)) + " (from " + root.Origin + ")";
    FolderIdentity identity;
    if (!IdentifyFolder(root.Text, identity)) {
      findings.Warning(WholePath(root.Text), 0, 0, "root-missing",
                       label + " does not exist: no catalogue is read from it");
      continue;
    }
    const auto first = seen.emplace(identity, position);
    if (!first.second) {
      findings.Warning(WholePath(root.Text), 0, 0, "root-repeated",
                       label + " is the folder of root " + std::to_string(first.first->second) +
                           " again: its files count once, at the first place");
    }
  }
  for (const IgnoredRoot& ignored : request.Ignored) {
    findings.Warning(ignored.Origin, 0, 0, "root-ignored",
                     ignored.Origin + " " + Quoted(Escaped(ignored.Text)) + " is ignored: " + ignored.Reason);
  }
}

// check FILE...: each file alone, with the findings that it carries by
// itself; its kind from --kind or its name.
enum class FileKind { UserType, LateType, Messages };

FileKind KindOf(const std::string& operand, const std::string& kind) {
  if (kind == "usertype") return FileKind::UserType;
  if (kind == "latetype") return FileKind::LateType;
  if (kind == "messages") return FileKind::Messages;
  if (!kind.empty()) {
    throw CommandFailure("--kind " + Quoted(Escaped(kind)) + ": not a kind (usertype, latetype or messages)", true);
  }
  if (operand == "-") throw CommandFailure("check -: the standard input needs --kind", true);
  const std::filesystem::path path = std::filesystem::u8path(operand);
  const std::string name = path.filename().u8string();
  if (name == UserTypeFile()) return FileKind::UserType;
  if (name == LateTypeFile()) return FileKind::LateType;
  if (path.extension().u8string() == ".msg") return FileKind::Messages;
  throw CommandFailure(Escaped(operand) + ": its kind cannot be told from its name (" + UserTypeFile() + ", " +
                           LateTypeFile() + " or a .msg file): give --kind",
                       true);
}

// The standard input, whole; false when it holds more than a catalogue may.
bool ReadStandardInput(std::string& bytes) {
#if defined(_WIN32)
  _setmode(_fileno(stdin), _O_BINARY);
#endif
  char buffer[65536];
  for (;;) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, stdin);
    bytes.append(buffer, got);
    if (bytes.size() > ZORRscCatalog::kMaxFileBytes) return false;
    if (got < sizeof buffer) return std::ferror(stdin) == 0;
  }
}

// Returns false when the file could not be read at all (the finding says why).
bool CheckFile(const std::string& operand, FileKind kind, KeyLocator& locator, Findings& findings) {
  const bool standardInput = operand == "-";
  const std::string label = standardInput ? "<stdin>" : operand;
  std::string bytes;
  if (standardInput && !ReadStandardInput(bytes)) {
    findings.Error(label, "file-unreadable", "the standard input cannot be read, or holds more than " +
                              std::to_string(ZORRscCatalog::kMaxFileBytes) + " bytes");
    return false;
  }
  if (standardInput) locator.Provide(label, bytes);
  // A file is read by the foundation's reader, from its folder, as the
  // library reads it; the findings name it as given.
  const std::filesystem::path path = std::filesystem::u8path(operand);
  std::string folder = path.parent_path().u8string();
  if (folder.empty()) folder = ".";
  const auto read = [&](ZORRscCatalog& reader) {
    if (standardInput) return reader.LoadFromBuffer(bytes.data(), bytes.size(), ZORString(label));
    ZORListValZORString folders;
    folders.Append(ZORString(folder));
    return reader.LoadFromFolders(ZORString(path.filename().u8string()), folders);
  };
  Findings own;
  UserTypeCatalogue catalogue;
  ZORRscCatalog plain;
  const bool userTypes = kind == FileKind::UserType;
  const int loaded = userTypes ? catalogue.LoadWith(read) : read(plain);
  const ZORRscCatalog& reader = userTypes ? catalogue.Reader() : plain;
  ReportReader(reader, std::string(), locator, own);
  if (userTypes) CheckUserTypes(catalogue, locator, own);
  if (loaded != 1 && reader.GetDiagnostics().empty()) own.Error(label, "file-missing", "no such file");
  own.Rename(label);
  findings.Take(own);
  return loaded == 1;
}

// The findings sorted, with their counts and the exit status.
Answer Report(Findings& findings, bool werror) {
  std::vector<Finding> sorted = findings.Sorted();
  if (werror) {
    for (Finding& finding : sorted) finding.Error = true;
  }
  const auto errors = static_cast<std::size_t>(
      std::count_if(sorted.begin(), sorted.end(), [](const Finding& finding) { return finding.Error; }));
  const std::size_t warnings = sorted.size() - errors;
  Answer answer;
  answer.Document = NewDocument("check");
  Json& diagnostics = answer.Document["diagnostics"] = Json::array();
  for (const Finding& finding : sorted) {
    diagnostics.push_back({{"file", finding.File},
                           {"line", finding.Line},
                           {"column", finding.Column},
                           {"severity", finding.Error ? "error" : "warning"},
                           {"code", finding.Code},
                           {"message", finding.Message}});
  }
  answer.Document["errors"] = errors;
  answer.Document["warnings"] = warnings;
  answer.Document["werror"] = werror;
  answer.Status = errors > 0 ? kExitFindings : kExitOk;
  return answer;
}

}  // namespace

Answer GatherCheck(const Request& request) {
  KeyLocator locator;
  Findings findings;
  if (!request.Arguments.empty()) {
    if (std::count(request.Arguments.begin(), request.Arguments.end(), "-") > 1) {
      throw CommandFailure("check: \"-\" (the standard input) can be given once", true);
    }
    std::vector<FileKind> kinds;
    for (const std::string& operand : request.Arguments) kinds.push_back(KindOf(operand, request.Kind));
    bool allRead = true;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      allRead = CheckFile(request.Arguments[i], kinds[i], locator, findings) && allRead;
    }
    Answer answer = Report(findings, request.Werror);
    // A file that could not be read at all was not checked: whatever the
    // others gave, the check did not run on everything it was asked to.
    if (!allRead) answer.Status = kExitFailure;
    return answer;
  }
  if (!request.Kind.empty()) throw CommandFailure("--kind is for FILE operands", true);
  RequireRoots(request);
  CheckRoots(request, findings);

  const std::string folder =
      request.Roots.front().IsOverride ? LibraryCatalogueFolder(request.Roots.front().Text) : std::string();
  UserTypeCatalogue catalogue;
  const std::string userTypeFile = UserTypeFile();
  if (catalogue.Load(request.Roots) != 1) {
    // Named where the first root would hold it, the folders looked in said.
    findings.Error(WholePath(InFolder(CatalogueFolder(request.Roots.front().Text), userTypeFile)),
                   "catalogue-missing",
                   "no catalogue folder of the search path holds " + userTypeFile + " (looked in " +
                       FoldersLookedIn(request.Roots) + ")");
  }
  ReportReader(catalogue.Reader(), OverrideFile(request.Roots, folder, userTypeFile), locator, findings);
  CheckUserTypes(catalogue, locator, findings);

  ZORRscCatalog late;
  late.LoadRscCatalog(ZORString(LateTypeCatalogueName()), CataloguePathList(request.Roots));
  ThrowIfOutOfMemory(late);
  ReportReader(late, OverrideFile(request.Roots, folder, LateTypeFile()), locator, findings);
  CheckLateTypes(late, catalogue, locator, findings);

  CheckMessages(request.Roots, catalogue, locator, findings);
  return Report(findings, request.Werror);
}

void WriteCheck(const Json& document, std::ostream& out) {
  for (const Json& diagnostic : document["diagnostics"]) {
    const int line = diagnostic["line"].get<int>();
    out << Escaped(diagnostic["file"].get<std::string>());
    if (line > 0) out << ":" << line << ":" << diagnostic["column"].get<int>();
    out << ": " << diagnostic["severity"].get<std::string>() << ": "
        << Escaped(diagnostic["message"].get<std::string>()) << " [" << diagnostic["code"].get<std::string>() << "]\n";
  }
  out << Count(document["errors"].get<std::size_t>(), "error") << ", "
      << Count(document["warnings"].get<std::size_t>(), "warning") << "\n";
}

}  // namespace plmusertype
