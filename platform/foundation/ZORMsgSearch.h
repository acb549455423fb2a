// Where message catalogues (files NAME.msg) are looked for, worked out from
// environment values without touching the process state, so that the command-
// line tool and the tests see exactly the folders that ZORMsgCatalog uses.
//
// Roots: the value of "ADL_ODT_IN" when set (taken whole; ignored when it
// holds ";"), then the ";"-separated items of "ZORInstallPath", both as the
// library's search path reads them (ZORPathList.h: a ";" at either end drops
// the whole value; an empty root, such as an empty "ADL_ODT_IN" or the middle
// of "A;;B", names no folder and is left out). A root given twice is kept
// once, at its first place: a later copy could only repeat it.
// Languages, as gettext picks them: the locale is the first non-empty of
// "LC_ALL", "LC_MESSAGES", "LANG"; when none gives one, the display language
// (read from the system on Windows only, as a locale name such as fr_FR).
// When there is no locale, or it is exactly "C" or "POSIX", there is no
// language ("C.UTF-8" is not "C"). Otherwise the items of "LANGUAGE"
// (":"-separated) when it is set and not empty, else the locale; each item
// ll_CC.encoding@modifier gives, as gettext tries them, ll_CC@modifier,
// ll@modifier, ll_CC, ll (without a modifier: ll_CC, ll), without repeats, and
// an item whose ll_CC part is "C" or "POSIX" ends the list. An item is used
// only when ll_CC and the modifier are made of ASCII letters, digits and "_",
// and the item holds no "/", "\" or "..": no environment value can steer a
// path outside the message folders.
// Folders, in precedence order: for each language, most specific first, every
// root's resources/msgcatalog/<language>; then every root's resources/msgcatalog.
// Folder texts use the system's own separator between the parts added to a root.
//
// Cost: the plan holds the roots and the languages, never every pair of them.
// Loading a catalogue lists each root's resources/msgcatalog folder once and
// keeps only the language folders that are there, so time and memory stay
// linear in roots + languages + what those folders hold, however long
// "LANGUAGE" is. Only the full folder list for tools (listFolders) holds
// languages x roots texts.
//
// Every function here may run on any thread; none lets an exception out.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZORFoundationExport.h"
#include "ZORListValZORString.h"
#include "ZORRscCatalog.h"
#include "ZORString.h"

// The environment values that decide the search; an empty optional is unset.
struct ZORMsgEnvironment {
  std::optional<std::string> OdtIn;        // "ADL_ODT_IN"
  std::optional<std::string> InstallPath;  // "ZORInstallPath"
  std::optional<std::string> Language;     // "LANGUAGE"
  std::optional<std::string> LcAll;        // "LC_ALL"
  std::optional<std::string> LcMessages;   // "LC_MESSAGES"
  std::optional<std::string> Lang;         // "LANG"
  // The user's display language as a locale name (fr_FR), the locale when the
  // three variables above give none. ZORReadMsgEnvironment fills it on Windows
  // only; tests set it to play any system.
  std::optional<std::string> DisplayLanguage;
};

struct ZORMsgSearchPlan {
  ZORListValZORString Roots;              // installation roots, in order, each once
  ZORListValZORString Languages;          // candidate languages, most specific first
  ZORListValZORString RejectedLanguages;  // items that failed the check, as given
  // Every candidate folder in precedence order (languages x roots, then every
  // root's untranslated folder): filled only when asked for (tools show it).
  ZORListValZORString Folders;
  bool OverrideRootIgnored = false;  // "ADL_ODT_IN" was set but holds ";"
};

// Reads the variables of the process environment (and, on Windows, the display
// language) into env. Returns 1, or 0 when memory ran out (env is then partly
// filled).
ZOR_FOUNDATION_API int ZORReadMsgEnvironment(ZORMsgEnvironment& env);

