#include "LanguageSettings.h"

#include <cstring>
#include <utility>

namespace plmusertype {

namespace {

bool IsSet(const std::optional<std::string>& value) { return value && !value->empty(); }

// The value of a variable that the foundation names as a language source;
// unset for any other name.
std::optional<std::string> Variable(const ZORMsgEnvironment& env, const std::string& name) {
  if (name == "LANGUAGE") return env.Language;
  if (name == "LC_ALL") return env.LcAll;
  if (name == "LC_MESSAGES") return env.LcMessages;
  if (name == "LANG") return env.Lang;
  if (name == "display language") return env.DisplayLanguage;
  return std::nullopt;
}

std::string Named(const std::string& name, const std::optional<std::string>& value) {
  return name + " \"" + Escaped(value.value_or(std::string())) + "\"";
}

// The locale variable in force when there is no language: the first set one
// of gettext's order. Only asked when the foundation found a locale, so one
// of them is set.
std::pair<std::string, std::optional<std::string>> UntranslatedLocale(const ZORMsgEnvironment& env) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::optional<std::string> value = Variable(env, name);
    if (IsSet(value)) return {name, value};
  }
  return {"display language", env.DisplayLanguage};
}

}  // namespace

LanguageChoice ExplainLanguages(const ZORMsgEnvironment& env, const ZORMsgSearchPlan& plan) {
  LanguageChoice choice;
  const std::string source = ZORMsgLanguageSource(env);
  if (source.empty()) {
    // A display language counts only when no locale variable gives a locale:
    // with one added, a language appears exactly when there was no locale.
    ZORMsgEnvironment probe = env;
    probe.Language.reset();
    probe.DisplayLanguage = "en";
    const bool noLocale = std::strlen(ZORMsgLanguageSource(probe)) != 0;
    std::string reason;
    if (noLocale) {
#if defined(_WIN32)
      reason = "no locale is set (LC_ALL, LC_MESSAGES and LANG are unset or empty, and the system gives no display "
               "language)";
#else
      reason = "no locale is set (LC_ALL, LC_MESSAGES and LANG are unset or empty)";
#endif
    } else {
      const auto [name, value] = UntranslatedLocale(env);
      reason = "the locale " + Named(name, value) + " means untranslated messages";
    }
    if (IsSet(env.Language)) {
      choice.IgnoredLanguage = *env.Language;
      choice.IgnoredReason = reason;
      choice.WhyNone = Named("LANGUAGE", env.Language) + " is ignored: " + reason;
    } else {
      choice.WhyNone = reason;
    }
    return choice;
  }
  if (plan.Languages.Size() > 0) {
    choice.Source = source;
    return choice;
  }
  // A source that selects nothing: its items name the untranslated messages
  // ("C.UTF-8", "C:fr") or every one is left out.
  const std::string named = Named(source, Variable(env, source));
  choice.WhyNone = plan.RejectedLanguages.Size() > 0 ? named + " names no usable language"
                                                     : named + " names the untranslated messages";
  return choice;
}

Json LanguageIgnoredJson(const LanguageChoice& choice) {
  if (!choice.IgnoredLanguage) return Json(nullptr);
  return {{"value", *choice.IgnoredLanguage}, {"reason", choice.IgnoredReason}};
}

}  // namespace plmusertype
