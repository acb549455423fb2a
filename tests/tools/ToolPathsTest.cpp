// paths: the roots in search order, their origins, folders and files.
#include <filesystem>
#include <iterator>
#include <system_error>

#include "ToolTest.h"

namespace zortest {
namespace {

class ToolPathsTest : public ToolTest {
 protected:
  void SetUp() override { CopySample(); }
};

std::filesystem::path P(const std::string& text) { return std::filesystem::u8path(text); }

TEST_F(ToolPathsTest, ReportsEveryRootFolderAndFile) {
  SetEnv("LC_ALL", "C");  // no language, even where the system's display language would give one
  tree_.MakeFolder("empty");
  const nlohmann::json paths = RunJson(With({"paths"}, With(SampleRoots(), {"--root", "empty"})), 0);
  const nlohmann::json& roots = paths["roots"];
  ASSERT_EQ(roots.size(), 3u);
  EXPECT_EQ(roots[0]["root"], "customer");
  EXPECT_EQ(roots[0]["origin"], "--override");
  EXPECT_EQ(roots[1]["root"], "base");
  EXPECT_EQ(roots[1]["origin"], "--root");
  EXPECT_EQ(roots[2]["root"], "empty");
  for (const auto& root : roots) EXPECT_TRUE(root["exists"].get<bool>());

  EXPECT_EQ(P(roots[1]["catalogueFolder"]), P("base/resources/plmusertype"));
  const nlohmann::json& catalogues = roots[1]["catalogues"];
  ASSERT_EQ(catalogues.size(), 2u);
  EXPECT_EQ(catalogues[0]["file"], "PLMUserType.rsc");
  EXPECT_EQ(catalogues[0]["state"], "found");
  EXPECT_EQ(P(catalogues[0]["path"]), P("base/resources/plmusertype/PLMUserType.rsc"));
  EXPECT_EQ(catalogues[1]["file"], "PLMLateTypeToUserType.rsc");
  EXPECT_EQ(catalogues[1]["state"], "found");
  for (const auto& catalogue : roots[2]["catalogues"]) EXPECT_EQ(catalogue["state"], "not found");

  // Untranslated, then the languages by name.
  const nlohmann::json& messages = roots[1]["messages"];
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0]["language"], "");
  EXPECT_EQ(messages[1]["language"], "de");
  EXPECT_EQ(messages[2]["language"], "fr");
  EXPECT_EQ(P(messages[2]["path"]), P("base/resources/msgcatalog/fr/PLMUserType.msg"));
  ASSERT_EQ(roots[2]["messages"].size(), 1u);
  EXPECT_EQ(roots[2]["messages"][0]["state"], "not found");

  EXPECT_TRUE(paths["languages"].empty());
  ASSERT_EQ(paths["messageSearch"].size(), 3u);
  EXPECT_EQ(P(paths["messageSearch"][0]["path"]), P("customer/resources/msgcatalog/PLMUserType.msg"));
}

// A root given again under another name: the library reads its files once,
// and paths says of each file of the second name that it is the first one's.
TEST_F(ToolPathsTest, TheFilesOfARootGivenTwiceAreSaidToBeReadOnce) {
  SetEnv("LC_ALL", "C");
  const nlohmann::json paths = RunJson({"paths", "--root", "base", "--root", Native("./base")}, 0);
  const nlohmann::json& roots = paths["roots"];
  ASSERT_EQ(roots.size(), 2u);
  for (const char* group : {"catalogues", "messages"}) {
    SCOPED_TRACE(group);
    ASSERT_FALSE(roots[1][group].empty());
    for (const auto& file : roots[0][group]) EXPECT_FALSE(file.contains("sameFile")) << file.dump();
    for (const auto& file : roots[1][group]) {
      EXPECT_EQ(file["state"], "found");
      ASSERT_TRUE(file.contains("sameFile")) << file.dump();
      EXPECT_NE(file["sameFile"].get<std::string>().find("already read: it is read once"), std::string::npos);
    }
  }
  const ToolRun text = Run({"paths", "--root", "base", "--root", Native("./base")});
  EXPECT_NE(text.Out.find("found (this file is the same file as "), std::string::npos) << text.Out;
}

