// ZORMsgCatalog::BuildMessage against real installation trees. The process
// keeps every message catalogue it has read, so each test uses a catalogue
// name of its own.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ZORMsgCatalog.h"
#include "ZORMsgSearch.h"
#include "ZORTestEnv.h"
#include "ZORTestTree.h"

namespace {

using zortest::ScopedEnv;

class MsgCatalog : public ::testing::Test {
 protected:
  // Sets the six variables that decide the search; the others are unset.
  void Environment(std::optional<std::string> installPath, std::optional<std::string> lang,
                   std::optional<std::string> language = std::nullopt,
                   std::optional<std::string> odtIn = std::nullopt) {
    env_.clear();
    env_.push_back(std::make_unique<ScopedEnv>("ZORInstallPath", installPath));
    env_.push_back(std::make_unique<ScopedEnv>("ADL_ODT_IN", odtIn));
    env_.push_back(std::make_unique<ScopedEnv>("LANGUAGE", language));
    env_.push_back(std::make_unique<ScopedEnv>("LC_ALL", std::nullopt));
    env_.push_back(std::make_unique<ScopedEnv>("LC_MESSAGES", std::nullopt));
    env_.push_back(std::make_unique<ScopedEnv>("LANG", lang));
  }
  std::string Root(const std::string& name) const { return tree_.Native(name); }
  // A message file under root, in language ("" for the untranslated folder).
  void Messages(const std::string& root, const std::string& language, const std::string& catalogue,
                const std::string& bytes) const {
    const std::string folder = root + "/resources/msgcatalog" + (language.empty() ? "" : "/" + language);
    tree_.Write(folder + "/" + catalogue + ".msg", bytes);
  }
  static std::string Message(const char* catalogue, const char* key, const char* defaultText = "") {
    return ZORMsgCatalog::BuildMessage(catalogue, key, nullptr, 0, ZORUnicodeString(defaultText)).c_str();
  }

