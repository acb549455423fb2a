// The message catalogue search worked out from environment values alone.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ZORMsgSearch.h"

namespace {

#if defined(_WIN32)
const std::string kSep = "\\";
#else
const std::string kSep = "/";
#endif

std::vector<std::string> Items(const ZORListValZORString& list) {
  std::vector<std::string> items;
  for (const ZORString& item : list) items.push_back(item.Bytes());
  return items;
}

using Value = std::optional<std::string>;
const Value kUnset;

struct LanguageCase {
  const char* name;
  Value language, lcAll, lcMessages, lang;
  std::vector<std::string> languages;
  std::vector<std::string> rejected;
};

const LanguageCase kLanguageCases[] = {
    {"LocaleWithEncoding", kUnset, kUnset, kUnset, "fr_FR.UTF-8", {"fr_FR", "fr"}, {}},
    {"LocaleWithModifier", kUnset, kUnset, kUnset, "sr_RS@latin", {"sr_RS", "sr"}, {}},
    {"LocaleWithEncodingAndModifier", kUnset, kUnset, kUnset, "de_DE.ISO-8859-15@euro", {"de_DE", "de"}, {}},
    {"LanguageOnly", kUnset, kUnset, kUnset, "fr", {"fr"}, {}},
    {"LcAllBeatsTheOthers", kUnset, "de_DE", "it_IT", "fr_FR", {"de_DE", "de"}, {}},
    {"LcMessagesBeatsLang", kUnset, kUnset, "it_IT", "fr_FR", {"it_IT", "it"}, {}},
    {"EmptyLcAllFallsThrough", kUnset, "", "", "fr_FR", {"fr_FR", "fr"}, {}},
    {"NoLocaleNoLanguage", kUnset, kUnset, kUnset, kUnset, {}, {}},
    {"CLocale", kUnset, kUnset, kUnset, "C", {}, {}},
    {"PosixLocale", kUnset, kUnset, kUnset, "POSIX", {}, {}},
    {"CUtf8Locale", kUnset, kUnset, kUnset, "C.UTF-8", {}, {}},
    {"LanguageListBeatsLocale", "de:fr_FR", kUnset, kUnset, "en_US.UTF-8", {"de", "fr_FR", "fr"}, {}},
    {"LanguageIgnoredWithoutLocale", "de", kUnset, kUnset, kUnset, {}, {}},
    {"LanguageIgnoredUnderCLocale", "de", "C", kUnset, kUnset, {}, {}},
    {"EmptyLanguageMeansLocale", "", kUnset, kUnset, "fr_FR", {"fr_FR", "fr"}, {}},
    {"EmptyLanguageItemsSkipped", "::de::", kUnset, kUnset, "fr_FR", {"de"}, {}},
    {"CInLanguageEndsTheList", "fr:C:de", kUnset, kUnset, "en_US", {"fr"}, {}},
    {"NoRepeats", "fr_FR:fr:fr_BE.UTF-8", kUnset, kUnset, "en", {"fr_FR", "fr", "fr_BE"}, {}},
    {"DigitsAndUnderscoresAllowed", "es_419:zh_Hant_TW", kUnset, kUnset, "en", {"es_419", "es", "zh_Hant_TW", "zh"}, {}},
    {"ParentFolderNeverUsed", kUnset, kUnset, kUnset, "../../etc", {}, {"../../etc"}},
    {"SlashNeverUsed", "fr/../de:de_AT", kUnset, kUnset, "en", {"de_AT", "de"}, {"fr/../de"}},
    {"BackslashNeverUsed", "..\\x:fr\\y", kUnset, kUnset, "en", {}, {"..\\x", "fr\\y"}},
    {"SlashInEncodingNeverUsed", kUnset, kUnset, kUnset, "fr_FR.UTF-8/../../x", {}, {"fr_FR.UTF-8/../../x"}},
    {"DotsInsideNeverUsed", "fr..x", kUnset, kUnset, "en", {}, {"fr..x"}},
    {"OtherCharactersRejected", "fr-FR:de DE:it", kUnset, kUnset, "en", {"it"}, {"fr-FR", "de DE"}},
};

class MsgLanguages : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(MsgLanguages, Candidates) {
  const LanguageCase& c = GetParam();
  ZORMsgEnvironment env;
  env.InstallPath = "R";
  env.Language = c.language;
  env.LcAll = c.lcAll;
  env.LcMessages = c.lcMessages;
  env.Lang = c.lang;
  ZORMsgSearchPlan plan;
  ASSERT_EQ(ZORPlanMsgSearch(env, plan), 1);
  EXPECT_EQ(Items(plan.Languages), c.languages);
  EXPECT_EQ(Items(plan.RejectedLanguages), c.rejected);
  // Every folder stays under a root's message folder.
  for (const ZORString& folder : plan.Folders) {
    EXPECT_EQ(folder.Bytes().rfind("R" + kSep + "resources" + kSep + "msgcatalog", 0), 0u) << folder.Bytes();
    EXPECT_EQ(folder.Bytes().find(".."), std::string::npos) << folder.Bytes();
  }
}

INSTANTIATE_TEST_SUITE_P(Table, MsgLanguages, ::testing::ValuesIn(kLanguageCases),
                         [](const ::testing::TestParamInfo<LanguageCase>& item) { return std::string(item.param.name); });

struct RootCase {
  const char* name;
  Value odtIn, installPath;
  std::vector<std::string> roots;
};

const RootCase kRootCases[] = {
    {"InstallPathItems", kUnset, "A;B", {"A", "B"}},
    {"OdtInFirst", "E", "A;B", {"E", "A", "B"}},
    {"OdtInTakenWhole", "E;F", kUnset, {"E;F"}},
    {"EmptyOdtInIsARoot", "", "A", {"", "A"}},
    {"LeadingSeparatorDropsInstallPath", "E", ";A", {"E"}},
    {"TrailingSeparatorDropsInstallPath", kUnset, "A;", {}},
    {"AdjacentSeparatorsGiveAnEmptyRoot", kUnset, "A;;B", {"A", "", "B"}},
    {"BlanksKept", kUnset, " A", {" A"}},
    {"Neither", kUnset, kUnset, {}},
};

class MsgRoots : public ::testing::TestWithParam<RootCase> {};

TEST_P(MsgRoots, Roots) {
  const RootCase& c = GetParam();
  ZORMsgEnvironment env;
  env.OdtIn = c.odtIn;
  env.InstallPath = c.installPath;
  ZORMsgSearchPlan plan;
  ASSERT_EQ(ZORPlanMsgSearch(env, plan), 1);
  EXPECT_EQ(Items(plan.Roots), c.roots);
  EXPECT_EQ(plan.Folders.Size(), static_cast<int>(c.roots.size()));  // no language: untranslated folders only
}

INSTANTIATE_TEST_SUITE_P(Table, MsgRoots, ::testing::ValuesIn(kRootCases),
                         [](const ::testing::TestParamInfo<RootCase>& item) { return std::string(item.param.name); });

TEST(MsgSearch, FoldersGoLanguageByLanguageThenUntranslated) {
  ZORMsgEnvironment env;
  env.OdtIn = "E";
  env.InstallPath = "A;B";
  env.Lang = "fr_FR.UTF-8";
  ZORMsgSearchPlan plan;
  ASSERT_EQ(ZORPlanMsgSearch(env, plan), 1);
  const std::string m = kSep + "resources" + kSep + "msgcatalog";
  const std::vector<std::string> expected = {
      "E" + m + kSep + "fr_FR", "A" + m + kSep + "fr_FR", "B" + m + kSep + "fr_FR",
      "E" + m + kSep + "fr",    "A" + m + kSep + "fr",    "B" + m + kSep + "fr",
      "E" + m,                  "A" + m,                  "B" + m,
  };
  EXPECT_EQ(Items(plan.Folders), expected);
}

TEST(MsgSearch, PlanIsReplaced) {
  ZORMsgSearchPlan plan;
  plan.Folders.Append("stale");
  plan.Languages.Append("xx");
  ASSERT_EQ(ZORPlanMsgSearch(ZORMsgEnvironment(), plan), 1);
  EXPECT_TRUE(plan.Folders.IsEmpty());
  EXPECT_TRUE(plan.Languages.IsEmpty());
}

}  // namespace
