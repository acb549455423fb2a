// Roots that hold nothing the library reads: every command that reads
// catalogues warns on stderr, the same way whichever source gave the root, and
// names the folder that was likely meant.
#include "ToolTest.h"

namespace zortest {
namespace {

class ToolRootsTest : public ToolTest {
 protected:
  void SetUp() override {
    tree_.Write("plant/resources/plmusertype/PLMUserType.rsc", "\"Part__Mech.Type.X\" = \"SteelPart\";\n");
    tree_.Write("plant/resources/msgcatalog/PLMUserType.msg", "\"SteelPart\" = \"Steel part\";\n");
    tree_.MakeFolder("site/a/resources/msgcatalog");
    tree_.MakeFolder("site/b/resources/plmusertype");
    tree_.MakeFolder("site/c/other");
    tree_.MakeFolder("messages-only/resources/msgcatalog");
    tree_.Write("model.json", "{}");
  }

  static std::string Warning(int position, const std::string& root, const std::string& origin,
                             const std::string& what) {
    return "plmusertype: warning: root " + std::to_string(position) + " \"" + root + "\" (from " + origin + ") " +
           what + ": nothing is read from it";
  }
  static std::string HoldsNothing() {
    return "holds neither " + Native("resources/plmusertype") + " nor " + Native("resources/msgcatalog");
  }
};

// Every command that reads catalogues, with its operands.
const std::vector<std::vector<std::string>> kReadingCommands = {
    {"paths"},           {"list"},     {"attrs", "SteelPart"}, {"late", "--all"},    {"why", "SteelPart"},
    {"check"},           {"alias", "SteelPart"},           {"messages"},
};

TEST_F(ToolRootsTest, AMissingRootIsTheSameWarningFromEverySource) {
  struct Source {
    const char* Origin;
    std::vector<std::string> Options;
    const char* Variable;  // set to "missing" instead of an option
  };
  const Source sources[] = {
      {"--root", {"--root", "missing"}, nullptr},
      {"--override", {"--override", "missing", "--root", "plant"}, nullptr},
      {"ZORInstallPath", {}, "ZORInstallPath"},
      {"ADL_ODT_IN", {"--root", "plant"}, "ADL_ODT_IN"},
  };
  for (const Source& source : sources) {
    for (const std::vector<std::string>& command : kReadingCommands) {
      SCOPED_TRACE(std::string(source.Origin) + " " + command.front());
      std::unique_ptr<ScopedEnv> variable;
      if (source.Variable != nullptr) variable = std::make_unique<ScopedEnv>(source.Variable, "missing");
      const ToolRun run = Run(With(command, source.Options));
      // Not a usage error: the command runs, and answers from what there is.
      EXPECT_NE(run.Status, 2) << run.Err;
      const std::string expected = Warning(1, "missing", source.Origin, "is not a folder") + "\n";
      const std::size_t at = run.Err.find(expected);
      EXPECT_NE(at, std::string::npos) << run.Err;
      EXPECT_EQ(run.Err.find(expected, at + 1), std::string::npos) << "said twice:\n" << run.Err;
    }
  }
}

TEST_F(ToolRootsTest, ARootOneLevelOffNamesTheFolderMeant) {
  struct Case {
    std::string Root;
    std::string Expected;  // the whole warning line
  };
  const Case cases[] = {
      {"plant/resources", Warning(1, Native("plant/resources"), "--root", HoldsNothing()) + "; did you mean \"plant\"?"},
      {"plant/resources/plmusertype",
       Warning(1, Native("plant/resources/plmusertype"), "--root", HoldsNothing()) + "; did you mean \"plant\"?"},
      {"plant/resources/gone",
       Warning(1, Native("plant/resources/gone"), "--root", "is not a folder") + "; did you mean \"plant\"?"},
      {"site", Warning(1, "site", "--root", HoldsNothing()) + "; did you mean \"" + Native("site/a") + "\" or \"" +
                   Native("site/b") + "\"?"},
      {"site/c", Warning(1, Native("site/c"), "--root", HoldsNothing())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Root);
    const ToolRun run = Run({"list", "--root", Native(c.Root)});
    EXPECT_NE(run.Err.find(c.Expected + "\n"), std::string::npos) << run.Err;
  }
}

TEST_F(ToolRootsTest, ARootThatHoldsEitherFolderIsNotWarnedAbout) {
  const ToolRun run = Run({"messages", "--root", "plant", "--root", "messages-only"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err.find("warning"), std::string::npos) << run.Err;
}

TEST_F(ToolRootsTest, TheWarningCountsTheRootsInSearchOrderAndEscapesTheirNames) {
  const ToolRun run = Run({"paths", "--override", "plant", "--root", "site/c", "--root", "a\nb"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Err.find(Warning(2, "site/c", "--root", HoldsNothing()) + "\n"), std::string::npos)
      << run.Err;
  EXPECT_NE(run.Err.find(Warning(3, "a\\nb", "--root", "is not a folder") + "\n"), std::string::npos) << run.Err;
}

TEST_F(ToolRootsTest, HostCommandsWarnAboutTheEnvironmentsRoots) {
  SetEnv("ZORInstallPath", "plant/resources");
  const ToolRun run = Run({"type-info", "--model", "model.json", "SteelPart"});
  EXPECT_NE(run.Err.find(Warning(1, "plant/resources", "ZORInstallPath", HoldsNothing())), std::string::npos)
      << run.Err;
  const ToolRun explain = Run({"explain", "Part__Mech.Type.X"});
  EXPECT_EQ(explain.Err.find("warning"), std::string::npos) << explain.Err;
}

}  // namespace
}  // namespace zortest
