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
//
// A name is also looked up as a message key (the alias of a type of that
// name) and as a message text, for the current language settings, for each
// --language or, with --all-languages, for the untranslated messages and every
// language that a root has messages for. The candidates are the folders of
// the foundation's search plan for that language, in its order (each
// language of the chain, most specific first, in every root; then every
// root's untranslated folder), each folder's PLMUserType.msg read alone; the
// message catalogue as the library loads it (ZORLoadMsgCatalog over the same
// plan) says which message answers. A message whose text is empty is in force
// but gives no alias: GetAlias falls back.
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <unordered_set>

#include "CatalogueSources.h"
#include "Commands.h"
#include "KeyLocator.h"
#include "MessageCatalogues.h"
#include "UserTypeCatalogue.h"
#include "ZORMsgSearch.h"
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
  // Shared between the search plans of several languages (a root's
  // untranslated folder is in every plan), read once.
  std::shared_ptr<ZORRscCatalog> Reader = std::make_shared<ZORRscCatalog>();
  std::string File;      // the path the reader opened; empty when the root has no such file
  std::string Language;  // a message folder's language; empty for the untranslated folder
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
      const bool standing = record != byKey.end() && record->second->File() == definition.From->File &&
                            record->second->Line == definition.Line;
      if (!standing) {
        const std::string winner = record != byKey.end() ? " by " + Place(record->second->File(), record->second->Line) +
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
      const bool sameIndexKey = used != nullptr && used->IndexKey() == record->second->IndexKey();
      definitions.push_back(DefinitionJson(
          definition, false, sameIndexKey ? "registered later" : "different index key",
          sameIndexKey ? "lookups reach " + Quoted(used->Key) + " at " + Place(used->File(), used->Line) +
                             " first: it was registered earlier under the same index key " + Quoted(std::string(used->IndexKey()))
                       : "lookups reach " + Quoted(used->Key) + " at " + Place(used->File(), used->Line) +
                             " first: its index key " + Quoted(std::string(used->IndexKey())) + " comes before " +
                             Quoted(std::string(record->second->IndexKey())) + " in index order"));
    }
  }
  return {{"kind", "user type"}, {"definitions", definitions}};
}

// The message candidates of one language selection: every folder of the
// search plan that holds PLMUserType.msg, in the plan's order, and the
// message catalogue that the library loads from the plan.
struct MessageSearch {
  std::string Selection;               // the language asked for; "C" untranslated; empty: the current settings
  std::vector<std::string> Languages;  // the chain, most specific first
  std::vector<std::string> Rejected;   // what the search plan refused of the selection
  std::vector<RootFile> Files;
  ZORRscCatalog Merged;
};

// Reads the folders of plan, each alone. Readers of a folder already read for
// another plan are reused from folders. A file that the merged reading reached
// twice counts for its first folder only, as in ReadEachRoot.
void ReadMessageFolders(const ZORMsgSearchPlan& plan, std::map<std::string, const SearchRoot*>& roots,
                        std::map<std::string, std::shared_ptr<ZORRscCatalog>>& folders,
                        std::deque<SearchRoot>& unknownRoots, MessageSearch& search) {
  const std::string fileName = MessageFile();
  ZORLoadMsgCatalog(ZORString(MessageCatalogueName()), plan, search.Merged);
  for (const ZORString& language : plan.Languages) search.Languages.push_back(language.Bytes());
  for (const ZORString& rejected : plan.RejectedLanguages) search.Rejected.push_back(rejected.Bytes());
  ZORListValZORString existing;
  ZORFindMsgFolders(plan, existing);
  std::unordered_set<std::string> there;
  for (const ZORString& folder : existing) there.insert(folder.Bytes());
  std::set<std::string> unclaimed;
  for (const ZORString& read : search.Merged.GetFilesRead()) unclaimed.insert(read.Bytes());

  // The plan's folders are the languages times the roots, then every root's
  // untranslated folder (ZORMsgSearch.h).
  const int rootCount = plan.Roots.Size();
  for (int i = 0; rootCount > 0 && i < plan.Folders.Size(); ++i) {
    const std::string folder = plan.Folders[i + 1].Bytes();
    if (there.count(folder) == 0) continue;
    const int language = i / rootCount;
    const std::string rootText = plan.Roots[i % rootCount + 1].Bytes();
    RootFile file;
    file.Position = i % rootCount + 1;
    const SearchRoot*& root = roots[rootText];
    if (root == nullptr) {
      unknownRoots.push_back(SearchRoot{rootText, "environment", false});
      root = &unknownRoots.back();
    }
    file.Root = root;
    file.Language = language < plan.Languages.Size() ? plan.Languages[language + 1].Bytes() : std::string();
    std::shared_ptr<ZORRscCatalog>& reader = folders[folder];
    if (!reader) {
      reader = std::make_shared<ZORRscCatalog>();
      ZORListValZORString one;
      one.Append(ZORString(folder));
      reader->LoadFromFolders(ZORString(fileName), one);
    }
    file.Reader = reader;
    if (reader->GetFilesRead().Size() > 0 && unclaimed.erase(reader->GetFilesRead()[1].Bytes()) == 1) {
      file.File = reader->GetFilesRead()[1].Bytes();
    }
    if (!file.File.empty()) search.Files.push_back(std::move(file));
  }
}