// One file reached through two roots (a second name in the second root): the
// library reads it once, so paths says so of that name alone; the second
// root's other files are its own.
TEST_F(ToolPathsTest, AFileLinkedFromAnotherRootIsSaidToBeReadOnceThere) {
  SetEnv("LC_ALL", "C");
  tree_.MakeFolder("linked/resources/plmusertype");
  std::error_code error;
  std::filesystem::create_hard_link(tree_.Path("base/resources/plmusertype/PLMUserType.rsc"),
                                    tree_.Path("linked/resources/plmusertype/PLMUserType.rsc"), error);
  if (error) GTEST_SKIP() << "no second name for a file here: " << error.message();
  tree_.Write("linked/resources/msgcatalog/PLMUserType.msg", "\"LinkedPart\" = \"Linked part\";\n");
  const nlohmann::json paths = RunJson({"paths", "--root", "base", "--root", "linked"}, 0);
  const nlohmann::json& roots = paths["roots"];
  ASSERT_EQ(roots.size(), 2u);
  for (const char* group : {"catalogues", "messages"}) {
    for (const auto& file : roots[0][group]) EXPECT_FALSE(file.contains("sameFile")) << file.dump();
  }
  const nlohmann::json& catalogues = roots[1]["catalogues"];
  ASSERT_EQ(catalogues.size(), 2u);
  EXPECT_EQ(catalogues[0]["state"], "found");
  ASSERT_TRUE(catalogues[0].contains("sameFile")) << catalogues[0].dump();
  EXPECT_NE(catalogues[0]["sameFile"].get<std::string>().find("already read: it is read once"), std::string::npos);
  EXPECT_EQ(catalogues[1]["state"], "not found");
  EXPECT_FALSE(catalogues[1].contains("sameFile")) << catalogues[1].dump();
  const nlohmann::json& messages = roots[1]["messages"];
  ASSERT_EQ(messages.size(), 1u) << messages.dump();
  EXPECT_EQ(messages[0]["state"], "found");
  EXPECT_FALSE(messages[0].contains("sameFile")) << messages[0].dump();
}

// A file that cannot be read (here a folder in its place) is said of its own
// root, with the reader's words, and of no other root that holds a readable
// one; the message search says the same of it.
TEST_F(ToolPathsTest, AnUnreadableFileIsSaidOfItsOwnRootOnly) {
  SetEnv("LANG", "C.UTF-8");
  SetEnv("LANGUAGE", "fr");
  for (const char* file : {"broken/resources/plmusertype/PLMUserType.rsc", "broken/resources/msgcatalog/PLMUserType.msg",
                           "broken/resources/msgcatalog/fr/PLMUserType.msg"})
    tree_.MakeFolder(file);
  const nlohmann::json paths = RunJson({"paths", "--root", "broken", "--root", "base"}, 0);
  const nlohmann::json& roots = paths["roots"];
  ASSERT_EQ(roots.size(), 2u);
  const nlohmann::json& catalogues = roots[0]["catalogues"];
  ASSERT_EQ(catalogues.size(), 2u);
  EXPECT_EQ(catalogues[0]["state"], "unreadable");
  ASSERT_TRUE(catalogues[0].contains("problem")) << catalogues[0].dump();
  EXPECT_NE(catalogues[0]["problem"].get<std::string>().find("it is left out"), std::string::npos) << catalogues[0];
  EXPECT_EQ(catalogues[1]["state"], "not found");
  EXPECT_FALSE(catalogues[1].contains("problem")) << catalogues[1].dump();
  // The untranslated file and fr; de, which the root lacks, is left out.
  const nlohmann::json& messages = roots[0]["messages"];
  ASSERT_EQ(messages.size(), 2u) << messages.dump();
  EXPECT_EQ(messages[1]["language"], "fr");
  for (const auto& file : messages) {
    EXPECT_EQ(file["state"], "unreadable") << file.dump();
    EXPECT_TRUE(file.contains("problem")) << file.dump();
  }
  for (const char* group : {"catalogues", "messages"}) {
    for (const auto& file : roots[1][group]) {
      EXPECT_EQ(file["state"], "found") << file.dump();
      EXPECT_FALSE(file.contains("problem")) << file.dump();
    }
  }
  const nlohmann::json& search = paths["messageSearch"];
  ASSERT_EQ(search.size(), 4u) << search.dump();
  EXPECT_EQ(P(search[0]["path"]), P("broken/resources/msgcatalog/fr/PLMUserType.msg"));
  EXPECT_EQ(search[0]["state"], "unreadable");
  EXPECT_EQ(search[0]["problem"], messages[1]["problem"]);
  EXPECT_EQ(search[1]["state"], "found");
  EXPECT_EQ(search[2]["state"], "unreadable");
  EXPECT_EQ(search[3]["state"], "found");

  const ToolRun text = Run({"paths", "--root", "broken", "--root", "base"});
  EXPECT_NE(text.Out.find("unreadable (" + catalogues[0]["problem"].get<std::string>() + ")\n"), std::string::npos)
      << text.Out;
}

