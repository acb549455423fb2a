// check: each planted problem at its file and line, and the exit statuses.
#include <algorithm>

#include "ToolTest.h"

namespace zortest {
namespace {

class ToolCheckTest : public ToolTest {
 protected:
  // The diagnostics at file:line, as "severity: message".
  static std::vector<std::string> At(const nlohmann::json& report, const std::string& file, int line) {
    std::vector<std::string> found;
    for (const auto& diagnostic : report["diagnostics"]) {
      if (std::filesystem::u8path(diagnostic["file"].get<std::string>()) == std::filesystem::u8path(file) &&
          diagnostic["line"] == line) {
        found.push_back(diagnostic["severity"].get<std::string>() + ": " + diagnostic["message"].get<std::string>());
      }
    }
    return found;
  }
};

struct Planted {
  const char* File;
  int Line;
  const char* Expected;  // "severity: " and a part of the message
};

TEST_F(ToolCheckTest, TheCleanSampleHasNothingToReport) {
  CopySample();
  const nlohmann::json report = RunJson(With({"check"}, SampleRoots()), 0);
  EXPECT_TRUE(report["diagnostics"].empty()) << report.dump(2);
  EXPECT_EQ(report["errors"], 0);
  EXPECT_EQ(report["warnings"], 0);
  const ToolRun text = Run(With({"check"}, SampleRoots()));
  EXPECT_EQ(text.Out, "0 errors, 0 warnings\n");
}

TEST_F(ToolCheckTest, FindsEveryProblemPlantedInTheBrokenRoot) {
  CopySample();
  const std::string rsc = "broken-root/resources/plmusertype/PLMUserType.rsc";
  const std::string late = "broken-root/resources/plmusertype/PLMLateTypeToUserType.rsc";
  const std::string msg = "broken-root/resources/msgcatalog/PLMUserType.msg";
  const Planted planted[] = {
      {rsc.c_str(), 6, "error: expected \";\" after the text"},
      {rsc.c_str(), 8, "error: expected a closing double quote"},
      {rsc.c_str(), 11, "error: duplicate key \"Part__Pipe.Material.Copper.Type.X\""},
      {rsc.c_str(), 13, "warning: the definition of \"Part__Mech.Material.Steel.Finish.Painted.Type.X\" is not used"},
      {rsc.c_str(), 15, "warning: the key holds no \".\""},
      {rsc.c_str(), 17, "warning: the head \"Part__Mech__Extra__Old\" holds \"__\" 3 times"},
      {rsc.c_str(), 19, "warning: the tail segment \"Coating\" is dropped"},
      {rsc.c_str(), 21, "warning: attribute value \"PolyType\" is read as \"Poly\""},
      {rsc.c_str(), 23, "warning: the discarded part \".Red\" also occurs earlier in the tail"},
      {rsc.c_str(), 25,
       "warning: the user type \"SteelPart\" is also declared by "
       "\"Part__Mech.Material.Steel.Finish.Painted.Type.X\""},
      {rsc.c_str(), 27, "warning: the user type \"BrassValve\" has no message in de"},
      {late.c_str(), 3, "warning: the late type \"MECH_PART_LEAD\" is mapped to the user type \"LeadPart\""},
      {late.c_str(), 5, "warning: the definition of \"MECH_BOLT\" is not used"},
      {msg.c_str(), 3, "warning: unknown escape"},
  };
  const nlohmann::json report = RunJson(With({"check"}, With(SampleRoots(), {"--root", "broken-root"})), 1);
  for (const Planted& p : planted) {
    SCOPED_TRACE(std::string(p.File) + ":" + std::to_string(p.Line));
    const std::vector<std::string> found = At(report, p.File, p.Line);
    ASSERT_EQ(found.size(), 1u) << report.dump(2);
    EXPECT_EQ(found[0].rfind(p.Expected, 0), 0u) << found[0];
  }
  EXPECT_EQ(report["diagnostics"].size(), std::size(planted)) << report.dump(2);
  EXPECT_EQ(report["errors"], 3);
  EXPECT_EQ(report["warnings"], 11);

  // The winning definitions are named with their place.
  const std::string shadowed = At(report, rsc, 13).at(0);
  EXPECT_NE(shadowed.find(Native("base/resources/plmusertype/PLMUserType.rsc") + ":8"), std::string::npos) << shadowed;
}

TEST_F(ToolCheckTest, TextLinesAreSortedWithASummary) {
  CopySample();
  const ToolRun run = Run(With({"check"}, With(SampleRoots(), {"--root", "broken-root"})));
  EXPECT_EQ(run.Status, 1);
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < run.Out.size();) {
    const std::size_t end = run.Out.find('\n', start);
    lines.push_back(run.Out.substr(start, end - start));
    start = end + 1;
  }
  ASSERT_EQ(lines.size(), 15u) << run.Out;
  EXPECT_EQ(lines.back(), "3 errors, 11 warnings");
  const std::string first =
      Native("broken-root/resources/msgcatalog/PLMUserType.msg") + ":3:27: warning: unknown escape";
  EXPECT_EQ(lines.front().rfind(first, 0), 0u) << lines.front();
}

TEST_F(ToolCheckTest, OnlyWarningsLeaveStatus0) {
  tree_.Write("a/resources/plmusertype/PLMUserType.rsc", "N__S.a.1.b.T.X = \"U\";\n");
  const nlohmann::json report = RunJson({"check", "--root", "a"}, 0);
  ASSERT_EQ(report["diagnostics"].size(), 1u);
  EXPECT_EQ(report["diagnostics"][0]["line"], 1);
  EXPECT_EQ(report["diagnostics"][0]["column"], 1);
  EXPECT_EQ(report["diagnostics"][0]["severity"], "warning");
}

TEST_F(ToolCheckTest, ColumnsPointAtTheKey) {
  tree_.Write("a/resources/plmusertype/PLMUserType.rsc", "N__S.T.X = \"A\";   \"N__S.a.1.b.T.X\" = \"B\";\n");
  const nlohmann::json report = RunJson({"check", "--root", "a"}, 0);
  ASSERT_EQ(report["diagnostics"].size(), 1u);
  EXPECT_EQ(report["diagnostics"][0]["column"], 19);
}

TEST_F(ToolCheckTest, ShadowingBetweenInstallationRootsIsReportedButNotTheOverrideRootsOwn) {
  const std::string entry = "N__S.a.1.T.X = \"U\";\n";
  for (const char* root : {"over", "first", "second"}) {
    tree_.Write(std::string(root) + "/resources/plmusertype/PLMUserType.rsc", entry);
  }
  // "over" shadows "first" (what an override root is for); "first" shadows "second".
  const nlohmann::json report = RunJson({"check", "--override", "over", "--root", "first", "--root", "second"}, 0);
  ASSERT_EQ(report["diagnostics"].size(), 1u) << report.dump(2);
  EXPECT_EQ(std::filesystem::u8path(report["diagnostics"][0]["file"].get<std::string>()),
            std::filesystem::u8path("second/resources/plmusertype/PLMUserType.rsc"));
  const std::string message = report["diagnostics"][0]["message"];
  EXPECT_NE(message.find(Native("first/resources/plmusertype/PLMUserType.rsc")), std::string::npos) << message;

  // Without an override root, the first root's wins are reported too.
  const nlohmann::json plain = RunJson({"check", "--root", "over", "--root", "first"}, 0);
  EXPECT_EQ(plain["diagnostics"].size(), 1u) << plain.dump(2);
}

TEST_F(ToolCheckTest, MessagesPerLanguageWithTheLanguagesTheyFallBackTo) {
  tree_.Write("a/resources/plmusertype/PLMUserType.rsc", "N__S.a.1.T.X = \"Both\";\nN__T.a.1.T.X = \"Plain\";\n");
  tree_.Write("a/resources/msgcatalog/PLMUserType.msg", "Both = \"Both\";\nPlain = \"Plain\";\n");
  tree_.Write("a/resources/msgcatalog/de/PLMUserType.msg", "Both = \"Beide\";\n");
  // de_AT falls back to de, so only "Plain" lacks a message there.
  tree_.Write("a/resources/msgcatalog/de_AT/PLMUserType.msg", "Other = \"Anderes\";\n");
  // A folder that no language setting can select is never read.
  tree_.Write("a/resources/msgcatalog/not-a-language/PLMUserType.msg", "\n");
  const nlohmann::json report = RunJson({"check", "--root", "a"}, 0);
  std::vector<std::string> messages;
  for (const auto& diagnostic : report["diagnostics"]) messages.push_back(diagnostic["message"]);
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "the user type \"Plain\" has no message in de (PLMUserType.msg)",
                          "the user type \"Plain\" has no message in de_AT (PLMUserType.msg)",
                      }));
  EXPECT_EQ(report["diagnostics"][0]["line"], 2);
}

