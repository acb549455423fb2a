#include "MessageCatalogues.h"

#include <filesystem>
#include <new>
#include <set>
#include <system_error>
#include <unordered_set>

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

ZORListValZORString CurrentMessageFolders(const ZORMsgSearchPlan& plan,
                                          const std::vector<ZORMsgRootListing>& listings) {
  ZORListValZORString folders;
  if (ZORFindMsgFoldersListed(plan, listings, folders) != 1) throw std::bad_alloc();
  return folders;
}

std::vector<ZORMsgRootListing> ListMessageRoots(const ZORMsgSearchPlan& plan) {
  std::vector<ZORMsgRootListing> listings;
  if (ZORListMsgRoots(plan, listings) != 1) throw std::bad_alloc();
  return listings;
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
  return MessageLanguages(env, ListMessageRoots(PlanFor(env, "C")));
}

namespace {

// Whether the entry of a listed resources/msgcatalog is a folder, following a
// link: a link to nothing, or one that cannot be followed, is none.
bool IsFolderEntry(const std::string& messages, const ZORMsgFolderEntry& entry) {
  switch (entry.Type) {
    case ZORMsgFolderEntry::Kind::Folder:
      return true;
    case ZORMsgFolderEntry::Kind::NotFolder:
      return false;
    case ZORMsgFolderEntry::Kind::Unknown:
      break;
  }
  std::error_code error;
  return std::filesystem::is_directory(std::filesystem::u8path(InFolder(messages, entry.Name)), error);
}

std::string AsciiLower(std::string name) {
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

// What a listing of a resources/msgcatalog tells of the names below it: which
// can be opened there. A name can only be known to be missing where the
// listing was made and no entry has a name beyond ASCII (which a file system
// may fold or normalise); names are compared in any ASCII case, as a file
// system may match them without case. Nothing is known on Windows, which also
// opens names that no listing shows (short names, names with trailing dots).
class ListedNames {
 public:
  explicit ListedNames(const ZORMsgRootListing& listing) {
#if defined(_WIN32)
    (void)listing;
#else
    known_ = listing.Result == ZORMsgRootListing::State::Listed;
    for (const ZORMsgFolderEntry& entry : listing.Entries) {
      for (const char c : entry.Name) {
        if (static_cast<unsigned char>(c) >= 0x80) known_ = false;
      }
      if (!known_) break;
      lowered_.insert(AsciiLower(entry.Name));
    }
#endif
  }

  // Whether the listing shows that name cannot be opened there.
  bool Missing(const std::string& name) const {
    // A name longer than some file systems take is refused as too long, not as missing.
    constexpr std::size_t kLongestPlainName = 128;
    return known_ && name.size() < kLongestPlainName && lowered_.count(AsciiLower(name)) == 0;
  }

 private:
  bool known_ = false;
  std::unordered_set<std::string> lowered_;
};

// Per listing, whether its folder cannot hold the file `name` (the
// untranslated file) or the folder `name`.
std::vector<bool> KnownMissing(const std::vector<ListedNames>& listings, const std::string& name) {
  std::vector<bool> missing(listings.size(), false);
  for (std::size_t i = 0; i < listings.size(); ++i) missing[i] = listings[i].Missing(name);
  return missing;
}

}  // namespace

ZORListValZORString MessageFoldersToRead(const ZORMsgSearchPlan& plan, const std::vector<ZORMsgRootListing>& listings) {
  const ZORListValZORString folders = CurrentMessageFolders(plan, listings);
  // The search's folders end with every root's untranslated folder, in root order.
  const int roots = static_cast<int>(listings.size());
  if (folders.Size() < roots) throw std::bad_alloc();
  const int firstUntranslated = folders.Size() - roots + 1;
  const std::string file = MessageFile();
  ZORListValZORString read;
  for (int i = 1; i <= folders.Size(); ++i) {
    if (i >= firstUntranslated && ListedNames(listings[static_cast<std::size_t>(i - firstUntranslated)]).Missing(file)) {
      continue;
    }
    read.Append(folders[i]);
  }
  return read;
}

std::vector<MessageLanguage> MessageLanguages(const ZORMsgEnvironment& env,
                                              const std::vector<ZORMsgRootListing>& listings) {
  const ZORMsgSearchPlan untranslated = PlanFor(env, "C");
  if (listings.size() != static_cast<std::size_t>(untranslated.Roots.Size())) throw std::bad_alloc();
  std::vector<ListedNames> listed;
  listed.reserve(listings.size());
  for (const ZORMsgRootListing& listing : listings) listed.emplace_back(listing);
  std::vector<MessageLanguage> languages;
  MessageLanguage plain;
  plain.Folders = untranslated.Folders;
  plain.KnownMissing = KnownMissing(listed, MessageFile());
  languages.push_back(plain);

  std::set<std::string> names;
  for (std::size_t r = 0; r < listings.size(); ++r) {
    // The untranslated plan's folders are every root's resources/msgcatalog.
    const std::string& messages = untranslated.Folders[static_cast<int>(r) + 1].Bytes();
    for (const ZORMsgFolderEntry& entry : listings[r].Entries) {
      // A name already found is not looked at again: only the set of names counts.
      if (names.count(entry.Name) != 0 || !IsFolderEntry(messages, entry)) continue;
      if (HoldsFile(InFolder(messages, entry.Name), MessageFile())) names.insert(entry.Name);
    }
  }
  for (const std::string& name : names) {
    const ZORMsgSearchPlan plan = PlanFor(env, name);
    // A folder name that no language setting selects is never read.
    if (plan.Languages.Size() == 0 || plan.Languages[1] != ZORString(name)) continue;
    MessageLanguage language;
    language.Name = name;
    for (int i = 1; i <= plan.Roots.Size(); ++i) language.Folders.Append(plan.Folders[i]);
    language.KnownMissing = KnownMissing(listed, name);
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
