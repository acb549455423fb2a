// paths: the roots in search order, where each came from, their catalogue and
// message folders, which files each holds, and the message search order of the
// current language settings.
//
// An installation may have thousands of roots: every file is read once, by
// the library's own loads (ReadFiles), and the answer is written root by root
// as it is made (Answer::Stream), in text or JSON, instead of being gathered
// into one document first; the JSON is the document JSON.md describes,
// written as PrintJson would write it.
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>
#include <unordered_map>

#include "CatalogueSources.h"
#include "Commands.h"
#include "JsonStream.h"
#include "LanguageSettings.h"
#include "MessageCatalogues.h"
#include "ReadFiles.h"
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

// Every file as the library reads it: the two catalogues from the path list
// of all roots, and each language's messages from its folders; what the root
// survey and the listings of the message folders showed to be absent is not
// opened.
ReadFiles ReadAsTheLibraryDoes(const std::vector<SearchRoot>& roots, const RootSurvey& survey,
                               const std::vector<MessageLanguage>& languages) {
  ReadFiles files;
  for (const std::string& name : {UserTypeCatalogueName(), LateTypeCatalogueName()}) {
    files.LoadCatalogue(name, roots, &survey);
  }
  for (const MessageLanguage& language : languages) {
    files.LoadFromFolders(MessageFile(), language.Folders, language.KnownMissing);
  }
  return files;
}

// sameFile is said of the files of the roots only.
Json FileJson(const std::string& name, const std::string& folder, const FileProbe& probe,
              const ReadFiles* sameFiles = nullptr) {
  Json file = {{"file", name}, {"path", InFolder(folder, name)}, {"state", StateText(probe)}};
  if (!probe.Problem.empty()) file["problem"] = probe.Problem;
  if (sameFiles != nullptr) {
    if (const std::string* again = sameFiles->SameFile(file["path"].get<std::string>())) file["sameFile"] = *again;
  }
  return file;
}

// What is known of the roots before their files are looked at: what the root
// survey saw, and each root's place among the message search's roots (whose
// listings tell which message files cannot be there).
struct RootsSeen {
  const RootSurvey& Survey;
  const std::unordered_map<std::string, std::size_t>& MessageRoot;  // by root text
};

// Whether the listing of root's message folder showed that folder, the
// language's folder there, holds no message file.
bool KnownMissing(const MessageLanguage& language, const RootsSeen& seen, const std::string& root,
                  const std::string& folder) {
  const auto it = seen.MessageRoot.find(root);
  if (it == seen.MessageRoot.end() || it->second >= language.KnownMissing.size()) return false;
  const std::size_t index = it->second;
  return language.KnownMissing[index] && language.Folders[static_cast<int>(index) + 1].Bytes() == folder;
}