TEST_F(ToolCheckTest, UnreadableAndMissingCataloguesAreErrors) {
  tree_.MakeFolder("a/resources/plmusertype/PLMUserType.rsc");
  const nlohmann::json report = RunJson({"check", "--root", "a"}, 1);
  ASSERT_EQ(report["diagnostics"].size(), 2u) << report.dump(2);
  EXPECT_EQ(report["errors"], 2);
  for (const auto& diagnostic : report["diagnostics"]) EXPECT_EQ(diagnostic["line"], 0);
}

TEST_F(ToolCheckTest, RootsThatDoNotExistAreGivenTwiceOrAreIgnored) {
  tree_.Write("a/resources/plmusertype/PLMUserType.rsc", "N__S.a.1.T.X = \"U\";\n");
  SetEnv("ZORInstallPath", "a;gone;a");
  const nlohmann::json report = RunJson({"check"}, 0);
  std::vector<std::string> messages;
  for (const auto& diagnostic : report["diagnostics"]) {
    EXPECT_EQ(diagnostic["line"], 0);
    EXPECT_EQ(diagnostic["severity"], "warning");
    std::string message = diagnostic["file"].get<std::string>() + ": " + diagnostic["message"].get<std::string>();
    std::replace(message.begin(), message.end(), '\\', '/');  // paths as Windows writes them
    messages.push_back(message);
  }
  // Each root finding names the root as a whole path, not as the bare name given.
  std::string a = tree_.Path("a").u8string();
  std::string gone = tree_.Path("gone").u8string();
  std::replace(a.begin(), a.end(), '\\', '/');
  std::replace(gone.begin(), gone.end(), '\\', '/');
  EXPECT_EQ(messages, (std::vector<std::string>{
                          a + ": root 3 \"a\" (from ZORInstallPath) is the folder of root 1 again: its files count "
                              "once, at the first place",
                          gone + ": root 2 \"gone\" (from ZORInstallPath) does not exist: no catalogue is read from it",
                          "a/resources/plmusertype/PLMUserType.rsc: this file is the same file as "
                          "a/resources/plmusertype/PLMUserType.rsc, already read: it is read once",
                      }));
  const ToolRun text = Run({"check"});
  EXPECT_NE(text.Out.find(tree_.Path("gone").u8string() + ": warning: root 2 \"gone\" (from ZORInstallPath) does not exist"),
            std::string::npos)
      << text.Out;
}