// Replaces plan with the search that env gives; the Folders list only when
// listFolders is true. Returns 1, or 0 when memory ran out (plan is then left
// as it was).
ZOR_FOUNDATION_API int ZORPlanMsgSearch(const ZORMsgEnvironment& env, ZORMsgSearchPlan& plan,
                                        bool listFolders = true);

// Where the candidate languages of env come from: "LANGUAGE", "LC_ALL",
// "LC_MESSAGES", "LANG" or "display language"; "" when there is no language
// (no locale, or "C" / "POSIX"). A static text.
ZOR_FOUNDATION_API const char* ZORMsgLanguageSource(const ZORMsgEnvironment& env) noexcept;

// The locale name of a language tag as the system gives it ("fr-FR" gives
// "fr_FR", "de" gives "de"); a script that locale names mark becomes gettext's
// modifier ("sr-Latn-RS" gives "sr_RS@latin", "uz-Cyrl" gives "uz@cyrillic"),
// any other is dropped ("zh-Hant-TW" gives "zh_TW"). "" when the tag does not
// begin with a language of two to eight ASCII letters.
ZOR_FOUNDATION_API std::string ZORLocaleOfLanguageTag(std::string_view tag);

// Replaces folders with the plan's folders in precedence order that can hold a
// catalogue: the language folders that are there, then every root's
// untranslated folder. Linear in roots + languages + the entries of each root's
// resources/msgcatalog. Returns 1, or 0 when memory ran out (folders is then
// left as it was).
ZOR_FOUNDATION_API int ZORFindMsgFolders(const ZORMsgSearchPlan& plan, ZORListValZORString& folders);

// One entry of a root's resources/msgcatalog folder, as its listing gave it.
struct ZORMsgFolderEntry {
  // Unknown: a link (which may lead to a folder or to nothing), or a system
  // that did not say; only a look at the entry itself tells.
  enum class Kind { Folder, NotFolder, Unknown };
  std::string Name;  // in the system's own form (UTF-8 on Windows)
  Kind Type = Kind::Unknown;
};

// What one listing of a root's resources/msgcatalog found. Missing: no folder
// is there (nothing below it can be opened); Unlistable: something is there
// that could not be listed (every language is then tried there).
struct ZORMsgRootListing {
  enum class State { Listed, Missing, Unlistable };
  State Result = State::Missing;
  std::vector<ZORMsgFolderEntry> Entries;  // in listing order, without "." and ".."
};

// Replaces listings with one listing of each of the plan's roots'
// resources/msgcatalog, listings[i] for plan.Roots[i + 1], so that a caller
// that wants to know what the folders hold (the tool names every language
// there) and the folders the search reads (ZORFindMsgFoldersListed) lists each
// root once. Linear in roots + entries. Returns 1, or 0 when memory ran out
// (listings is then left as it was).
ZOR_FOUNDATION_API int ZORListMsgRoots(const ZORMsgSearchPlan& plan, std::vector<ZORMsgRootListing>& listings);

// ZORFindMsgFolders from listings that ZORListMsgRoots made of the same plan's
// roots, without listing them again: the same folders, in the same order, as
// ZORFindMsgFolders gives when the folders hold what the listings saw. Returns
// 1; 0 when memory ran out or listings has not one listing per root (folders
// is then left as it was).
ZOR_FOUNDATION_API int ZORFindMsgFoldersListed(const ZORMsgSearchPlan& plan,
                                               const std::vector<ZORMsgRootListing>& listings,
                                               ZORListValZORString& folders);

// Loads the message catalogue named catalogue (the files catalogue.msg) from
// the plan's folders (ZORFindMsgFolders) into reader, as ZORMsgCatalog does.
// Returns 1 when at least one file was read; 0 when no folder holds the file;
// -1 when the load failed although a file is there (memory ran out, or the
// file cannot be read now), so that a caller that keeps catalogues tries
// again later. See ZORRscCatalog for the files read, overrides and diagnostics.
ZOR_FOUNDATION_API int ZORLoadMsgCatalog(const ZORString& catalogue, const ZORMsgSearchPlan& plan,
                                         ZORRscCatalog& reader);
