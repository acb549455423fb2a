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
#include <utility>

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

// Each root's folders and what is known of them before their files are
// looked at, by the root's place in the search path.
struct RootFolders {
  std::string Catalogues;  // CatalogueFolder
  std::string Messages;    // MessageFolder
  bool Exists = false;
  // Nothing is at the catalogue folder, or a part of its path is not a folder,
  // so that no file below it can be opened; known on systems where the reader
  // then says "not found" for every file there (not on Windows).
  bool CataloguesAbsent = false;
  // The root's place among the message search's roots, whose listings tell
  // which message files cannot be there; npos when it has none.
  std::size_t MessageRoot = std::string::npos;
};

std::vector<RootFolders> FoldersOf(const std::vector<SearchRoot>& roots, const RootSurvey& survey,
                                   const ZORMsgSearchPlan& plan, const MessageLanguage& untranslated) {
  std::unordered_map<std::string, std::size_t> messageRoots;
  for (int i = 1; i <= plan.Roots.Size(); ++i) {
    messageRoots.emplace(plan.Roots[i].Bytes(), static_cast<std::size_t>(i - 1));
  }
  std::vector<RootFolders> folders(roots.size());
  for (std::size_t r = 0; r < roots.size(); ++r) {
    const std::string& text = roots[r].Text;
    RootFolders& root = folders[r];
    root.Catalogues = CatalogueFolder(text);
    const auto place = messageRoots.find(text);
    if (place != messageRoots.end() && static_cast<int>(place->second) < untranslated.Folders.Size()) {
      root.MessageRoot = place->second;
      // The untranslated folders are every message root's MessageFolder.
      root.Messages = untranslated.Folders[static_cast<int>(place->second) + 1].Bytes();
    } else {
      root.Messages = MessageFolder(text);
    }
    std::error_code error;
    if (const SurveyedRoot* seen = survey.Find(text)) {
      root.Exists = seen->IsFolder;  // as the root survey saw it, a moment ago
    } else {
      root.Exists = std::filesystem::is_directory(std::filesystem::u8path(text), error);
    }
#if !defined(_WIN32)
    // status() reports a missing file both as not_found and as an error.
    root.CataloguesAbsent = std::filesystem::status(std::filesystem::u8path(root.Catalogues), error).type() ==
                            std::filesystem::file_type::not_found;
#endif
  }
  return folders;
}

// Every file as the library reads it: the two catalogues from the path list
// of all roots, and each language's messages from its folders; what the root
// folders and the listings of the message folders show to be absent is not
// opened.
ReadFiles ReadAsTheLibraryDoes(const std::vector<SearchRoot>& roots, const std::vector<RootFolders>& folders,
                               const std::vector<MessageLanguage>& languages) {
  std::vector<std::string> catalogueFolders;
  std::vector<bool> absent;
  for (const RootFolders& root : folders) {
    catalogueFolders.push_back(root.Catalogues);
    absent.push_back(root.CataloguesAbsent);
  }
  ReadFiles files;
  for (const std::string& name : {UserTypeCatalogueName(), LateTypeCatalogueName()}) {
    files.LoadCatalogue(name, roots, catalogueFolders, absent);
  }
  for (const MessageLanguage& language : languages) {
    files.LoadFromFolders(MessageFile(), language.Folders, language.KnownMissing);
  }
  return files;
}

// sameFile is said of the files of the roots only.
// Members are added in their order, each moved in: with thousands of roots,
// copying every part of a document into the next is most of the work.
Json FileJson(const std::string& name, const std::string& folder, const FileProbe& probe,
              const ReadFiles* sameFiles = nullptr) {
  std::string path = InFolder(folder, name);
  const std::string* again = sameFiles != nullptr ? sameFiles->SameFile(path) : nullptr;
  Json file = Json::object();
  file["file"] = name;
  file["path"] = std::move(path);
  file["state"] = StateText(probe);
  if (!probe.Problem.empty()) file["problem"] = probe.Problem;
  if (again != nullptr) file["sameFile"] = *again;
  return file;
}