Json RootJson(int position, const SearchRoot& root, const RootsSeen& seen,
              const std::vector<MessageLanguage>& languages, const ReadFiles& files) {
  const SurveyedRoot* surveyed = seen.Survey.Find(root.Text);
  bool exists = false;
  if (surveyed != nullptr) {
    exists = surveyed->IsFolder;  // as the root survey saw it, a moment ago
  } else {
    std::error_code error;
    exists = std::filesystem::is_directory(std::filesystem::u8path(root.Text), error);
  }
  const std::string catalogueFolder = surveyed != nullptr ? surveyed->CatalogueFolder : CatalogueFolder(root.Text);
  const std::string messageFolder = surveyed != nullptr ? surveyed->MessageFolder : MessageFolder(root.Text);
  const bool cataloguesAbsent = surveyed != nullptr && surveyed->CataloguesAbsent;
  Json catalogues = Json::array();
  for (const std::string& file : {UserTypeFile(), LateTypeFile()}) {
    catalogues.push_back(FileJson(file, catalogueFolder, files.State(catalogueFolder, file, cataloguesAbsent), &files));
  }
  const std::string messageFile = MessageFile();
  Json messages = Json::array();
  for (const MessageLanguage& language : languages) {
    const std::string relative = language.Name.empty() ? messageFile : InFolder(language.Name, messageFile);
    const std::string folder = language.Name.empty() ? messageFolder : InFolder(messageFolder, language.Name);
    const FileProbe probe = files.State(folder, messageFile, KnownMissing(language, seen, root.Text, folder));
    // Every language is listed once with the root that has it; the
    // untranslated file is listed for every root.
    if (!language.Name.empty() && probe.Result == FileProbe::State::Missing) continue;
    Json file = FileJson(relative, messageFolder, probe, &files);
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

// The members after the roots: the ignored roots, the language settings and
// the message search.
Json Settings(const Request& request, const ZORMsgEnvironment& env, const ZORMsgSearchPlan& plan,
              const ZORListValZORString& searchOrder, const MessageLanguage& untranslated, const ReadFiles& files) {
  Json document = Json::object();
  Json& ignored = document["ignoredRoots"] = Json::array();
  for (const IgnoredRoot& root : request.Ignored) {
    ignored.push_back({{"root", root.Text}, {"origin", root.Origin}, {"reason", root.Reason}});
  }

  const LanguageChoice choice = ExplainLanguages(env, plan);
  document["languages"] = Texts(plan.Languages);
  // Where the languages came from: null when there is none.
  document["languageSource"] = choice.Source.empty() ? Json(nullptr) : Json(choice.Source);
  document["rejectedLanguages"] = Texts(plan.RejectedLanguages);
  document["languageIgnored"] = LanguageIgnoredJson(choice);
  document["whyNoLanguage"] = choice.WhyNone.empty() ? Json(nullptr) : Json(choice.WhyNone);
  Json& search = document["messageSearch"] = Json::array();
  // The search ends with every root's untranslated folder, in root order.
  const int untranslatedFrom = searchOrder.Size() - untranslated.Folders.Size();
  for (int i = 1; i <= searchOrder.Size(); ++i) {
    const std::string& folder = searchOrder[i].Bytes();
    const int root = i - untranslatedFrom - 1;
    const bool missing = root >= 0 && static_cast<std::size_t>(root) < untranslated.KnownMissing.size() &&
                         untranslated.KnownMissing[static_cast<std::size_t>(root)] &&
                         untranslated.Folders[root + 1].Bytes() == folder;
    search.push_back(FileJson(MessageFile(), folder, files.State(folder, MessageFile(), missing)));
  }
  return document;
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

void WriteSettings(const Json& document, std::ostream& out) {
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

// What the answer is made from; each root's part is made as it is written.
struct PathsAnswer {
  std::vector<SearchRoot> Roots;
  RootSurvey Survey;
  std::unordered_map<std::string, std::size_t> MessageRoot;  // RootsSeen
  std::vector<MessageLanguage> Languages;
  ReadFiles Files;
  Json Settings;
};

void StreamPaths(const PathsAnswer& paths, bool json, std::ostream& out) {
  const RootsSeen seen{paths.Survey, paths.MessageRoot};
  if (!json) {
    int position = 0;
    for (const SearchRoot& root : paths.Roots) WriteRoot(RootJson(++position, root, seen, paths.Languages, paths.Files), out);
    WriteSettings(paths.Settings, out);
    return;
  }
  JsonArrayStream document(out);
  document.Begin(NewDocument("paths"), "roots");
  int position = 0;
  for (const SearchRoot& root : paths.Roots) document.Item(RootJson(++position, root, seen, paths.Languages, paths.Files));
  document.End(paths.Settings);
}

}  // namespace

Answer GatherPaths(const Request& request) {
  RequireRoots(request);
  auto paths = std::make_shared<PathsAnswer>();
  paths->Roots = request.Roots;
  paths->Survey = request.Survey;
  // One listing of each root's message folder serves both the languages
  // there and the message search order.
  ZORMsgEnvironment env;
  if (ZORReadMsgEnvironment(env) != 1) throw std::bad_alloc();
  const ZORMsgSearchPlan plan = CurrentMessagePlan();
  const std::vector<ZORMsgRootListing> listings = ListMessageRoots(plan);
  paths->Languages = MessageLanguages(env, listings);
  const ZORListValZORString searchOrder = CurrentMessageFolders(plan, listings);
  for (int i = 1; i <= plan.Roots.Size(); ++i) {
    paths->MessageRoot.emplace(plan.Roots[i].Bytes(), static_cast<std::size_t>(i - 1));
  }
  paths->Files = ReadAsTheLibraryDoes(paths->Roots, paths->Survey, paths->Languages);
  paths->Settings = Settings(request, env, plan, searchOrder, paths->Languages.front(), paths->Files);
  Answer answer;
  answer.Document = NewDocument("paths");
  const bool json = request.Json;
  answer.Stream = [paths, json](std::ostream& out) { StreamPaths(*paths, json, out); };
  return answer;
}

void WritePaths(const Json& document, std::ostream& out) {
  for (const Json& root : document["roots"]) WriteRoot(root, out);
  WriteSettings(document, out);
}

}  // namespace plmusertype
