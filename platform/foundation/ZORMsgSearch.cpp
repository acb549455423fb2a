#include "ZORMsgSearch.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ZORGetEnv.h"
#include "ZORPathList.h"
#include "detail/ZORCatalogueFiles.h"
#include "detail/ZORNativePath.h"

#if defined(_WIN32)
#  include "ZORResult.h"  // windows.h
#  include "ZORUtf8.h"
#else
#  include <dirent.h>

#  include <cerrno>
#endif

namespace {

#if defined(_WIN32)
constexpr const char* kSeparator = "\\";
#else
constexpr const char* kSeparator = "/";
#endif

std::optional<std::string> ReadVariable(const char* name) {
  const char* value = ZORGetEnv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

#if defined(_WIN32)
// The user's display language, as gettext falls back on it on Windows.
std::optional<std::string> ReadDisplayLanguage() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  const LCID display = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
  if (LCIDToLocaleName(display, name, LOCALE_NAME_MAX_LENGTH, 0) <= 1 &&
      GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) <= 1) {
    return std::nullopt;
  }
  std::u16string units;
  for (const wchar_t* p = name; *p != 0; ++p) units += static_cast<char16_t>(*p);
  const std::string locale = ZORLocaleOfLanguageTag(zor::EncodeUtf8(units.data(), units.size()));
  if (locale.empty()) return std::nullopt;
  return locale;
}
#endif

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLanguageChar(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_'; }

// ll_CC of ll_CC.encoding@modifier.
std::string_view LanguageBase(std::string_view item) { return item.substr(0, item.find_first_of(".@")); }

// modifier of ll_CC.encoding@modifier; empty when there is none.
std::string_view LanguageModifier(std::string_view item) {
  const std::size_t at = item.find('@');
  return at == std::string_view::npos ? std::string_view() : item.substr(at + 1);
}

bool IsUntranslated(std::string_view base) { return base == "C" || base == "POSIX"; }

bool IsLanguageName(std::string_view name) {
  for (char c : name) {
    if (!IsLanguageChar(c)) return false;
  }
  return true;
}

// The base and the modifier become folder names: both must be plain names.
bool IsSafeLanguage(std::string_view item, std::string_view base, std::string_view modifier) {
  if (base.empty()) return false;
  if (item.find_first_of("/\\") != std::string_view::npos || item.find("..") != std::string_view::npos) return false;
  return IsLanguageName(base) && IsLanguageName(modifier);
}

// The gettext modifier that names a script (ISO 15924) in locale names, as
// in sr_RS@latin; null for a script that locale names do not mark (zh-Hant-TW
// is zh_TW) or a subtag that is not a script.
const char* ScriptModifier(std::string_view subtag) {
  if (subtag.size() != 4) return nullptr;
  static const std::pair<const char*, const char*> kScripts[] = {
      {"arab", "arabic"},  {"cyrl", "cyrillic"}, {"deva", "devanagari"}, {"guru", "gurmukhi"},
      {"latn", "latin"},   {"mong", "mongolian"}, {"tfng", "tifinagh"},
  };
  std::string lower(subtag);
  for (char& c : lower) {
    if (!IsAsciiLetter(c)) return nullptr;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (const auto& [script, modifier] : kScripts) {
    if (lower == script) return modifier;
  }
  return nullptr;
}

struct Locale {
  const std::string* value = nullptr;
  const char* source = "";
};

// gettext's choice: the first non-empty of the three variables, then (where
// the system has one) the display language.
Locale ChooseLocale(const ZORMsgEnvironment& env) {
  const std::pair<const std::optional<std::string>*, const char*> variables[] = {
      {&env.LcAll, "LC_ALL"}, {&env.LcMessages, "LC_MESSAGES"}, {&env.Lang, "LANG"},
      {&env.DisplayLanguage, "display language"}};
  for (const auto& [value, name] : variables) {
    if (value->has_value() && !(*value)->empty()) return Locale{&**value, name};
  }
  return Locale{};
}

// Only exactly "C" and "POSIX" mean no language: under "C.UTF-8" glibc's
// gettext still honours "LANGUAGE".
bool HasLanguage(const Locale& locale) { return locale.value != nullptr && !IsUntranslated(*locale.value); }

bool UsesLanguageVariable(const ZORMsgEnvironment& env) { return env.Language && !env.Language->empty(); }

// Appends each text to list once, at its first place, in constant time.
class OnceList {
 public:
  explicit OnceList(ZORListValZORString& list) : list_(list) {}
  void Append(std::string_view text) {
    if (!seen_.insert(std::string(text)).second) return;
    list_.Append(ZORString(std::string(text)));
  }

 private:
  ZORListValZORString& list_;
  std::unordered_set<std::string> seen_;
};

void PlanLanguages(const ZORMsgEnvironment& env, ZORMsgSearchPlan& plan) {
  const Locale locale = ChooseLocale(env);
  if (!HasLanguage(locale)) return;
  const std::string& items = UsesLanguageVariable(env) ? *env.Language : *locale.value;
  OnceList languages(plan.Languages);
  std::size_t start = 0;
  while (start <= items.size()) {
    std::size_t end = items.find(':', start);
    if (end == std::string::npos) end = items.size();
    const std::string_view item = std::string_view(items).substr(start, end - start);
    start = end + 1;
    if (item.empty()) continue;
    const std::string_view base = LanguageBase(item);
    if (IsUntranslated(base)) return;  // gettext: untranslated from here on
    const std::string_view modifier = LanguageModifier(item);
    if (!IsSafeLanguage(item, base, modifier)) {
      plan.RejectedLanguages.Append(ZORString(std::string(item)));
      continue;
    }
    // gettext's order: the modifier weighs more than the territory, so
    // ll_CC@mod, ll@mod, then ll_CC, ll.
    const std::size_t underscore = base.find('_');
    const bool territory = underscore != std::string_view::npos && underscore > 0;
    const std::string_view language = territory ? base.substr(0, underscore) : base;
    if (!modifier.empty()) {
      languages.Append(std::string(base) + "@" + std::string(modifier));
      if (territory) languages.Append(std::string(language) + "@" + std::string(modifier));
    }
    languages.Append(base);
    if (territory) languages.Append(language);
  }
}

void PlanRoots(const ZORMsgEnvironment& env, ZORMsgSearchPlan& plan) {
  OnceList roots(plan.Roots);
  if (env.OdtIn) {
    if (ZORIsIgnoredOverrideRoot(std::string_view(*env.OdtIn))) {
      plan.OverrideRootIgnored = true;
    } else if (ZORIsSearchRoot(std::string_view(*env.OdtIn))) {
      roots.Append(*env.OdtIn);
    }
  }
  if (env.InstallPath) {
    for (const std::string_view root : ZORSplitInstallPath(std::string_view(*env.InstallPath))) {
      if (ZORIsSearchRoot(root)) roots.Append(root);
    }
  }
}

std::string MessagesFolder(const ZORString& root) {
  return root.Bytes() + kSeparator + "resources" + kSeparator + "msgcatalog";
}

// Language folder names as the file system matches them: Windows (and macOS)
// do not tell ASCII case apart, and language names are ASCII only.
std::string MatchKey(std::string_view name) {
  std::string key(name);
#if defined(_WIN32) || defined(__APPLE__)
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
#endif
  return key;
}

using Listing = ZORMsgRootListing::State;
using EntryKind = ZORMsgFolderEntry::Kind;

// Calls visit with the name of every entry of folder (in the system's own
// form) and what the listing says it is. Through the system's own calls: they
// report a lack of memory as an error, where the standard library's directory
// iterator may end the process.
template <class Visit>
Listing ListFolder(const std::string& folder, Visit visit) {
#if defined(_WIN32)
  // Through FileInFolder: a folder too long for the ordinary form is listed
  // in the extended-length one, as the reader then opens its files.
  const std::string search = zor::FileInFolder(folder, "*");
  const std::u16string units = zor::DecodeUtf8(search.data(), search.size());
  const std::wstring pattern(units.begin(), units.end());
  WIN32_FIND_DATAW data;
  const HANDLE find = FindFirstFileW(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // A path that cannot name a folder holds no file a reader could open.
    switch (error) {
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND:
      case ERROR_DIRECTORY:
      case ERROR_INVALID_NAME:
      case ERROR_BAD_PATHNAME:
      case ERROR_FILENAME_EXCED_RANGE:
      case ERROR_BAD_NETPATH:
      case ERROR_BAD_NET_NAME:
      case ERROR_NOT_READY:
        return Listing::Missing;
      default:
        return Listing::Unlistable;
    }
  }
  struct Closer {
    HANDLE handle;
    ~Closer() { FindClose(handle); }
  } closer{find};
  do {
    std::u16string name;
    for (const wchar_t* c = data.cFileName; *c != 0; ++c) name += static_cast<char16_t>(*c);
    // A reparse point (a link or a junction) is what it leads to.
    const DWORD attributes = data.dwFileAttributes;
    const EntryKind kind = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? EntryKind::Unknown
                           : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0   ? EntryKind::Folder
                                                                              : EntryKind::NotFolder;
    visit(std::string_view(zor::EncodeUtf8(name.data(), name.size())), kind);
  } while (FindNextFileW(find, &data));
  return Listing::Listed;
#else
  DIR* const dir = opendir(folder.c_str());
  if (dir == nullptr) {
    // A path that cannot name a folder holds no file a reader could open.
    const bool missing = errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG || errno == ELOOP;
    return missing ? Listing::Missing : Listing::Unlistable;
  }
  struct Closer {
    DIR* dir;
    ~Closer() { closedir(dir); }
  } closer{dir};
  while (const dirent* entry = readdir(dir)) {
#  if defined(_DIRENT_HAVE_D_TYPE) || defined(DT_DIR)
    // A link, or a file system that does not fill d_type, says nothing.
    const EntryKind kind = entry->d_type == DT_DIR                                 ? EntryKind::Folder
                           : entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN ? EntryKind::Unknown
                                                                                    : EntryKind::NotFolder;
#  else
    const EntryKind kind = EntryKind::Unknown;
#  endif
    visit(std::string_view(entry->d_name), kind);
  }
  return Listing::Listed;
#endif
}

// Lists a root's message folder as it is now.
struct ListNow {
  template <class Visit>
  Listing operator()(std::size_t, const std::string& messages, Visit visit) const {
    return ListFolder(zor::NativeFolder(messages), visit);
  }
};

// Gives what an earlier listing of each root saw.
struct ListedBefore {
  const std::vector<ZORMsgRootListing>& listings;
  template <class Visit>
  Listing operator()(std::size_t root, const std::string&, Visit visit) const {
    const ZORMsgRootListing& listing = listings[root];
    for (const ZORMsgFolderEntry& entry : listing.Entries) visit(std::string_view(entry.Name), entry.Type);
    return listing.Result;
  }
};

// Appends root to the list of every language of positions whose folder that
// root's resources/msgcatalog holds.
template <class List>
void LanguagesPresent(const List& list, const std::string& messages,
                      const std::unordered_map<std::string, std::size_t>& positions,
                      std::vector<std::vector<std::size_t>>& rootsByLanguage, std::size_t root) {
  const Listing listing = list(root, messages, [&](std::string_view name, EntryKind) {
    const auto found = positions.find(MatchKey(name));
    if (found != positions.end()) rootsByLanguage[found->second].push_back(root);
  });
  if (listing != Listing::Unlistable) return;
  // A folder that exists but cannot be listed may still be passed through:
  // every language is tried there, as a reader would.
  for (const auto& language : positions) rootsByLanguage[language.second].push_back(root);
}

template <class List>
void FindFolders(const ZORMsgSearchPlan& plan, const List& list, ZORListValZORString& folders) {
  std::unordered_map<std::string, std::size_t> positions;
  for (int i = 1; i <= plan.Languages.Size(); ++i) {
    positions.emplace(MatchKey(plan.Languages[i].Bytes()), static_cast<std::size_t>(i - 1));
  }
  std::vector<std::vector<std::size_t>> rootsByLanguage(static_cast<std::size_t>(plan.Languages.Size()));
  std::vector<std::string> messages;
  messages.reserve(static_cast<std::size_t>(plan.Roots.Size()));
  for (const ZORString& root : plan.Roots) messages.push_back(MessagesFolder(root));
  if (!positions.empty()) {
    for (std::size_t r = 0; r < messages.size(); ++r) {
      LanguagesPresent(list, messages[r], positions, rootsByLanguage, r);
    }
  }
  ZORListValZORString found;
  for (std::size_t language = 0; language < rootsByLanguage.size(); ++language) {
    const std::string& name = plan.Languages[static_cast<int>(language) + 1].Bytes();
    // Each language listed its roots in root order; a root that could not be
    // listed may have been added for languages in any order.
    std::vector<std::size_t>& roots = rootsByLanguage[language];
    std::sort(roots.begin(), roots.end());
    for (const std::size_t r : roots) found.Append(ZORString(messages[r] + kSeparator + name));
  }
  for (const std::string& folder : messages) found.Append(ZORString(folder));
  folders = std::move(found);
}

}  // namespace

int ZORReadMsgEnvironment(ZORMsgEnvironment& env) {
  try {
    env.OdtIn = ReadVariable("ADL_ODT_IN");
    env.InstallPath = ReadVariable("ZORInstallPath");
    env.Language = ReadVariable("LANGUAGE");
    env.LcAll = ReadVariable("LC_ALL");
    env.LcMessages = ReadVariable("LC_MESSAGES");
    env.Lang = ReadVariable("LANG");
#if defined(_WIN32)
    env.DisplayLanguage = ReadDisplayLanguage();
#else
    env.DisplayLanguage.reset();
#endif
    return 1;
  } catch (...) {
    return 0;
  }
}

int ZORPlanMsgSearch(const ZORMsgEnvironment& env, ZORMsgSearchPlan& plan, bool listFolders) {
  try {
    ZORMsgSearchPlan fresh;
    PlanRoots(env, fresh);
    PlanLanguages(env, fresh);
    if (listFolders) {
      for (const ZORString& language : fresh.Languages) {
        for (const ZORString& root : fresh.Roots) {
          fresh.Folders.Append(ZORString(MessagesFolder(root) + kSeparator + language.Bytes()));
        }
      }
      for (const ZORString& root : fresh.Roots) fresh.Folders.Append(ZORString(MessagesFolder(root)));
    }
    plan = std::move(fresh);
    return 1;
  } catch (...) {
    return 0;
  }
}

const char* ZORMsgLanguageSource(const ZORMsgEnvironment& env) noexcept {
  const Locale locale = ChooseLocale(env);
  if (!HasLanguage(locale)) return "";
  return UsesLanguageVariable(env) ? "LANGUAGE" : locale.source;
}

std::string ZORLocaleOfLanguageTag(std::string_view tag) {
  try {
    std::vector<std::string_view> subtags;
    std::size_t start = 0;
    while (start <= tag.size()) {
      std::size_t end = tag.find_first_of("-_", start);
      if (end == std::string_view::npos) end = tag.size();
      subtags.push_back(tag.substr(start, end - start));
      start = end + 1;
    }
    const std::string_view language = subtags.front();
    // A language subtag has two to eight letters ("x" and "i" begin private
    // and old tags).
    if (language.size() < 2 || language.size() > 8) return std::string();
    for (const char c : language) {
      if (!IsAsciiLetter(c)) return std::string();
    }
    std::string locale(language);
    // A script (four letters, such as "Latn") may stand right after the
    // language; the region is the first later subtag of two letters or three
    // digits.
    const char* modifier = nullptr;
    if (subtags.size() > 1) modifier = ScriptModifier(subtags[1]);
    for (std::size_t i = 1; i < subtags.size(); ++i) {
      const std::string_view s = subtags[i];
      const bool region = (s.size() == 2 && IsAsciiLetter(s[0]) && IsAsciiLetter(s[1])) ||
                          (s.size() == 3 && IsAsciiDigit(s[0]) && IsAsciiDigit(s[1]) && IsAsciiDigit(s[2]));
      if (region) {
        locale += "_";
        locale += s;
        break;
      }
    }
    if (modifier != nullptr) {
      locale += "@";
      locale += modifier;
    }
    return locale;
  } catch (...) {
    return std::string();
  }
}

int ZORFindMsgFolders(const ZORMsgSearchPlan& plan, ZORListValZORString& folders) {
  try {
    FindFolders(plan, ListNow(), folders);
    return 1;
  } catch (...) {
    return 0;
  }
}

int ZORListMsgRoots(const ZORMsgSearchPlan& plan, std::vector<ZORMsgRootListing>& listings) {
  try {
    std::vector<ZORMsgRootListing> made(static_cast<std::size_t>(plan.Roots.Size()));
    std::size_t r = 0;
    for (const ZORString& root : plan.Roots) {
      ZORMsgRootListing& listing = made[r++];
      listing.Result = ListFolder(zor::NativeFolder(MessagesFolder(root)), [&](std::string_view name, EntryKind kind) {
        if (name == "." || name == "..") return;
        listing.Entries.push_back(ZORMsgFolderEntry{std::string(name), kind});
      });
    }
    listings = std::move(made);
    return 1;
  } catch (...) {
    return 0;
  }
}

int ZORFindMsgFoldersListed(const ZORMsgSearchPlan& plan, const std::vector<ZORMsgRootListing>& listings,
                            ZORListValZORString& folders) {
  try {
    if (listings.size() != static_cast<std::size_t>(plan.Roots.Size())) return 0;
    FindFolders(plan, ListedBefore{listings}, folders);
    return 1;
  } catch (...) {
    return 0;
  }
}

int ZORLoadMsgCatalog(const ZORString& catalogue, const ZORMsgSearchPlan& plan, ZORRscCatalog& reader) {
  try {
    ZORListValZORString folders;
    if (ZORFindMsgFolders(plan, folders) == 0) return -1;
    reader.LoadFromFolders(catalogue + ".msg", folders);
    switch (reader.LoadOutcome()) {
      case ZORRscLoadOutcome::Read:
        return 1;
      case ZORRscLoadOutcome::NothingFound:
        return 0;
      case ZORRscLoadOutcome::OutOfMemory:
      case ZORRscLoadOutcome::TryLater:
        break;
    }
    return -1;
  } catch (...) {
    return -1;
  }
}