// Files that cannot be opened, told apart by what their folders hold: a link
// to nothing in a file's place is unreadable, in its root and in the search
// order; a language "folder" that is a link to nothing or a file, and a
// catalogue folder that is a link to nothing, hold no file; a root given twice
// is reported twice alike.
TEST_F(ToolPathsTest, FilesThatCannotBeOpenedAreToldByWhatTheirFoldersHold) {
  SetEnv("LANG", "en_US.UTF-8");
  SetEnv("LANGUAGE", "fr:de:it");
  tree_.MakeFolder("odd/resources/msgcatalog/it");
  tree_.MakeFolder("bare/resources/msgcatalog");
  tree_.Write("odd/resources/msgcatalog/de", "not a folder");
  std::error_code error;
  for (const char* link : {"odd/resources/plmusertype", "odd/resources/msgcatalog/PLMUserType.msg",
                           "odd/resources/msgcatalog/fr", "odd/resources/msgcatalog/it/PLMUserType.msg"}) {
    std::filesystem::create_symlink(P(tree_.Native("nothing-here")), P(tree_.Native(link)), error);
    if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
  }
  const std::vector<std::string> arguments = {"paths", "--root", "odd", "--root", "bare", "--root", "odd", "--root",
                                              "base"};
  const nlohmann::json paths = RunJson(arguments, 0);
  const nlohmann::json& roots = paths["roots"];
  ASSERT_EQ(roots.size(), 4u);
  for (const int odd : {0, 2}) {
    for (const auto& catalogue : roots[odd]["catalogues"]) EXPECT_EQ(catalogue["state"], "not found") << catalogue;
    // fr, de and it hold no readable file there: only the untranslated file is listed.
    const nlohmann::json& messages = roots[odd]["messages"];
    ASSERT_EQ(messages.size(), 1u) << messages.dump();
    EXPECT_EQ(messages[0]["state"], "unreadable");
    EXPECT_NE(messages[0].value("problem", "").find("symbolic link to nothing"), std::string::npos) << messages[0];
    EXPECT_TRUE(roots[odd]["exists"].get<bool>());
  }
  EXPECT_EQ(roots[0]["messages"], roots[2]["messages"]);
  for (const auto& catalogue : roots[1]["catalogues"]) EXPECT_EQ(catalogue["state"], "not found") << catalogue;
  ASSERT_EQ(roots[1]["messages"].size(), 1u);
  EXPECT_EQ(roots[1]["messages"][0]["state"], "not found");

  struct Step {
    const char* path;
    const char* state;
  };
  const Step expected[] = {
      {"odd/resources/msgcatalog/fr/PLMUserType.msg", "not found"},
      {"base/resources/msgcatalog/fr/PLMUserType.msg", "found"},
      {"odd/resources/msgcatalog/de/PLMUserType.msg", "not found"},
      {"base/resources/msgcatalog/de/PLMUserType.msg", "found"},
      {"odd/resources/msgcatalog/it/PLMUserType.msg", "unreadable"},
      {"odd/resources/msgcatalog/PLMUserType.msg", "unreadable"},
      {"bare/resources/msgcatalog/PLMUserType.msg", "not found"},
      {"base/resources/msgcatalog/PLMUserType.msg", "found"},
  };
  const nlohmann::json& search = paths["messageSearch"];
  ASSERT_EQ(search.size(), std::size(expected)) << search.dump();
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(P(search[i]["path"]), P(expected[i].path)) << i;
    EXPECT_EQ(search[i]["state"], expected[i].state) << search[i];
  }
  EXPECT_EQ(search[5]["problem"], roots[0]["messages"][0]["problem"]);
}

