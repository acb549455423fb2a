// why: every definition of a name in every root, in search order, the one in
// force and why each other one is not.
//
// A name is looked up as each kind it can be: a key of PLMUserType.rsc, a user
// type (the text of such an entry) and a key of PLMLateTypeToUserType.rsc.
// Every root's file is read alone, so that definitions that the merged reading
// drops are still seen; the merged reading (the library's path list) and the
// tool's dictionary of it say which one is in force:
//   - shadowed: an earlier root defines the same key;
//   - duplicate: the same file defines the key earlier (the first one stands);
//   - malformed: the reader skipped the entry, on a line that names it;
//   - later in index order: another entry declares the same user type and
//     lookups reach it first (a different index key, or the same one
//     registered earlier).
#include <map>
#include <memory>
#include <set>

#include "CatalogueSources.h"
#include "Commands.h"
#include "KeyLocator.h"
#include "UserTypeCatalogue.h"
#include "ZORRscCatalog.h"

namespace plmusertype {

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string Place(const std::string& file, int line) { return file + ":" + std::to_string(line); }

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The key that a raw line begins with (bare, or between quotes).
std::string LineKey(const std::string& line) {
  const std::string text = Trimmed(line);
  if (text.empty()) return std::string();
  if (text[0] == '"') {
    const std::size_t end = text.find('"', 1);
    return end == std::string::npos ? std::string() : text.substr(1, end - 1);
  }
  const std::size_t end = text.find_first_of(" \t=;\"");
  return text.substr(0, end);
}

// The text of a raw line's entry: after "=", between quotes (an unclosed text
// runs to the end of the line, without a last ";").
std::string LineText(const std::string& line) {
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos) return std::string();
  const std::size_t quote = line.find('"', equals);
  if (quote == std::string::npos) return std::string();
  const std::size_t end = line.find('"', quote + 1);
  std::string text = Trimmed(line.substr(quote + 1, end == std::string::npos ? std::string::npos : end - quote - 1));
  if (end == std::string::npos && !text.empty() && text.back() == ';') text.pop_back();
  return text;
}

// One root's file, read alone.
struct RootFile {
  int Position = 0;
  const SearchRoot* Root = nullptr;
  std::unique_ptr<ZORRscCatalog> Reader = std::make_unique<ZORRscCatalog>();
  std::string File;  // the path the reader opened; empty when the root has no such file
};

// A file that the merged reading reached twice (a root given twice, or a
// folder reached again through a link) was read once, for its first root: a
// later root that reaches it again counts as having no file, so that its
// definitions are not listed twice. The merged reading tells the files apart as
// the system knows them; its list of files read is the answer.
std::vector<RootFile> ReadEachRoot(const std::vector<SearchRoot>& roots, const std::string& catalogue,
                                   const ZORRscCatalog& merged) {
  std::set<std::string> unclaimed;
  for (const ZORString& read : merged.GetFilesRead()) unclaimed.insert(read.Bytes());
  std::vector<RootFile> files;
  for (const SearchRoot& root : roots) {
    RootFile file;
    file.Position = static_cast<int>(files.size()) + 1;
    file.Root = &root;
    const int loaded = file.Reader->LoadRscCatalog(ZORString(catalogue), CataloguePathList({root}));
    ThrowIfOutOfMemory(*file.Reader);
    if (loaded == 1 && unclaimed.erase(file.Reader->GetFilesRead()[1].Bytes()) == 1) {
      file.File = file.Reader->GetFilesRead()[1].Bytes();
    }
    files.push_back(std::move(file));
  }
  return files;
}

struct Definition {
  const RootFile* From = nullptr;
  int Line = 0;
  std::string Key;
  std::string Text;
  bool Read = false;    // the file's reading kept it
  std::string Problem;  // the reader's diagnostic, when it did not
};