// Why a message that the library does not answer with is shadowed by the one
// it answers with.
std::string MessageShadowedBy(const RootFile& candidate, const RootFile* winner, const std::string& place) {
  if (winner == nullptr) return "shadowed by " + place + ", earlier in search order";
  if (winner->Language == candidate.Language) {
    return "shadowed by " + place + (winner->Language.empty() ? ", among the untranslated messages of "
                                                              : ", in " + winner->Language + " of ") +
           (winner->Root->IsOverride ? "the override root" : "an earlier root");
  }
  if (candidate.Language.empty()) {
    return "shadowed by " + place + ": a message in " + winner->Language +
           " comes before the untranslated messages";
  }
  return "shadowed by " + place + ": " + winner->Language + " comes before " + candidate.Language +
         " in the language chain";
}

// The message candidates of name, by key (the alias of a type called name)
// or by text, in one language selection.
Json MessageKind(const std::string& name, bool byText, const MessageSearch& search, KeyLocator& locator) {
  Json definitions = Json::array();
  for (const RootFile& file : search.Files) {
    for (const Definition& definition : DefinitionsIn(file, name, byText, locator)) {
      if (!Skipped(definition, definitions)) {
        ZORString winningFile;
        int winningLine = 0;
        const bool defined = search.Merged.GetKeyOrigin(ZORString(definition.Key), winningFile, winningLine) == 1;
        const RootFile* winner = nullptr;
        for (const RootFile& other : search.Files) {
          if (defined && other.File == winningFile.Bytes()) winner = &other;
        }
        if (defined && definition.From->File == winningFile.Bytes() && definition.Line == winningLine) {
          definitions.push_back(DefinitionJson(
              definition, true, "in force",
              definition.Text.empty()
                  ? "the first message in search order, but its text is empty: GetAlias falls back (the type "
                    "dictionary's display name, or the name itself)"
                  : "the first message in search order: GetAlias answers with its text"));
        } else {
          std::string detail = MessageShadowedBy(file, winner, Place(winningFile.Bytes(), winningLine));
          ZORString answered;
          // A text matched: say which text the key shows instead.
          if (byText && defined && search.Merged.GetCatalogRsc(ZORString(definition.Key), answered, nullptr, 0) > 0) {
            detail += "; " + Quoted(definition.Key) + " shows " + Quoted(answered.Bytes());
          }
          definitions.push_back(DefinitionJson(definition, false, "shadowed", detail));
        }
      }
      definitions.back()["language"] = file.Language;
    }
  }
  Json languages = Json::array();
  for (const std::string& language : search.Languages) languages.push_back(language);
  return {{"kind", byText ? "message text" : "message"},
          {"language", search.Selection.empty() ? Json(nullptr) : Json(search.Selection)},
          {"languages", languages},
          {"definitions", definitions}};
}

// The language selections of the request, each with its candidates.
std::vector<std::unique_ptr<MessageSearch>> SearchMessages(const Request& request,
                                                           std::deque<SearchRoot>& unknownRoots) {
  std::vector<std::string> selections;
  if (request.AllLanguages) {
    for (const MessageLanguage& language : MessageLanguages()) {
      selections.push_back(language.Name.empty() ? "C" : language.Name);
    }
  }
  for (const std::string& language : request.Languages) selections.push_back(language.empty() ? "C" : language);
  if (selections.empty()) selections.push_back(std::string());

  std::map<std::string, const SearchRoot*> roots;
  for (const SearchRoot& root : request.Roots) roots.emplace(root.Text, &root);
  std::map<std::string, std::shared_ptr<ZORRscCatalog>> folders;
  std::vector<std::unique_ptr<MessageSearch>> searches;
  for (const std::string& selection : selections) {
    auto search = std::make_unique<MessageSearch>();
    search->Selection = selection;
    ReadMessageFolders(selection.empty() ? CurrentMessagePlan(true) : PlanFor(selection), roots, folders, unknownRoots,
                       *search);
    searches.push_back(std::move(search));
  }
  return searches;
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
  // Roots of the message search that the request does not name (none, as a
  // rule), kept where the definitions can point at them.
  std::deque<SearchRoot> unknownRoots;
  const std::vector<std::unique_ptr<MessageSearch>> messageSearches = SearchMessages(request, unknownRoots);

  Answer answer;
  answer.Document = NewDocument("why");
  for (const std::unique_ptr<MessageSearch>& search : messageSearches) {
    if (search->Selection.empty() || search->Rejected.empty()) continue;
    answer.Notes.push_back("--language " + Quoted(Escaped(search->Selection)) +
                           ": not a language name that the message search takes (letters, digits and \"_\", with "
                           "an optional .encoding or @modifier); only the untranslated messages are searched for it");
  }
  Json& answers = answer.Document["answers"] = Json::array();
  for (const std::string& name : request.Arguments) {
    Json kinds = Json::array();
    for (Json kind : {KeyKind("catalogue key", name, userTypeFiles, catalogue.Reader(), locator),
                      UserTypeKind(name, userTypeFiles, catalogue, locator),
                      KeyKind("late type", name, lateFiles, late, locator)}) {
      if (!kind["definitions"].empty()) kinds.push_back(std::move(kind));
    }
    for (const bool byText : {false, true}) {
      for (const std::unique_ptr<MessageSearch>& search : messageSearches) {
        Json kind = MessageKind(name, byText, *search, locator);
        if (!kind["definitions"].empty()) kinds.push_back(std::move(kind));
      }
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
      std::string heading = kind["kind"].get<std::string>();
      if (kind.contains("languages")) {
        // The language selection and its chain: "message, fr: fr, then untranslated".
        const Json& chain = kind["languages"];
        heading += kind["language"].is_null() ? ", current language settings: " : ", " + Cell(kind["language"]) + ": ";
        for (const Json& language : chain) heading += Cell(language) + ", then ";
        heading += chain.empty() ? "untranslated only" : "untranslated";
      }
      out << name << " (" << heading << ")" << (inForce ? "" : ": no definition is in force") << "\n";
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