// Whether the listing of the root's message folder showed that folder, the
// language's folder there, holds no message file.
bool KnownMissing(const MessageLanguage& language, const RootFolders& root, const std::string& folder) {
  if (root.MessageRoot >= language.KnownMissing.size()) return false;
  return language.KnownMissing[root.MessageRoot] &&
         language.Folders[static_cast<int>(root.MessageRoot) + 1].Bytes() == folder;
}

Json RootJson(int position, const SearchRoot& root, const RootFolders& folders,
              const std::vector<MessageLanguage>& languages, const ReadFiles& files) {
  const bool exists = folders.Exists;
  const std::string& catalogueFolder = folders.Catalogues;
  const std::string& messageFolder = folders.Messages;
  const bool cataloguesAbsent = folders.CataloguesAbsent;
  Json catalogues = Json::array();
  for (const std::string& file : {UserTypeFile(), LateTypeFile()}) {
    catalogues.push_back(FileJson(file, catalogueFolder, files.State(catalogueFolder, file, cataloguesAbsent), &files));
  }
  const std::string messageFile = MessageFile();
  Json messages = Json::array();
  for (const MessageLanguage& language : languages) {
    const std::string relative = language.Name.empty() ? messageFile : InFolder(language.Name, messageFile);
    const std::string folder = language.Name.empty() ? messageFolder : InFolder(messageFolder, language.Name);
    const FileProbe probe = files.State(folder, messageFile, KnownMissing(language, folders, folder));
    // Every language is listed once with the root that has it; the
    // untranslated file is listed for every root.
    if (!language.Name.empty() && probe.Result == FileProbe::State::Missing) continue;
    Json file = FileJson(relative, messageFolder, probe, &files);
    file["language"] = language.Name;
    messages.push_back(std::move(file));
  }
  Json answer = Json::object();
  answer["position"] = position;
  answer["root"] = root.Text;
  answer["origin"] = root.Origin;
  answer["exists"] = exists;
  answer["catalogueFolder"] = catalogueFolder;
  answer["catalogues"] = std::move(catalogues);
  answer["messageFolder"] = messageFolder;
  answer["messages"] = std::move(messages);
  return answer;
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
  std::vector<RootFolders> Folders;  // by the root's place in Roots
  std::vector<MessageLanguage> Languages;
  ReadFiles Files;
  Json Settings;
};

void StreamPaths(const PathsAnswer& paths, bool json, std::ostream& out) {
  const auto root = [&paths](std::size_t r) {
    return RootJson(static_cast<int>(r) + 1, paths.Roots[r], paths.Folders[r], paths.Languages, paths.Files);
  };
  if (!json) {
    for (std::size_t r = 0; r < paths.Roots.size(); ++r) WriteRoot(root(r), out);
    WriteSettings(paths.Settings, out);
    return;
  }
  JsonArrayStream document(out);
  document.Begin(NewDocument("paths"), "roots");
  for (std::size_t r = 0; r < paths.Roots.size(); ++r) document.Item(root(r));
  document.End(paths.Settings);
}

}  // namespace

Answer GatherPaths(const Request& request) {
  RequireRoots(request);
  auto paths = std::make_shared<PathsAnswer>();
  paths->Roots = request.Roots;
  // One listing of each root's message folder serves both the languages
  // there and the message search order.
  ZORMsgEnvironment env;
  if (ZORReadMsgEnvironment(env) != 1) throw std::bad_alloc();
  const ZORMsgSearchPlan plan = CurrentMessagePlan();
  const std::vector<ZORMsgRootListing> listings = ListMessageRoots(plan);
  paths->Languages = MessageLanguages(env, listings);
  const ZORListValZORString searchOrder = CurrentMessageFolders(plan, listings);
  paths->Folders = FoldersOf(paths->Roots, request.Survey, plan, paths->Languages.front());
  paths->Files = ReadAsTheLibraryDoes(paths->Roots, paths->Folders, paths->Languages);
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