// Every definition in the file that matches: read ones (key or text), then
// the lines that the reader reported as duplicates or malformed.
std::vector<Definition> DefinitionsIn(const RootFile& file, const std::string& name, bool byText, KeyLocator& locator) {
  std::vector<Definition> found;
  if (file.File.empty()) return found;
  ZORListValZORString keys;
  file.Reader->GetCatalogKeys(keys);
  for (const ZORString& key : keys) {
    ZORString text;
    file.Reader->GetCatalogRsc(key, text, nullptr, 0);
    if ((byText ? text.Bytes() : key.Bytes()) != name) continue;
    Definition definition;
    definition.From = &file;
    definition.Key = key.Bytes();
    definition.Text = text.Bytes();
    definition.Read = true;
    ZORString origin;
    file.Reader->GetKeyOrigin(key, origin, definition.Line);
    found.push_back(std::move(definition));
  }
  const std::vector<std::string>& lines = locator.Lines(file.File);
  for (const ZORRscDiagnostic& diagnostic : file.Reader->GetDiagnostics()) {
    if (diagnostic.Severity != ZORRscSeverity::Error || diagnostic.Line < 1 ||
        static_cast<std::size_t>(diagnostic.Line) > lines.size()) {
      continue;
    }
    const std::string& line = lines[static_cast<std::size_t>(diagnostic.Line - 1)];
    if ((byText ? LineText(line) : LineKey(line)) != name) continue;
    Definition definition;
    definition.From = &file;
    definition.Line = diagnostic.Line;
    definition.Key = LineKey(line);
    definition.Text = LineText(line);
    definition.Problem = diagnostic.Message.Bytes();
    found.push_back(std::move(definition));
  }
  return found;
}

Json DefinitionJson(const Definition& definition, bool inForce, const std::string& reason, const std::string& detail) {
  return {{"position", definition.From->Position},
          {"root", definition.From->Root->Text},
          {"origin", definition.From->Root->Origin},
          {"file", definition.From->File},
          {"line", definition.Line},
          {"key", definition.Key},
          {"text", definition.Text},
          {"inForce", inForce},
          {"reason", reason},
          {"detail", detail}};
}

// Why a definition that the reader skipped does not count.
bool Skipped(const Definition& definition, Json& definitions) {
  if (definition.Read) return false;
  const bool duplicate = definition.Problem.rfind("duplicate key", 0) == 0;
  definitions.push_back(DefinitionJson(definition, false, duplicate ? "duplicate" : "malformed",
                                       duplicate ? "a duplicate in the same file: " + definition.Problem
                                                 : "a malformed entry, skipped: " + definition.Problem));
  return true;
}

// A key of one catalogue: the merged reading's origin is in force.
Json KeyKind(const char* kind, const std::string& name, const std::vector<RootFile>& files, const ZORRscCatalog& merged,
             KeyLocator& locator) {
  ZORString winningFile;
  int winningLine = 0;
  const bool defined = merged.GetKeyOrigin(ZORString(name), winningFile, winningLine) == 1;
  Json definitions = Json::array();
  for (const RootFile& file : files) {
    for (const Definition& definition : DefinitionsIn(file, name, false, locator)) {
      if (Skipped(definition, definitions)) continue;
      if (defined && definition.From->File == winningFile.Bytes() && definition.Line == winningLine) {
        definitions.push_back(DefinitionJson(definition, true, "in force", "the first definition in search order"));
        continue;
      }
      const bool byOverride =
          !files.empty() && files.front().Root->IsOverride && files.front().File == winningFile.Bytes();
      definitions.push_back(DefinitionJson(definition, false, "shadowed",
                                           "shadowed by " + Place(winningFile.Bytes(), winningLine) +
                                               (byOverride ? ", of the override root" : ", of an earlier root")));
    }
  }
  return {{"kind", kind}, {"definitions", definitions}};
}

