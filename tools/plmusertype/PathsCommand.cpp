// paths: the roots in search order, where each came from, their catalogue and
// message folders, which files each holds, and the message search order of the
// current language settings.
#include <filesystem>
#include <system_error>

#include "CatalogueSources.h"
#include "Commands.h"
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

Json FileJson(const std::string& name, const std::string& folder, const FileProbe& probe) {
  Json file = {{"file", name}, {"path", InFolder(folder, name)}, {"state", StateText(probe)}};
  if (!probe.Problem.empty()) file["problem"] = probe.Problem;
  return file;
}

std::string StateLine(const FileProbe& probe) {
  return probe.Problem.empty() ? StateText(probe) : std::string(StateText(probe)) + " (" + probe.Problem + ")";
}

}  // namespace

int RunPaths(const Request& request, std::ostream& out, std::ostream& err) {
  if (request.Roots.empty()) return NoRoots(err);
  const std::string messageFile = std::string(kMessageCatalogue) + ".msg";
  const std::vector<MessageLanguage> languages = MessageLanguages();

  Json roots = Json::array();
  int position = 0;
  for (const SearchRoot& root : request.Roots) {
    ++position;
    std::error_code error;
    const bool exists = std::filesystem::is_directory(std::filesystem::u8path(root.Text), error);
    const std::string catalogueFolder = CatalogueFolder(root.Text);
    const std::string messageFolder = MessageFolder(root.Text);

    Json catalogues = Json::array();
    Columns catalogueLines;
    for (const char* name : {kUserTypeCatalogue, kLateTypeCatalogue}) {
      const std::string file = std::string(name) + ".rsc";
      const FileProbe probe = Probe(catalogueFolder, file);
      catalogues.push_back(FileJson(file, catalogueFolder, probe));
      catalogueLines.Add({file, StateLine(probe)});
    }
    Json messages = Json::array();
    Columns messageLines;
    for (const MessageLanguage& language : languages) {
      const std::string relative = language.Name.empty() ? messageFile : InFolder(language.Name, messageFile);
      const std::string folder = language.Name.empty() ? messageFolder : InFolder(messageFolder, language.Name);
      const FileProbe probe = Probe(folder, messageFile);
      // Every language is listed once with the root that has it; the
      // untranslated file is listed for every root.
      if (!language.Name.empty() && probe.Result == FileProbe::State::Missing) continue;
      Json file = FileJson(relative, messageFolder, probe);
      file["language"] = language.Name;
      messages.push_back(std::move(file));
      messageLines.Add({relative, StateLine(probe)});
    }

    roots.push_back({{"position", position},
                     {"root", root.Text},
                     {"origin", root.Origin},
                     {"exists", exists},
                     {"catalogueFolder", catalogueFolder},
                     {"catalogues", catalogues},
                     {"messageFolder", messageFolder},
                     {"messages", messages}});
    if (request.Json) continue;
    out << "root " << position << ": " << Shown(root.Text) << " (from " << root.Origin << ")"
        << (exists ? "" : ": no such folder") << "\n";
    out << "  catalogue folder " << Shown(catalogueFolder) << "\n";
    catalogueLines.Print(out, "    ");
    out << "  message folder " << Shown(messageFolder) << "\n";
    messageLines.Print(out, "    ");
  }

  const ZORMsgSearchPlan plan = CurrentMessagePlan();
  ZORMsgEnvironment env;
  ZORReadMsgEnvironment(env);
  const std::string languageSource = ZORMsgLanguageSource(env);
  Json planLanguages = Json::array();
  for (const ZORString& language : plan.Languages) planLanguages.push_back(language.Bytes());
  Json rejected = Json::array();
  for (const ZORString& language : plan.RejectedLanguages) rejected.push_back(language.Bytes());
  Json search = Json::array();
  Columns searchLines;
  int order = 0;
  for (const ZORString& folder : plan.Folders) {
    const FileProbe probe = Probe(folder.Bytes(), messageFile);
    search.push_back(FileJson(messageFile, folder.Bytes(), probe));
    searchLines.Add({std::to_string(++order), Shown(InFolder(folder.Bytes(), messageFile)), StateLine(probe)});
  }

  if (request.Json) {
    PrintJson(out, {{"roots", roots},
                    {"languages", planLanguages},
                    {"languageSource", languageSource},
                    {"rejectedLanguages", rejected},
                    {"messageSearch", search}});
    return kExitOk;
  }
  std::string languageLine;
  for (const auto& language : planLanguages) languageLine += " " + language.get<std::string>();
  out << "languages:" << (languageLine.empty() ? " none (untranslated messages only)" : languageLine) << "\n";
  if (!languageSource.empty()) out << "  from " << languageSource << "\n";
  for (const auto& language : rejected) {
    out << "  left out: " << Shown(language.get<std::string>()) << " (not a language name)\n";
  }
  out << "message search order:\n";
  searchLines.Print(out, "  ");
  return kExitOk;
}

}  // namespace plmusertype
