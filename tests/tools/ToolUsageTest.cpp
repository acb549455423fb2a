// The command line: usage errors, missing roots and their exit statuses.
#include "ToolTest.h"

namespace zortest {
namespace {

class ToolUsageTest : public ToolTest {};

struct UsageCase {
  std::vector<std::string> Arguments;
  const char* Problem;  // the start of the one-line message
};

TEST_F(ToolUsageTest, BadRequestsGiveOneLineTheUsageAndStatus2) {
  tree_.MakeFolder("root");
  const UsageCase cases[] = {
      {{}, "plmusertype: A subcommand is required"},
      {{"bogus"}, "plmusertype: unknown command \"bogus\""},
      {{"--root", "root", "frobnicate", "x"}, "plmusertype: unknown command \"frobnicate\""},
      {{"list", "--bogus"}, "plmusertype: The following argument was not expected: --bogus"},
      {{"list", "--root", "missing"}, "plmusertype: --root missing: no such folder"},
      {{"--override", "missing", "list"}, "plmusertype: --override missing: no such folder"},
      {{"--root", "root", "attrs"}, "plmusertype: USERTYPE is required"},
      {{"--root", "root", "explain"}, "plmusertype: KEY is required"},
  };
  for (const UsageCase& c : cases) {
    SCOPED_TRACE(c.Problem);
    const ToolRun run = Run(c.Arguments);
    EXPECT_EQ(run.Status, 2);
    EXPECT_TRUE(run.Out.empty()) << run.Out;
    EXPECT_EQ(run.Err.rfind(c.Problem, 0), 0u) << run.Err;
    const std::size_t lineEnd = run.Err.find('\n');
    EXPECT_EQ(run.Err.compare(lineEnd + 1, 6, "usage:"), 0) << run.Err;
  }
}

TEST_F(ToolUsageTest, HelpGoesToStdoutWithStatus0) {
  const ToolRun run = Run({"--help"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_NE(run.Out.find("check"), std::string::npos);
}

TEST_F(ToolUsageTest, EveryCatalogueCommandSaysPlainlyThatNoRootIsKnown) {
  const std::vector<std::vector<std::string>> commands = {
      {"paths"}, {"list"}, {"check"}, {"attrs", "SteelPart"}, {"late", "MECH_BOLT"}, {"alias", "SteelPart"}};
  for (const auto& command : commands) {
    SCOPED_TRACE(command.front());
    const ToolRun run = Run(command);
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find("no installation root"), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out.find("not found"), std::string::npos) << run.Out;
  }
}

TEST_F(ToolUsageTest, ExplainNeedsNoRoot) {
  const ToolRun run = Run({"explain", "N__S.a.1.T.X"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("Default_N.S"), std::string::npos);
}

TEST_F(ToolUsageTest, RootsFromTheEnvironmentCountAsGiven) {
  CopySample();
  SetEnv("ZORInstallPath", "base");
  const ToolRun run = Run({"late", "MECH_BOLT"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, "MECH_BOLT -> HexBolt\n");
}

TEST_F(ToolUsageTest, GlobalOptionsMayFollowTheCommand) {
  CopySample();
  const ToolRun before = Run({"--root", "base", "late", "MECH_BOLT"});
  const ToolRun after = Run({"late", "MECH_BOLT", "--root", "base"});
  EXPECT_EQ(before.Status, 0);
  EXPECT_EQ(after.Status, 0);
  EXPECT_EQ(before.Out, after.Out);
}

}  // namespace
}  // namespace zortest
