// The message catalogue search worked out from environment values alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ZORMsgSearch.h"
#include "ZORTestTree.h"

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
  Value display = kUnset;  // the system's display language (the seam)
  const char* source = nullptr;  // ZORMsgLanguageSource, when checked
};

// A failing case names itself, instead of GoogleTest dumping the struct's
// bytes (padding included).
void PrintTo(const LanguageCase& c, std::ostream* out) { *out << c.name; }

const LanguageCase kLanguageCases[] = {
    {"LocaleWithEncoding", kUnset, kUnset, kUnset, "fr_FR.UTF-8", {"fr_FR", "fr"}, {}},
    // gettext's order: the modifier weighs more than the territory.
    {"LocaleWithModifier", kUnset, kUnset, kUnset, "sr_RS@latin", {"sr_RS@latin", "sr@latin", "sr_RS", "sr"}, {}},
    {"LocaleWithEncodingAndModifier", kUnset, kUnset, kUnset, "de_DE.ISO-8859-15@euro",
     {"de_DE@euro", "de@euro", "de_DE", "de"}, {}},
    {"LanguageWithModifierOnly", "sr@latin:sr", kUnset, kUnset, "en", {"sr@latin", "sr"}, {}},
    {"ModifierItemsWithoutRepeats", "sr_RS@latin:sr_ME@latin:sr_RS", kUnset, kUnset, "en",
     {"sr_RS@latin", "sr@latin", "sr_RS", "sr", "sr_ME@latin", "sr_ME"}, {}},
    {"EmptyModifierIsNoModifier", kUnset, kUnset, kUnset, "fr_FR@", {"fr_FR", "fr"}, {}},
    {"ModifierOfOtherCharactersRejected", "de_DE@x y:it", kUnset, kUnset, "en", {"it"}, {"de_DE@x y"}},
    {"ModifierWithDotsNeverUsed", "de@..:it", kUnset, kUnset, "en", {"it"}, {"de@.."}},
    {"DisplayLanguageWithScript", kUnset, kUnset, kUnset, kUnset, {"sr_RS@latin", "sr@latin", "sr_RS", "sr"}, {},
     "sr_RS@latin", "display language"},
    {"LanguageOnly", kUnset, kUnset, kUnset, "fr", {"fr"}, {}},
    {"LcAllBeatsTheOthers", kUnset, "de_DE", "it_IT", "fr_FR", {"de_DE", "de"}, {}},
    {"LcMessagesBeatsLang", kUnset, kUnset, "it_IT", "fr_FR", {"it_IT", "it"}, {}},
    {"EmptyLcAllFallsThrough", kUnset, "", "", "fr_FR", {"fr_FR", "fr"}, {}},
    {"NoLocaleNoLanguage", kUnset, kUnset, kUnset, kUnset, {}, {}},
    {"CLocale", kUnset, kUnset, kUnset, "C", {}, {}},
    {"PosixLocale", kUnset, kUnset, kUnset, "POSIX", {}, {}},
    {"CUtf8Locale", kUnset, kUnset, kUnset, "C.UTF-8", {}, {}},
    // Only exactly "C" and "POSIX" mean no language: another "C." form lets
    // LANGUAGE through, as glibc's gettext does.
    {"CUtf8LocaleHonoursLanguage", "de:fr_FR", kUnset, kUnset, "C.UTF-8", {"de", "fr_FR", "fr"}, {}, kUnset,
     "LANGUAGE"},
    {"OtherCFormHonoursLanguage", "it", "C.ISO-8859-1", kUnset, kUnset, {"it"}, {}},
    {"PosixIgnoresLanguage", "it", kUnset, kUnset, "POSIX", {}, {}, kUnset, ""},
    // Without any of the three variables, the display language is the locale.
    {"DisplayLanguageWithoutVariables", kUnset, kUnset, kUnset, kUnset, {"fr_FR", "fr"}, {}, "fr_FR",
     "display language"},
    {"EmptyVariablesFallToDisplayLanguage", kUnset, "", "", "", {"fr_FR", "fr"}, {}, "fr_FR", "display language"},
    {"VariableBeatsDisplayLanguage", kUnset, kUnset, kUnset, "de_DE", {"de_DE", "de"}, {}, "fr_FR", "LANG"},
    {"CVariableBeatsDisplayLanguage", kUnset, kUnset, "C", kUnset, {}, {}, "fr_FR", ""},
    {"LanguageListUnderDisplayLanguage", "it:de", kUnset, kUnset, kUnset, {"it", "de"}, {}, "fr_FR", "LANGUAGE"},
    {"LcAllNamedAsSource", kUnset, "de_DE", kUnset, "fr_FR", {"de_DE", "de"}, {}, kUnset, "LC_ALL"},
    {"LcMessagesNamedAsSource", kUnset, kUnset, "it", kUnset, {"it"}, {}, kUnset, "LC_MESSAGES"},
    {"NoSourceWithoutLocale", "de", kUnset, kUnset, kUnset, {}, {}, kUnset, ""},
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
  env.DisplayLanguage = c.display;
  ZORMsgSearchPlan plan;
  ASSERT_EQ(ZORPlanMsgSearch(env, plan), 1);
  EXPECT_EQ(Items(plan.Languages), c.languages);
  EXPECT_EQ(Items(plan.RejectedLanguages), c.rejected);
  if (c.source != nullptr) {
    EXPECT_STREQ(ZORMsgLanguageSource(env), c.source);
  }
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
  bool overrideIgnored = false;
};

