// paths: the roots in search order, where each came from, their catalogue and
// message folders, which files each holds, and the message search order of the
// current language settings.
#include <filesystem>
#include <map>
#include <new>
#include <system_error>

#include "CatalogueSources.h"
#include "Commands.h"
#include "LanguageSettings.h"
#include "MessageCatalogues.h"
#include "ToolText.h"

namespace plmusertype {

namespace {

const char* StateText(const FileProbe& probe) {
  switch (probe.Result) {
    case FileProbe::State::Found:
      return "found";
    case FileProbe::State::Unreadable:
      return "unreadable";
    case FileProbe::State::Missing:
      break;
  }
  return "not found";
}

// A path with "/" for every separator, to compare the tool's paths with the
// reader's.
std::string Comparable(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

// The files that the library's reader skips as one it read already (two
// roots, or two names, for one file), by path, with the reader's words.
using SameFiles = std::map<std::string, std::string>;

void NoteSameFiles(const ZORRscCatalog& reader, SameFiles& same) {
  if (reader.LoadRanOutOfMemory()) throw std::bad_alloc();
  for (const ZORRscDiagnostic& diagnostic : reader.GetDiagnostics()) {
    if (diagnostic.Code.Bytes() == "same-file") same[Comparable(diagnostic.File.Bytes())] = diagnostic.Message.Bytes();
  }
}

SameFiles ReadAsTheLibraryDoes(const std::vector<SearchRoot>& roots, const std::vector<MessageLanguage>& languages) {
  SameFiles same;
  for (const std::string& name : {UserTypeCatalogueName(), LateTypeCatalogueName()}) {
    ZORRscCatalog reader;
    reader.LoadRscCatalog(ZORString(name), CataloguePathList(roots));
    NoteSameFiles(reader, same);
  }
  for (const MessageLanguage& language : languages) {
    ZORRscCatalog reader;
    reader.LoadFromFolders(ZORString(MessageFile()), language.Folders);
    NoteSameFiles(reader, same);
  }
  return same;
}

Json FileJson(const std::string& name, const std::string& folder, const FileProbe& probe,
              const SameFiles* same = nullptr) {
  Json file = {{"file", name}, {"path", InFolder(folder, name)}, {"state", StateText(probe)}};
  if (!probe.Problem.empty()) file["problem"] = probe.Problem;
  if (same != nullptr) {
    const auto again = same->find(Comparable(file["path"].get<std::string>()));
    if (again != same->end()) file["sameFile"] = again->second;
  }
  return file;
}

Json RootJson(int position, const SearchRoot& root, const std::vector<MessageLanguage>& languages,
              const SameFiles& same) {
  std::error_code error;
  const bool exists = std::filesystem::is_directory(std::filesystem::u8path(root.Text), error);
  const std::string catalogueFolder = CatalogueFolder(root.Text);
  const std::string messageFolder = MessageFolder(root.Text);
  Json catalogues = Json::array();
  for (const std::string& file : {UserTypeFile(), LateTypeFile()}) {
    catalogues.push_back(FileJson(file, catalogueFolder, Probe(catalogueFolder, file), &same));
  }
  const std::string messageFile = MessageFile();
  Json messages = Json::array();
  for (const MessageLanguage& language : languages) {
    const std::string relative = language.Name.empty() ? messageFile : InFolder(language.Name, messageFile);
    const std::string folder = language.Name.empty() ? messageFolder : InFolder(messageFolder, language.Name);
    const FileProbe probe = Probe(folder, messageFile);
    // Every language is listed once with the root that has it; the
    // untranslated file is listed for every root.
    if (!language.Name.empty() && probe.Result == FileProbe::State::Missing) continue;
    Json file = FileJson(relative, messageFolder, probe, &same);
    file["language"] = language.Name;
    messages.push_back(std::move(file));
  }
  return {{"position", position},
          {"root", root.Text},
          {"origin", root.Origin},
          {"exists", exists},
          {"catalogueFolder", catalogueFolder},
          {"catalogues", catalogues},
          {"messageFolder", messageFolder},
          {"messages", messages}};
}

Json Texts(const ZORListValZORString& list) {
  Json texts = Json::array();
  for (const ZORString& text : list) texts.push_back(text.Bytes());
  return texts;
}

std::string StateLine(const Json& file) {
  const std::string state = file["state"].get<std::string>();
  if (file.contains("problem")) return state + " (" + Escaped(file["problem"].get<std::string>()) + ")";
  if (file.contains("sameFile")) return state + " (" + Escaped(file["sameFile"].get<std::string>()) + ")";
  return state;
}

// Every file by its whole path, so that a line can be copied to a shell.
void WriteRoot(const Json& root, std::ostream& out) {
  out << "root " << root["position"].get<int>() << ": " << Cell(root["root"]) << " (from "
      << root["origin"].get<std::string>() << ")" << (root["exists"].get<bool>() ? "" : ": no such folder") << "\n";
  out << "  catalogues:\n";
  Columns catalogues;
  for (const Json& file : root["catalogues"]) catalogues.Add({Escaped(file["path"].get<std::string>()), StateLine(file)});
  catalogues.Print(out, "    ");
  out << "  messages:\n";
  Columns messages;
  for (const Json& file : root["messages"]) messages.Add({Escaped(file["path"].get<std::string>()), StateLine(file)});
  messages.Print(out, "    ");
}

}  // namespace

Answer GatherPaths(const Request& request) {
  RequireRoots(request);
  const std::vector<MessageLanguage> languages = MessageLanguages();
  Answer answer;
  Json& document = answer.Document = NewDocument("paths");

  const SameFiles same = ReadAsTheLibraryDoes(request.Roots, languages);
  Json& roots = document["roots"] = Json::array();
  for (const SearchRoot& root : request.Roots)
    roots.push_back(RootJson(static_cast<int>(roots.size()) + 1, root, languages, same));
  Json& ignored = document["ignoredRoots"] = Json::array();
  for (const IgnoredRoot& root : request.Ignored) {
    ignored.push_back({{"root", root.Text}, {"origin", root.Origin}, {"reason", root.Reason}});
  }

  const ZORMsgSearchPlan plan = CurrentMessagePlan();
  ZORMsgEnvironment env;
  if (ZORReadMsgEnvironment(env) != 1) throw std::bad_alloc();
  const LanguageChoice choice = ExplainLanguages(env, plan);
  document["languages"] = Texts(plan.Languages);
  // Where the languages came from: null when there is none.
  document["languageSource"] = choice.Source.empty() ? Json(nullptr) : Json(choice.Source);
  document["rejectedLanguages"] = Texts(plan.RejectedLanguages);
  document["languageIgnored"] = LanguageIgnoredJson(choice);
  document["whyNoLanguage"] = choice.WhyNone.empty() ? Json(nullptr) : Json(choice.WhyNone);
  Json& search = document["messageSearch"] = Json::array();
  for (const ZORString& folder : CurrentMessageFolders(plan)) {
    search.push_back(FileJson(MessageFile(), folder.Bytes(), Probe(folder.Bytes(), MessageFile())));
  }
  return answer;
}

void WritePaths(const Json& document, std::ostream& out) {
  for (const Json& root : document["roots"]) WriteRoot(root, out);
  for (const Json& root : document["ignoredRoots"]) {
    out << "ignored: " << Cell(root["root"]) << " (from " << root["origin"].get<std::string>()
        << "): " << root["reason"].get<std::string>() << "\n";
  }
  std::string languageLine;
  for (const Json& language : document["languages"]) languageLine += " " + Cell(language);
  out << "languages:" << (languageLine.empty() ? " none (untranslated messages only)" : languageLine) << "\n";
  if (!document["languageSource"].is_null()) out << "  from " << document["languageSource"].get<std::string>() << "\n";
  if (!document["whyNoLanguage"].is_null()) out << "  " << document["whyNoLanguage"].get<std::string>() << "\n";
  for (const Json& language : document["rejectedLanguages"]) {
    out << "  left out: " << Cell(language) << " (not a language name)\n";
  }
  out << "message search order:\n";
  Columns search;
  int order = 0;
  for (const Json& file : document["messageSearch"])
    search.Add({std::to_string(++order), Escaped(file["path"].get<std::string>()), StateLine(file)});
  search.Print(out, "  ");
}

}  // namespace plmusertype