TEST_F(ToolCheckTest, AMissingCatalogueIsNamedWhereTheFirstRootWouldHoldIt) {
  struct Case {
    std::string InstallPath;
    std::string LookedIn;
  };
  const Case cases[] = {
      {"a", Native("a/resources/plmusertype")},
      {"a;b", Native("a/resources/plmusertype") + ", " + Native("b/resources/plmusertype")},
      {"a;b;c;d;e", Native("a/resources/plmusertype") + ", " + Native("b/resources/plmusertype") + ", " +
                        Native("c/resources/plmusertype") + " and 2 more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.InstallPath);
    SetEnv("ZORInstallPath", c.InstallPath);
    const nlohmann::json report = RunJson({"check"}, 1);
    const nlohmann::json* missing = nullptr;
    for (const auto& diagnostic : report["diagnostics"]) {
      if (diagnostic["code"] == "catalogue-missing") missing = &diagnostic;
    }
    ASSERT_NE(missing, nullptr) << report.dump(2);
    EXPECT_EQ((*missing)["file"], tree_.Path("a/resources/plmusertype/PLMUserType.rsc").lexically_normal().u8string());
    EXPECT_EQ((*missing)["message"],
              "no catalogue folder of the search path holds PLMUserType.rsc (looked in " + c.LookedIn + ")");
  }
}

TEST_F(ToolCheckTest, AnOverrideRootHoldingASemicolonIsIgnoredAndSaidSo) {
  tree_.Write("a/resources/plmusertype/PLMUserType.rsc", "N__S.a.1.T.X = \"U\";\n");
  tree_.Write("E/resources/plmusertype/PLMUserType.rsc", "N__S.a.1.T.X = \"FromE\";\n");
  SetEnv("ADL_ODT_IN", "E;F");
  SetEnv("ZORInstallPath", "a");
  const nlohmann::json report = RunJson({"check"}, 0);
  ASSERT_EQ(report["diagnostics"].size(), 1u) << report.dump(2);
  EXPECT_EQ(report["diagnostics"][0]["file"], "ADL_ODT_IN");
  EXPECT_NE(report["diagnostics"][0]["message"].get<std::string>().find("ADL_ODT_IN \"E;F\" is ignored"),
            std::string::npos);
  // Nothing of E counts: the tool reads what the library reads.
  const nlohmann::json entries = RunJson({"list"}, 0)["entries"];
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]["userType"], "U");
}