// A user type: the entry that lookups reach first is in force.
Json UserTypeKind(const std::string& name, const std::vector<RootFile>& files, const UserTypeCatalogue& catalogue,
                  KeyLocator& locator) {
  const UserTypeRecord* used = catalogue.Lookup(name);
  std::map<std::string, const UserTypeRecord*> byKey;
  std::map<const UserTypeRecord*, std::size_t> order;
  for (const UserTypeRecord& record : catalogue.Records()) {
    byKey.emplace(record.Key, &record);
    order.emplace(&record, order.size());
  }
  Json definitions = Json::array();
  for (const RootFile& file : files) {
    for (const Definition& definition : DefinitionsIn(file, name, true, locator)) {
      if (Skipped(definition, definitions)) continue;
      const auto record = byKey.find(definition.Key);
      const bool standing = record != byKey.end() && record->second->File == definition.From->File &&
                            record->second->Line == definition.Line;
      if (!standing) {
        const std::string winner = record != byKey.end() ? " by " + Place(record->second->File, record->second->Line) +
                                                               " (user type " + Quoted(record->second->UserType) + ")"
                                                         : "";
        definitions.push_back(
            DefinitionJson(definition, false, "shadowed",
                           "its key " + Quoted(definition.Key) + " is defined earlier in search order" + winner));
        continue;
      }
      if (record->second == used) {
        definitions.push_back(
            DefinitionJson(definition, true, "in force", "the first entry in index order that declares it"));
        continue;
      }
      const bool sameIndexKey = used != nullptr && used->IndexKey == record->second->IndexKey;
      definitions.push_back(DefinitionJson(
          definition, false, sameIndexKey ? "registered later" : "different index key",
          sameIndexKey ? "lookups reach " + Quoted(used->Key) + " at " + Place(used->File, used->Line) +
                             " first: it was registered earlier under the same index key " + Quoted(used->IndexKey)
                       : "lookups reach " + Quoted(used->Key) + " at " + Place(used->File, used->Line) +
                             " first: its index key " + Quoted(used->IndexKey) + " comes before " +
                             Quoted(record->second->IndexKey) + " in index order"));
    }
  }
  return {{"kind", "user type"}, {"definitions", definitions}};
}

}  // namespace

Answer GatherWhy(const Request& request) {
  RequireRoots(request);
  KeyLocator locator;
  UserTypeCatalogue catalogue;
  catalogue.Load(request.Roots);
  ZORRscCatalog late;
  late.LoadRscCatalog(ZORString(LateTypeCatalogueName()), CataloguePathList(request.Roots));
  ThrowIfOutOfMemory(late);
  const std::vector<RootFile> userTypeFiles = ReadEachRoot(request.Roots, UserTypeCatalogueName(), catalogue.Reader());
  const std::vector<RootFile> lateFiles = ReadEachRoot(request.Roots, LateTypeCatalogueName(), late);

  Answer answer;
  answer.Document = NewDocument("why");
  Json& answers = answer.Document["answers"] = Json::array();
  for (const std::string& name : request.Arguments) {
    Json kinds = Json::array();
    for (Json kind : {KeyKind("catalogue key", name, userTypeFiles, catalogue.Reader(), locator),
                      UserTypeKind(name, userTypeFiles, catalogue, locator),
                      KeyKind("late type", name, lateFiles, late, locator)}) {
      if (!kind["definitions"].empty()) kinds.push_back(std::move(kind));
    }
    // Found: a definition is in force, the one the library answers from.
    bool found = false;
    for (const Json& kind : kinds) {
      for (const Json& definition : kind["definitions"]) found = found || definition["inForce"].get<bool>();
    }
    if (!found) answer.Status = kExitNotFound;
    answers.push_back({{"name", name}, {"found", found}, {"kinds", kinds}});
  }
  return answer;
}

void WriteWhy(const Json& document, std::ostream& out) {
  for (const Json& item : document["answers"]) {
    const std::string name = Cell(item["name"]);
    if (item["kinds"].empty()) {
      out << name << ": not found\n";
      continue;
    }
    for (const Json& kind : item["kinds"]) {
      bool inForce = false;
      for (const Json& definition : kind["definitions"]) inForce = inForce || definition["inForce"].get<bool>();
      out << name << " (" << kind["kind"].get<std::string>() << ")" << (inForce ? "" : ": no definition is in force")
          << "\n";
      for (const Json& definition : kind["definitions"]) {
        out << "  " << Escaped(definition["file"].get<std::string>()) << ":" << definition["line"].get<int>() << "  "
            << definition["reason"].get<std::string>() << "  " << Cell(definition["key"]) << " = "
            << Cell(definition["text"]) << "\n"
            << "    " << Escaped(definition["detail"].get<std::string>()) << "\n";
      }
    }
  }
}

}  // namespace plmusertype