const RootCase kRootCases[] = {
    {"InstallPathItems", kUnset, "A;B", {"A", "B"}},
    {"OdtInFirst", "E", "A;B", {"E", "A", "B"}},
    // A ";" in the override root could not be told apart from two folders once
    // the roots are joined into a path list: the value is left out.
    {"OdtInWithSeparatorIgnored", "E;F", "A", {"A"}, true},
    {"OdtInEndingWithSeparatorIgnored", "E;", kUnset, {}, true},
    {"RepeatedRootsKeptOnceAtTheirFirstPlace", "A", "B;A;B;C", {"A", "B", "C"}},
    // An empty root names no folder (it would lead to the root of the drive
    // or file system): left out, and the roots after it still count.
    {"EmptyOdtInIsLeftOut", "", "A", {"A"}},
    {"EmptyOdtInAloneGivesNoRoot", "", kUnset, {}},
    {"LeadingSeparatorDropsInstallPath", "E", ";A", {"E"}},
    {"TrailingSeparatorDropsInstallPath", kUnset, "A;", {}},
    {"EmptyRootBetweenSeparatorsIsLeftOut", kUnset, "A;;B", {"A", "B"}},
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
  EXPECT_EQ(plan.OverrideRootIgnored, c.overrideIgnored);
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

TEST(MsgSearch, FoldersListedOnlyWhenAskedFor) {
  ZORMsgEnvironment env;
  env.InstallPath = "A;B";
  env.Lang = "fr_FR";
  ZORMsgSearchPlan plan;
  ASSERT_EQ(ZORPlanMsgSearch(env, plan, false), 1);
  EXPECT_EQ(Items(plan.Languages), (std::vector<std::string>{"fr_FR", "fr"}));
  EXPECT_EQ(plan.Roots.Size(), 2);
  EXPECT_TRUE(plan.Folders.IsEmpty());
}

TEST(MsgSearch, LocaleOfLanguageTag) {
  const std::pair<const char*, const char*> cases[] = {
      {"fr-FR", "fr_FR"},
      {"de", "de"},
      // A script that locale names mark becomes gettext's modifier; another
      // is left out.
      {"sr-Latn-RS", "sr_RS@latin"},
      {"sr-Cyrl-RS", "sr_RS@cyrillic"},
      {"sr-latn", "sr@latin"},
      {"uz-Arab-AF", "uz_AF@arabic"},
      {"pa-Guru-IN", "pa_IN@gurmukhi"},
      {"zh-Hant-TW", "zh_TW"},
      {"es-419", "es_419"},
      {"en_GB", "en_GB"},
      {"", ""},
      {"-FR", ""},
      {"1x-FR", ""},
      {"fr-", "fr"},
      {"x-IV", ""},
  };
  for (const auto& [tag, locale] : cases) EXPECT_EQ(ZORLocaleOfLanguageTag(tag), locale) << tag;
}

#if defined(_WIN32)
// The system's answer, whatever language this machine has: a locale name that
// the plan accepts as a language, or nothing.
TEST(MsgSearch, DisplayLanguageReadFromTheSystem) {
  ZORMsgEnvironment env;
  ASSERT_EQ(ZORReadMsgEnvironment(env), 1);
  if (!env.DisplayLanguage) GTEST_SKIP() << "the system gives no display language";
  ZORMsgEnvironment only;
  only.DisplayLanguage = env.DisplayLanguage;
  ZORMsgSearchPlan plan;
  ASSERT_EQ(ZORPlanMsgSearch(only, plan), 1);
  ASSERT_GE(plan.Languages.Size(), 1) << *env.DisplayLanguage;
  EXPECT_EQ(plan.Languages[1].Bytes(), *env.DisplayLanguage);
}
#else
TEST(MsgSearch, NoDisplayLanguageOutsideWindows) {
  ZORMsgEnvironment env;
  env.DisplayLanguage = "stale";
  ASSERT_EQ(ZORReadMsgEnvironment(env), 1);
  EXPECT_FALSE(env.DisplayLanguage.has_value());
}
#endif

// The folders a load reads: only the language folders that are there, found
// by listing each root's message folder once, in the same precedence order as
// the full list; every root's untranslated folder stays.
class MsgFolders : public ::testing::Test {
 protected:
  std::string Root(const std::string& name) const { return tree_.Native(name); }
  void Folder(const std::string& relative) const { tree_.MakeFolder(relative); }
  std::vector<std::string> Found(const ZORMsgEnvironment& env) const {
    ZORMsgSearchPlan plan;
    EXPECT_EQ(ZORPlanMsgSearch(env, plan, false), 1);
    ZORListValZORString folders;
    folders.Append("stale");
    EXPECT_EQ(ZORFindMsgFolders(plan, folders), 1);
    // One listing made first gives the same folders.
    std::vector<ZORMsgRootListing> listings;
    EXPECT_EQ(ZORListMsgRoots(plan, listings), 1);
    ZORListValZORString listed;
    listed.Append("stale");
    EXPECT_EQ(ZORFindMsgFoldersListed(plan, listings, listed), 1);
    EXPECT_EQ(Items(listed), Items(folders));
    return Items(folders);
  }
  std::string Messages(const std::string& root, const std::string& language = "") const {
    return Root(root) + kSep + "resources" + kSep + "msgcatalog" + (language.empty() ? "" : kSep + language);
  }
  zortest::TempTree tree_;
};

TEST_F(MsgFolders, OnlyTheLanguageFoldersThatAreThere) {
  Folder("E/resources/msgcatalog");
  Folder("A/resources/msgcatalog/fr");
  Folder("A/resources/msgcatalog/fr_FR");
  Folder("A/resources/msgcatalog/de");  // no candidate
  Folder("B/resources/msgcatalog/fr");
  ZORMsgEnvironment env;
  env.OdtIn = Root("E");
  env.InstallPath = Root("A") + ";" + Root("B") + ";" + Root("missing");
  env.Lang = "fr_FR.UTF-8";
  const std::vector<std::string> expected = {
      Messages("A", "fr_FR"), Messages("A", "fr"),      Messages("B", "fr"),
      Messages("E"),          Messages("A"),            Messages("B"),
      Messages("missing"),
  };
  EXPECT_EQ(Found(env), expected);
}

TEST_F(MsgFolders, LongLanguageListOverManyRootsStaysSmall) {
  // 300 candidate languages over 200 roots: 60,000 pairs, of which two exist.
  std::string languages, roots;
  for (int i = 0; i < 300; ++i) languages += (i == 0 ? "" : ":") + std::string("l") + std::to_string(i);
  for (int i = 0; i < 200; ++i) roots += (i == 0 ? "" : ";") + Root("r" + std::to_string(i));
  Folder("r7/resources/msgcatalog/l299");
  Folder("r3/resources/msgcatalog/l5");
  ZORMsgEnvironment env;
  env.InstallPath = roots;
  env.Lang = "en";
  env.Language = languages;
  const std::vector<std::string> found = Found(env);
  ASSERT_EQ(found.size(), 202u);
  EXPECT_EQ(found[0], Messages("r3", "l5"));
  EXPECT_EQ(found[1], Messages("r7", "l299"));
  EXPECT_EQ(found[2], Messages("r0"));
}

#if defined(_WIN32)
TEST_F(MsgFolders, LanguageFolderOfAnotherCaseFoundOnWindows) {
  Folder("A/resources/msgcatalog/FR");
  ZORMsgEnvironment env;
  env.InstallPath = Root("A");
  env.Lang = "fr";
  EXPECT_EQ(Found(env), (std::vector<std::string>{Messages("A", "fr"), Messages("A")}));
}
#endif

// What each root's listing holds: every entry but "." and "..", with what it
// is when the listing can say; a link is left for the caller to follow.
TEST_F(MsgFolders, ListingsGiveEveryEntryOfEachRoot) {
  Folder("A/resources/msgcatalog/fr");
  tree_.Write("A/resources/msgcatalog/PLMUserType.msg", "");
  tree_.Write("B/resources/msgcatalog", "a file in the folder's place");
  ZORMsgEnvironment env;
  env.InstallPath = Root("A") + ";" + Root("B") + ";" + Root("missing");
  ZORMsgSearchPlan plan;
  ASSERT_EQ(ZORPlanMsgSearch(env, plan, false), 1);
  std::vector<ZORMsgRootListing> listings(7);
  ASSERT_EQ(ZORListMsgRoots(plan, listings), 1);
  ASSERT_EQ(listings.size(), 3u);
  EXPECT_EQ(listings[0].Result, ZORMsgRootListing::State::Listed);
  std::vector<std::pair<std::string, ZORMsgFolderEntry::Kind>> entries;
  for (const ZORMsgFolderEntry& entry : listings[0].Entries) entries.emplace_back(entry.Name, entry.Type);
  std::sort(entries.begin(), entries.end());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].first, "PLMUserType.msg");
  EXPECT_NE(entries[0].second, ZORMsgFolderEntry::Kind::Folder);
  EXPECT_EQ(entries[1].first, "fr");
  EXPECT_NE(entries[1].second, ZORMsgFolderEntry::Kind::NotFolder);
  for (const std::size_t r : {std::size_t{1}, std::size_t{2}}) {
    EXPECT_EQ(listings[r].Result, ZORMsgRootListing::State::Missing) << r;
    EXPECT_TRUE(listings[r].Entries.empty()) << r;
  }
  // Listings of other roots are refused, not read past their end.
  listings.pop_back();
  ZORListValZORString folders;
  folders.Append("kept");
  EXPECT_EQ(ZORFindMsgFoldersListed(plan, listings, folders), 0);
  EXPECT_EQ(Items(folders), std::vector<std::string>{"kept"});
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