TEST_F(ToolPathsTest, RootsFromTheEnvironmentNameTheirVariables) {
  SetEnv("ADL_ODT_IN", "customer");
  SetEnv("ZORInstallPath", "base;broken-root");
  const nlohmann::json paths = RunJson({"paths"}, 0);
  const nlohmann::json& roots = paths["roots"];
  ASSERT_EQ(roots.size(), 3u);
  EXPECT_EQ(roots[0]["origin"], "ADL_ODT_IN");
  EXPECT_EQ(roots[1]["origin"], "ZORInstallPath");
  EXPECT_EQ(roots[2]["root"], "broken-root");
}

TEST_F(ToolPathsTest, AMissingRootFromTheEnvironmentIsShownNotRefused) {
  SetEnv("ZORInstallPath", "base;gone");
  const nlohmann::json paths = RunJson({"paths"}, 0);
  ASSERT_EQ(paths["roots"].size(), 2u);
  EXPECT_FALSE(paths["roots"][1]["exists"].get<bool>());
}

TEST_F(ToolPathsTest, IgnoredValuesAreShownWithTheirReason) {
  SetEnv("ADL_ODT_IN", "customer;x");
  SetEnv("ZORInstallPath", "base");
  const nlohmann::json paths = RunJson({"paths"}, 0);
  ASSERT_EQ(paths["roots"].size(), 1u);
  EXPECT_EQ(paths["roots"][0]["root"], "base");
  ASSERT_EQ(paths["ignoredRoots"].size(), 1u);
  EXPECT_EQ(paths["ignoredRoots"][0]["root"], "customer;x");
  EXPECT_EQ(paths["ignoredRoots"][0]["origin"], "ADL_ODT_IN");
  const ToolRun text = Run({"paths"});
  EXPECT_NE(text.Out.find("ignored: customer;x (from ADL_ODT_IN): an override root holding \";\" is ignored"),
            std::string::npos)
      << text.Out;
}

// An empty root names no folder: not shown as a root (nor taken for the
// override root), but named as ignored.
TEST_F(ToolPathsTest, EmptyRootsAreShownAsIgnored) {
  SetEnv("ADL_ODT_IN", "");
  SetEnv("ZORInstallPath", "base;;base2");
  const nlohmann::json paths = RunJson({"paths"}, 0);
  ASSERT_EQ(paths["roots"].size(), 2u);
  EXPECT_EQ(paths["roots"][0]["root"], "base");
  EXPECT_EQ(paths["roots"][0]["origin"], "ZORInstallPath");
  ASSERT_EQ(paths["ignoredRoots"].size(), 2u);
  EXPECT_EQ(paths["ignoredRoots"][0]["origin"], "ADL_ODT_IN");
  EXPECT_EQ(paths["ignoredRoots"][1]["origin"], "ZORInstallPath");
  EXPECT_EQ(paths["ignoredRoots"][1]["root"], "");
}

TEST_F(ToolPathsTest, ControlCharactersOfEnvironmentValuesAreEscaped) {
  SetEnv("ZORInstallPath", "base;gone\x1b[31m");
  const ToolRun run = Run({"paths"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out.find('\x1b'), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("gone\\u001b[31m"), std::string::npos) << run.Out;
  const ToolRun check = Run({"check"});
  EXPECT_EQ(check.Out.find('\x1b'), std::string::npos) << check.Out;
}

TEST_F(ToolPathsTest, MessageSearchFollowsTheLanguage) {
  SetEnv("LANG", "de_DE.UTF-8");
  SetEnv("LANGUAGE", "fr:../evil");
  const nlohmann::json paths = RunJson(With({"paths"}, SampleRoots()), 0);
  EXPECT_EQ(paths["languages"], nlohmann::json({"fr"}));
  EXPECT_EQ(paths["rejectedLanguages"], nlohmann::json({"../evil"}));
  EXPECT_EQ(paths["languageSource"], "LANGUAGE");
  const nlohmann::json& search = paths["messageSearch"];
  ASSERT_EQ(search.size(), 4u);
  EXPECT_EQ(P(search[0]["path"]), P("customer/resources/msgcatalog/fr/PLMUserType.msg"));
  EXPECT_EQ(P(search[1]["path"]), P("base/resources/msgcatalog/fr/PLMUserType.msg"));
  EXPECT_EQ(P(search[2]["path"]), P("customer/resources/msgcatalog/PLMUserType.msg"));
  for (const auto& folder : search) EXPECT_EQ(folder["state"], "found");
}

}  // namespace
}  // namespace zortest

