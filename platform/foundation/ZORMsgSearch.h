// Where message catalogues (files NAME.msg) are looked for, worked out from
// environment values without touching the process state, so that the command-
// line tool and the tests see exactly the folders that ZORMsgCatalog uses.
//
// Roots: the value of "ADL_ODT_IN" when set (even empty, taken whole), then the
// ";"-separated items of "ZORInstallPath" as the library's search path splits
// them (a ";" at either end drops the whole value; "A;;B" gives an empty middle
// root). Languages, as gettext picks them: the locale is the first non-empty of
// "LC_ALL", "LC_MESSAGES", "LANG"; when it is unset or "C"/"POSIX" (with or
// without ".encoding"/"@modifier") there is no language. Otherwise the items of
// "LANGUAGE" (":"-separated) when it is set and not empty, else the locale;
// each item ll_CC.encoding@modifier gives ll_CC then ll, without repeats, and
// an item "C" or "POSIX" ends the list. An item is used only when what is left
// after cutting encoding and modifier is made of ASCII letters, digits and "_",
// and the item holds no "/", "\" or "..": no environment value can steer a path
// outside the message folders.
// Folders, in precedence order: for each language, most specific first, every
// root's resources/msgcatalog/<language>; then every root's resources/msgcatalog.
// Folder texts use the system's own separator between the parts added to a root.
//
// Every function here may run on any thread; none lets an exception out.
#pragma once

#include <optional>
#include <string>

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
};

struct ZORMsgSearchPlan {
  ZORListValZORString Roots;              // installation roots, in order
  ZORListValZORString Languages;          // candidate languages, most specific first
  ZORListValZORString RejectedLanguages;  // items that failed the check, as given
  ZORListValZORString Folders;            // message folders, in precedence order
};

// Reads the six variables of the process environment into env. Returns 1, or 0
// when memory ran out (env is then partly filled).
ZOR_FOUNDATION_API int ZORReadMsgEnvironment(ZORMsgEnvironment& env);

// Replaces plan with the search that env gives. Returns 1, or 0 when memory ran
// out (plan is then empty).
ZOR_FOUNDATION_API int ZORPlanMsgSearch(const ZORMsgEnvironment& env, ZORMsgSearchPlan& plan);

// Loads the message catalogue named catalogue (the files catalogue.msg) from
// the plan's folders into reader, as ZORMsgCatalog::BuildMessage does. Returns
// 1 when at least one file was read, 0 otherwise (see ZORRscCatalog for the
// files read, overrides and diagnostics).
ZOR_FOUNDATION_API int ZORLoadMsgCatalog(const ZORString& catalogue, const ZORMsgSearchPlan& plan,
                                         ZORRscCatalog& reader);