TEST_F(ToolCheckTest, AnIgnoredInstallPathBesideAnOverrideRootIsAWarning) {
  tree_.Write("over/resources/plmusertype/PLMUserType.rsc", "N__S.a.1.T.X = \"U\";\n");
  tree_.MakeFolder("base");
  SetEnv("ADL_ODT_IN", "over");
  SetEnv("ZORInstallPath", "base;");
  const nlohmann::json report = RunJson({"check"}, 0);
  ASSERT_EQ(report["diagnostics"].size(), 1u) << report.dump(2);
  EXPECT_EQ(report["diagnostics"][0]["file"], "ZORInstallPath");
  EXPECT_EQ(report["diagnostics"][0]["message"],
            "ZORInstallPath \"base;\" is ignored: a value that begins or ends with \";\" is ignored as a whole");
}

TEST_F(ToolCheckTest, WerrorTurnsWarningsIntoErrors) {
  tree_.Write("a/resources/plmusertype/PLMUserType.rsc", "N__S.a.1.b.T.X = \"U\";\n");
  const nlohmann::json report = RunJson({"check", "--werror", "--root", "a"}, 1);
  ASSERT_EQ(report["diagnostics"].size(), 1u);
  EXPECT_EQ(report["diagnostics"][0]["severity"], "error");
  EXPECT_EQ(report["errors"], 1);
  EXPECT_EQ(report["warnings"], 0);
  EXPECT_TRUE(report["werror"].get<bool>());
  tree_.Write("clean/resources/plmusertype/PLMUserType.rsc", "N__S.a.1.T.X = \"U\";\n");
  EXPECT_EQ(Run({"check", "--werror", "--root", "clean"}).Status, 0);
}

}  // namespace
}  // namespace zortest