namespace zortest {
namespace {

// Why the settings select no language, and a LANGUAGE that gettext's rule
// ignores: said by paths (text and JSON) and by alias, never with a source.
TEST_F(ToolPathsTest, AnIgnoredLanguageIsSaidWithItsReason) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> Env;
    std::string Line;         // the line after "languages: none ..." in text
    bool LanguageIgnored;     // alias says so on stderr, JSON gives languageIgnored
    bool NoLocale = false;    // on Windows the display language is then the locale
  };
  const std::string noLocale = "no locale is set (LC_ALL, LC_MESSAGES and LANG are unset or empty)";
  const Case cases[] = {
      {{{"LANGUAGE", "fr"}}, "LANGUAGE \"fr\" is ignored: " + noLocale, true, true},
      {{{"LANGUAGE", "fr"}, {"LANG", "C"}}, "LANGUAGE \"fr\" is ignored: the locale LANG \"C\" means untranslated messages",
       true},
      {{{"LANGUAGE", "fr"}, {"LC_ALL", "POSIX"}, {"LANG", "fr_FR.UTF-8"}},
       "LANGUAGE \"fr\" is ignored: the locale LC_ALL \"POSIX\" means untranslated messages", true},
      {{{"LANG", "C.UTF-8"}}, "LANG \"C.UTF-8\" names the untranslated messages", false},
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "../x"}}, "LANGUAGE \"../x\" names no usable language", false},
      {{}, noLocale, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
#if defined(_WIN32)
    if (c.NoLocale) continue;
#endif
    std::vector<std::unique_ptr<ScopedEnv>> env;
    for (const auto& [name, value] : c.Env) env.push_back(std::make_unique<ScopedEnv>(name, value));
    const ToolRun text = Run(With({"paths"}, SampleRoots()));
    EXPECT_NE(text.Out.find("languages: none (untranslated messages only)\n  " + c.Line + "\n"), std::string::npos)
        << text.Out;
    EXPECT_EQ(text.Out.find("  from "), std::string::npos) << "a source for none:\n" << text.Out;
    const nlohmann::json paths = RunJson(With({"paths"}, SampleRoots()), 0);
    EXPECT_TRUE(paths["languageSource"].is_null()) << paths["languageSource"];
    EXPECT_EQ(paths["whyNoLanguage"], c.Line);
    EXPECT_EQ(paths["languageIgnored"].is_null(), !c.LanguageIgnored) << paths["languageIgnored"];

    const ToolRun alias = Run(With({"alias", "SteelPart"}, SampleRoots()));
    EXPECT_EQ(alias.Status, 0) << alias.Err;
    const std::string note = "plmusertype: " + c.Line + "; aliases are untranslated\n";
    EXPECT_EQ(alias.Err, c.LanguageIgnored ? note : std::string());
    const nlohmann::json aliasJson = RunJson(With({"alias", "SteelPart"}, SampleRoots()), 0);
    EXPECT_EQ(aliasJson["languageIgnored"].is_null(), !c.LanguageIgnored) << aliasJson;
    if (c.LanguageIgnored) {
      EXPECT_EQ(aliasJson["languageIgnored"]["value"], "fr");
    }
  }
}

TEST_F(ToolPathsTest, AUsedLanguageSaysWhereItCameFrom) {
  SetEnv("LANG", "C.UTF-8");
  SetEnv("LANGUAGE", "fr");
  const ToolRun text = Run(With({"paths"}, SampleRoots()));
  EXPECT_NE(text.Out.find("languages: fr\n  from LANGUAGE\n"), std::string::npos) << text.Out;
  const nlohmann::json paths = RunJson(With({"paths"}, SampleRoots()), 0);
  EXPECT_EQ(paths["languageSource"], "LANGUAGE");
  EXPECT_TRUE(paths["whyNoLanguage"].is_null());
  EXPECT_TRUE(paths["languageIgnored"].is_null());
}

}  // namespace
}  // namespace zortest