  zortest::TempTree tree_;
  std::vector<std::unique_ptr<ScopedEnv>> env_;
};

TEST_F(MsgCatalog, LanguageFallsBackFromRegionToLanguageToUntranslated) {
  Messages("R", "fr_FR", "MsgFallback", "k1 = \"fr_FR\";");
  Messages("R", "fr", "MsgFallback", "k1 = \"fr\"; k2 = \"fr\";");
  Messages("R", "", "MsgFallback", "k1 = \"base\"; k2 = \"base\"; k3 = \"base\";");
  Environment(Root("R"), "fr_FR.UTF-8");
  EXPECT_EQ(Message("MsgFallback", "k1"), "fr_FR");
  EXPECT_EQ(Message("MsgFallback", "k2"), "fr");
  EXPECT_EQ(Message("MsgFallback", "k3"), "base");
  EXPECT_EQ(Message("MsgFallback", "k4"), "");
  EXPECT_EQ(Message("MsgFallback", "k4", "default"), "default");
}

TEST_F(MsgCatalog, LanguageListIsTriedInOrder) {
  Messages("R", "de", "MsgLanguageList", "k1 = \"de\";");
  Messages("R", "fr", "MsgLanguageList", "k1 = \"fr\"; k2 = \"fr\";");
  Messages("R", "en", "MsgLanguageList", "k1 = \"en\"; k2 = \"en\"; k3 = \"en\";");
  Environment(Root("R"), "en_US.UTF-8", "de_AT:fr");
  EXPECT_EQ(Message("MsgLanguageList", "k1"), "de");
  EXPECT_EQ(Message("MsgLanguageList", "k2"), "fr");
  EXPECT_EQ(Message("MsgLanguageList", "k3"), "");  // the locale is not a candidate when LANGUAGE is set
}

TEST_F(MsgCatalog, CLocaleMeansUntranslated) {
  Messages("R", "fr", "MsgCLocale", "k = \"fr\";");
  Messages("R", "", "MsgCLocale", "k = \"base\";");
  Environment(Root("R"), "C", "fr");
  EXPECT_EQ(Message("MsgCLocale", "k"), "base");
}

TEST_F(MsgCatalog, EarlierRootWinsWithinALanguageAndTranslationBeatsUntranslated) {
  Messages("R1", "fr", "MsgRoots", "k = \"R1 fr\";");
  Messages("R2", "fr", "MsgRoots", "k = \"R2 fr\"; k2 = \"R2 fr\";");
  Messages("R1", "", "MsgRoots", "k = \"R1\"; k2 = \"R1\"; k3 = \"R1\";");
  Messages("R2", "", "MsgRoots", "k3 = \"R2\"; k4 = \"R2\";");
  Environment(Root("R1") + ";" + Root("R2"), "fr_FR");
  EXPECT_EQ(Message("MsgRoots", "k"), "R1 fr");
  EXPECT_EQ(Message("MsgRoots", "k2"), "R2 fr");
  EXPECT_EQ(Message("MsgRoots", "k3"), "R1");
  EXPECT_EQ(Message("MsgRoots", "k4"), "R2");
}

TEST_F(MsgCatalog, AKeyDefinedAgainKeepsItsFirstText) {
  Messages("R1", "", "MsgDefinedAgain", "k = \"R1 first\"; k = \"R1 again\"; j = \"R1\";");
  Messages("R2", "", "MsgDefinedAgain", "j = \"R2\"; k = \"R2\"; m = \"R2 first\"; m = \"R2 again\";");
  Environment(Root("R1") + ";" + Root("R2"), "C");
  EXPECT_EQ(Message("MsgDefinedAgain", "k"), "R1 first");
  EXPECT_EQ(Message("MsgDefinedAgain", "j"), "R1");
  EXPECT_EQ(Message("MsgDefinedAgain", "m"), "R2 first");
}

TEST_F(MsgCatalog, OverrideRootComesFirst) {
  Messages("Odt", "", "MsgOdtIn", "k = \"override\";");
  Messages("R", "", "MsgOdtIn", "k = \"installed\"; j = \"installed\";");
  Environment(Root("R"), std::nullopt, std::nullopt, Root("Odt"));
  EXPECT_EQ(Message("MsgOdtIn", "k"), "override");
  EXPECT_EQ(Message("MsgOdtIn", "j"), "installed");
}

TEST_F(MsgCatalog, UnsafeLanguageValueIsNeverUsed) {
  // What "../x" would reach from the message folder.
  tree_.Write("R/resources/x/MsgUnsafe.msg", "k = \"outside\";");
  Messages("R", "", "MsgUnsafe", "k = \"base\";");
  Environment(Root("R"), "../x");
  EXPECT_EQ(Message("MsgUnsafe", "k"), "base");
}

TEST_F(MsgCatalog, CatalogueIsReadOnceAndKept) {
  Messages("R", "", "MsgReadOnce", "k = \"first\";");
  Environment(Root("R"), std::nullopt);
  EXPECT_EQ(Message("MsgReadOnce", "k"), "first");
  Messages("R", "", "MsgReadOnce", "k = \"second\"; j = \"new\";");
  Environment(std::nullopt, std::nullopt);
  EXPECT_EQ(Message("MsgReadOnce", "k"), "first");
  EXPECT_EQ(Message("MsgReadOnce", "j"), "");
}

TEST_F(MsgCatalog, CatalogueMissingAtFirstUseStaysMissing) {
  Environment(Root("R"), std::nullopt);
  EXPECT_EQ(Message("MsgMissing", "k", "dflt"), "dflt");
  Messages("R", "", "MsgMissing", "k = \"late\";");
  EXPECT_EQ(Message("MsgMissing", "k", "dflt"), "dflt");
}

TEST_F(MsgCatalog, ParametersReplacePlaceholdersInOnePass) {
  Messages("R", "", "MsgParameters", "k = \"/p1 and /p2, not /p3 nor /pX\";");
  Environment(Root("R"), std::nullopt);
  const ZORUnicodeString parameters[] = {ZORUnicodeString("A/p2"), ZORUnicodeString("B")};
  EXPECT_EQ(std::string(ZORMsgCatalog::BuildMessage("MsgParameters", "k", parameters, 2).c_str()),
            "A/p2 and B, not /p3 nor /pX");
  EXPECT_EQ(std::string(ZORMsgCatalog::BuildMessage("MsgParameters", "k", nullptr, 0).c_str()),
            "/p1 and /p2, not /p3 nor /pX");
  EXPECT_EQ(std::string(ZORMsgCatalog::BuildMessage("MsgParameters", "k", nullptr, 3).c_str()),
            "/p1 and /p2, not /p3 nor /pX");
}

TEST_F(MsgCatalog, TextsAreDecodedFromUtf8) {
  Messages("R", "", "MsgUtf8", "k = \"Gr\xC3\xB6\xC3\x9F" "e\"; bad = \"a\xFF\";");
  Environment(Root("R"), std::nullopt);
  const ZORUnicodeString text = ZORMsgCatalog::BuildMessage("MsgUtf8", "k");
  EXPECT_EQ(text.Units(), std::u16string(u"Gr\u00F6\u00DFe"));
  EXPECT_EQ(ZORMsgCatalog::BuildMessage("MsgUtf8", "bad").Units(), std::u16string(u"a\uFFFD"));
}

TEST_F(MsgCatalog, ConcurrentFirstUseReadsOneCatalogue) {
  Messages("R", "", "MsgThreads", "k = \"shared\";");
  Environment(Root("R"), std::nullopt);
  std::vector<std::string> results(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < results.size(); ++i) {
    threads.emplace_back([&results, i] {
      for (int round = 0; round < 50; ++round) {
        results[i] = ZORMsgCatalog::BuildMessage("MsgThreads", "k").ConvertToChar().Bytes();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::string& result : results) EXPECT_EQ(result, "shared");
}

// What a tool shows: the same files that BuildMessage reads, in precedence order.
TEST_F(MsgCatalog, ToolsSeeTheFilesInPrecedenceOrder) {
  Messages("R", "fr", "MsgTool", "k = \"fr\";");
  Messages("R", "", "MsgTool", "k = \"base\";");
  Environment(Root("R"), "fr_FR");
  ZORMsgEnvironment env;
  ASSERT_EQ(ZORReadMsgEnvironment(env), 1);
  ZORMsgSearchPlan plan;
  ASSERT_EQ(ZORPlanMsgSearch(env, plan), 1);
  EXPECT_EQ(plan.Folders.Size(), 3);
  ZORRscCatalog reader;
  ASSERT_EQ(ZORLoadMsgCatalog("MsgTool", plan, reader), 1);
  ASSERT_EQ(reader.GetFilesRead().Size(), 2);
  EXPECT_EQ(std::filesystem::path(reader.GetFilesRead()[1].Bytes()).parent_path().filename(), "fr");
  EXPECT_EQ(reader.GetOverrides().size(), 1u);
}

}  // namespace
