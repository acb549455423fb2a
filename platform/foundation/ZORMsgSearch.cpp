#include "ZORMsgSearch.h"

#include <string_view>

#include "ZORGetEnv.h"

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

// The library's own reading of "ZORInstallPath": a ";" at either end rejects
// the whole text, and adjacent separators give an empty root.
void AppendInstallRoots(const std::string& text, ZORListValZORString& roots) {
  if (text.empty() || text.front() == ';' || text.back() == ';') return;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(';', start);
    if (end == std::string::npos) {
      roots.Append(ZORString(text.substr(start)));
      return;
    }
    roots.Append(ZORString(text.substr(start, end - start)));
    start = end + 1;
  }
}

bool IsLanguageChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// ll_CC of ll_CC.encoding@modifier.
std::string_view LanguageBase(std::string_view item) { return item.substr(0, item.find_first_of(".@")); }

bool IsUntranslated(std::string_view base) { return base == "C" || base == "POSIX"; }

bool IsSafeLanguage(std::string_view item, std::string_view base) {
  if (base.empty()) return false;
  if (item.find_first_of("/\\") != std::string_view::npos || item.find("..") != std::string_view::npos) return false;
  for (char c : base) {
    if (!IsLanguageChar(c)) return false;
  }
  return true;
}

void AppendOnce(ZORListValZORString& list, std::string_view text) {
  ZORString item{std::string(text)};
  if (list.Locate(item) == 0) list.Append(std::move(item));
}

const std::optional<std::string>& FirstNonEmpty(const ZORMsgEnvironment& env) {
  static const std::optional<std::string> kUnset;
  for (const auto* value : {&env.LcAll, &env.LcMessages, &env.Lang}) {
    if (value->has_value() && !(*value)->empty()) return *value;
  }
  return kUnset;
}

void PlanLanguages(const ZORMsgEnvironment& env, ZORMsgSearchPlan& plan) {
  const std::optional<std::string>& locale = FirstNonEmpty(env);
  if (!locale || IsUntranslated(LanguageBase(*locale))) return;
  const std::string& items = env.Language && !env.Language->empty() ? *env.Language : *locale;
  std::size_t start = 0;
  while (start <= items.size()) {
    std::size_t end = items.find(':', start);
    if (end == std::string::npos) end = items.size();
    const std::string_view item = std::string_view(items).substr(start, end - start);
    start = end + 1;
    if (item.empty()) continue;
    const std::string_view base = LanguageBase(item);
    if (IsUntranslated(base)) return;  // gettext: untranslated from here on
    if (!IsSafeLanguage(item, base)) {
      plan.RejectedLanguages.Append(ZORString(std::string(item)));
      continue;
    }
    AppendOnce(plan.Languages, base);
    const std::size_t underscore = base.find('_');
    if (underscore != std::string_view::npos && underscore > 0) AppendOnce(plan.Languages, base.substr(0, underscore));
  }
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
    return 1;
  } catch (...) {
    return 0;
  }
}

int ZORPlanMsgSearch(const ZORMsgEnvironment& env, ZORMsgSearchPlan& plan) {
  try {
    ZORMsgSearchPlan fresh;
    if (env.OdtIn) fresh.Roots.Append(ZORString(*env.OdtIn));
    if (env.InstallPath) AppendInstallRoots(*env.InstallPath, fresh.Roots);
    PlanLanguages(env, fresh);
    const std::string messages = std::string(kSeparator) + "resources" + kSeparator + "msgcatalog";
    for (const ZORString& language : fresh.Languages) {
      for (const ZORString& root : fresh.Roots) fresh.Folders.Append(root + messages.c_str() + kSeparator + language);
    }
    for (const ZORString& root : fresh.Roots) fresh.Folders.Append(root + messages.c_str());
    plan = std::move(fresh);
    return 1;
  } catch (...) {
    plan = ZORMsgSearchPlan();
    return 0;
  }
}

int ZORLoadMsgCatalog(const ZORString& catalogue, const ZORMsgSearchPlan& plan, ZORRscCatalog& reader) {
  try {
    return reader.LoadFromFolders(catalogue + ".msg", plan.Folders);
  } catch (...) {
    return 0;
  }
}
