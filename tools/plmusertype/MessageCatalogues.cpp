#include "MessageCatalogues.h"

#include <filesystem>
#include <new>
#include <set>
#include <system_error>

#include "CatalogueSources.h"
#include "ZORRscCatalog.h"

namespace plmusertype {

ZORMsgSearchPlan PlanFor(const std::string& language) {
  ZORMsgEnvironment env;
  ZORReadMsgEnvironment(env);
  return PlanFor(env, language);
}

ZORMsgSearchPlan PlanFor(ZORMsgEnvironment env, const std::string& language) {
  env.Language = language;
  env.LcAll = language;
  ZORMsgSearchPlan plan;
  if (ZORPlanMsgSearch(env, plan) != 1) throw std::bad_alloc();
  return plan;
}

FileProbe Probe(const std::string& folder, const std::string& fileName) {
  ZORListValZORString folders;
  folders.Append(ZORString(folder));
  ZORRscCatalog reader;
  FileProbe probe;
  const int loaded = reader.LoadFromFolders(ZORString(fileName), folders);
  if (reader.LoadRanOutOfMemory()) throw std::bad_alloc();
  if (loaded == 1) {
    probe.Result = FileProbe::State::Found;
    probe.Path = reader.GetFilesRead()[1].Bytes();
    return probe;
  }
  for (const ZORRscDiagnostic& diagnostic : reader.GetDiagnostics()) {
    probe.Result = FileProbe::State::Unreadable;
    probe.Path = diagnostic.File.Bytes();
    probe.Problem = diagnostic.Message.Bytes();
  }
  return probe;
}

ZORMsgSearchPlan CurrentMessagePlan(bool withFolders) {
  ZORMsgEnvironment env;
  if (ZORReadMsgEnvironment(env) != 1) throw std::bad_alloc();
  ZORMsgSearchPlan plan;
  if (ZORPlanMsgSearch(env, plan, withFolders) != 1) throw std::bad_alloc();
  return plan;
}

ZORListValZORString CurrentMessageFolders(const ZORMsgSearchPlan& plan) {
  ZORListValZORString folders;
  if (ZORFindMsgFolders(plan, folders) != 1) throw std::bad_alloc();
  return folders;
}

std::vector<MessageLanguage> MessageLanguages() {
  ZORMsgEnvironment env;
  ZORReadMsgEnvironment(env);
  return MessageLanguages(env);
}

ZORMsgEnvironment RootsEnvironment(const std::vector<SearchRoot>& roots) {
  ZORMsgEnvironment env;
  std::string installPath;
  for (const SearchRoot& root : roots) {
    if (root.IsOverride) {
      env.OdtIn = root.Text;
      continue;
    }
    installPath += (installPath.empty() ? "" : ";") + root.Text;
  }
  if (!installPath.empty()) env.InstallPath = installPath;
  return env;
}

std::vector<MessageLanguage> MessageLanguages(const ZORMsgEnvironment& env) {
  const ZORMsgSearchPlan untranslated = PlanFor(env, "C");
  std::vector<MessageLanguage> languages;
  MessageLanguage plain;
  plain.Folders = untranslated.Folders;
  languages.push_back(plain);

  std::set<std::string> names;
  for (const ZORString& root : untranslated.Roots) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(std::filesystem::u8path(MessageFolder(root.Bytes())), error), end;
         !error && it != end; it.increment(error)) {
      if (!it->is_directory(error)) continue;
      const std::string name = it->path().filename().u8string();
      if (HoldsFile(InFolder(MessageFolder(root.Bytes()), name), MessageFile())) names.insert(name);
    }
  }
  for (const std::string& name : names) {
    const ZORMsgSearchPlan plan = PlanFor(env, name);
    // A folder name that no language setting selects is never read.
    if (plan.Languages.Size() == 0 || plan.Languages[1] != ZORString(name)) continue;
    MessageLanguage language;
    language.Name = name;
    for (int i = 1; i <= plan.Roots.Size(); ++i) language.Folders.Append(plan.Folders[i]);
    languages.push_back(std::move(language));
  }
  return languages;
}

std::vector<std::string> LanguageChain(const std::string& language) {
  std::vector<std::string> chain;
  for (const ZORString& name : PlanFor(language).Languages) chain.push_back(name.Bytes());
  return chain;
}

std::string LanguageLabel(const std::string& language) { return language.empty() ? "untranslated" : language; }

}  // namespace plmusertype
