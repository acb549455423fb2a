// Why the language settings select the languages they do: where the languages
// come from, and when there is none, why (no locale at all, or a locale that
// means untranslated messages), so that a LANGUAGE that gettext's rule ignores
// is said to be ignored instead of silently giving untranslated text.
//
// The choice itself is the foundation's (ZORMsgSearch.h): the tool asks it
// where the languages come from (ZORMsgLanguageSource) and, when there is
// none, tells "no locale" from "an untranslated locale" by asking again with
// a display language added (which only counts when no locale variable does).
// Plain function; any thread.
#pragma once

#include <optional>
#include <string>

#include "ToolText.h"
#include "ZORMsgSearch.h"

namespace plmusertype {

struct LanguageChoice {
  std::string Source;  // where the languages come from ("LANGUAGE", "LANG", ...); empty when there is none
  // When LANGUAGE is set but not used: its value and why, as one phrase
  // ("no locale is set (...)", "the locale LC_ALL \"C\" means untranslated messages").
  std::optional<std::string> IgnoredLanguage;
  std::string IgnoredReason;
  // When no language is selected: why, as one sentence; empty otherwise.
  std::string WhyNone;
};

LanguageChoice ExplainLanguages(const ZORMsgEnvironment& env, const ZORMsgSearchPlan& plan);

// {"value": LANGUAGE's value, "reason": why it is ignored}, or null when it is
// not ignored (JSON.md: languageIgnored).
Json LanguageIgnoredJson(const LanguageChoice& choice);

}  // namespace plmusertype
