// The command line: usage errors, missing roots and their exit statuses.
#include "ToolTest.h"

namespace zortest {
namespace {

class ToolUsageTest : public ToolTest {};

// A help text without the line naming where the JSON reference is installed: that path is the
// build's or the prefix's, and may hold any word a test looks for.
std::string WithoutInstalledPaths(std::string help) {
  const std::string label = "\nJSON documents (--json): ";
  const std::size_t at = help.find(label);
  if (at != std::string::npos) help.erase(at + 1, help.find('\n', at + 1) - at);
  return help;
}

struct UsageCase {
  std::vector<std::string> Arguments;
  std::string Problem;  // all of stderr
};

TEST_F(ToolUsageTest, BadRequestsGiveOneLineAndAHintWithStatus2) {
  tree_.MakeFolder("root");
  tree_.Write("model.json", "{}");
  const UsageCase cases[] = {
      {{}, "plmusertype: a command is required\ntry 'plmusertype --help'\n"},
      {{"bogus"}, "plmusertype: unknown command \"bogus\"\ntry 'plmusertype --help'\n"},
      {{"--root", "root", "frobnicate", "x"},
       "plmusertype: unknown command \"frobnicate\"\ntry 'plmusertype --help'\n"},
      {{"list", "--bogus"},
       "plmusertype: unknown option \"--bogus\"\ntry 'plmusertype list --help'\n"},
      {{"--override", "a;b", "list"},
       "plmusertype: --override a;b: an override root holding \";\" is ignored (it cannot be told apart from two "
       "roots)\ntry 'plmusertype list --help'\n"},
      {{"--root", "root", "attrs"}, "plmusertype: attrs: USERTYPE is required\ntry 'plmusertype attrs --help'\n"},
      {{"explain"}, "plmusertype: explain: KEY is required\ntry 'plmusertype explain --help'\n"},
      {{"--root=", "list"}, "plmusertype: --root=: the value is empty\ntry 'plmusertype --help'\n"},
      {{"--root", "", "list"}, "plmusertype: --root: the folder name is empty\ntry 'plmusertype list --help'\n"},
      // Operands and options that the command does not take, in the order given.
      {{"list", "--model", "model.json"}, "plmusertype: list takes no --model\ntry 'plmusertype list --help'\n"},
      {{"list", "b", "a"}, "plmusertype: list takes no operand: b a\ntry 'plmusertype list --help'\n"},
      {{"late", "--all", "X"}, "plmusertype: late --all takes no LATETYPE\ntry 'plmusertype late --help'\n"},
      {{"check", "--all"}, "plmusertype: check takes no --all\ntry 'plmusertype check --help'\n"},
      // Control characters of an argument are escaped, not echoed.
      {{"bo\x1b[2Jgus"}, "plmusertype: unknown command \"bo\\x1b[2Jgus\"\ntry 'plmusertype --help'\n"},
  };
  for (const UsageCase& c : cases) {
    SCOPED_TRACE(c.Problem);
    const ToolRun run = Run(c.Arguments);
    EXPECT_EQ(run.Status, 2);
    EXPECT_TRUE(run.Out.empty()) << run.Out;
    EXPECT_EQ(run.Err, c.Problem);
  }
}

TEST_F(ToolUsageTest, GlobalOptionsMayStandBeforeTheCommand) {
  CopySample();
  const ToolRun before = Run({"--model", "host-model.json", "--json", "type-info", "SteelPart"});
  const ToolRun after = Run({"type-info", "SteelPart", "--model", "host-model.json", "--json"});
  EXPECT_EQ(before.Status, 0) << before.Err;
  EXPECT_EQ(before.Out, after.Out);
  EXPECT_NE(before.Out.find("Painted steel part"), std::string::npos) << before.Out;
}

TEST_F(ToolUsageTest, VersionIsTheLibrarys) {
  const ToolRun run = Run({"--version"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out.rfind("plmusertype ", 0), 0u) << run.Out;
  EXPECT_NE(run.Out.find("(ZORPLMUserTypeServices "), std::string::npos) << run.Out;
  const nlohmann::json version = RunJson({"--version"}, 0);
  EXPECT_EQ(version["command"], "version");
  const std::string firstLine = run.Out.substr(0, run.Out.find('\n') + 1);
  EXPECT_EQ(firstLine, "plmusertype " + version["version"].get<std::string>() + " (ZORPLMUserTypeServices " +
                           version["library"]["version"].get<std::string>() + ")\n");
  // The tool runs with the simulated host, which carries the host services module's name.
  const std::string module = version["host_services"]["module"].get<std::string>();
  const std::string path = version["host_services"]["path"].get<std::string>();
  EXPECT_NE(module.find("ZORHostServices"), std::string::npos) << module;
  EXPECT_NE(path.find(module), std::string::npos) << path;
  const std::string copyright = version["copyright"].get<std::string>();
  EXPECT_EQ(copyright.rfind("Copyright ", 0), 0u) << copyright;
  EXPECT_FALSE(version["owner"].get<std::string>().empty());
  EXPECT_EQ(run.Out.substr(firstLine.size()), copyright + "\nhost services: " + path + "\n");
}

TEST_F(ToolUsageTest, EveryCommandsHelpListsItsOptionsOperandsEnvironmentStatusesAndExamples) {
  const ToolRun usage = Run({"--help"});
  ASSERT_EQ(usage.Status, 0);
  for (const std::string& command : Commands()) {
    SCOPED_TRACE(command);
    const ToolRun help = Run({command, "--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_EQ(help.Out, Run({"help", command}).Out);
    EXPECT_EQ(help.Out.rfind("usage: plmusertype " + command + " ", 0), 0u) << help.Out;
    for (const char* section : {"\noptions:\n", "\nexit status:\n", "\nexamples:\n"}) {
      EXPECT_NE(help.Out.find(section), std::string::npos) << section << help.Out;
    }
    // The variables only where the command reads an installation.
    const bool readsInstallation = command != "explain" && command != "help";
    EXPECT_EQ(help.Out.find("\nenvironment:\n") != std::string::npos, readsInstallation) << help.Out;
    // The examples end the help, and each one runs this command.
    const std::string examples = help.Out.substr(help.Out.find("\nexamples:\n"));
    EXPECT_NE(examples.find("plmusertype " + command), std::string::npos) << examples;
    if (command != "help") {
      EXPECT_NE(help.Out.find("--json"), std::string::npos);
    }
    EXPECT_EQ(help.Out.find("MODEL.md"), std::string::npos);
  }
  for (const char* command : {"paths", "list", "attrs", "late", "why", "check", "alias", "messages"}) {
    const ToolRun help = Run({command, "--help"});
    EXPECT_NE(help.Out.find("--root DIR"), std::string::npos) << command;
    EXPECT_NE(help.Out.find("--override DIR"), std::string::npos) << command;
  }
  EXPECT_NE(Run({"attrs", "--help"}).Out.find("\noperands:\n  USERTYPE"), std::string::npos);
  // Each command's own variables and statuses only.
  const std::string attrsHelp = Run({"attrs", "--help"}).Out;
  const std::string attrs = WithoutInstalledPaths(attrsHelp);
  EXPECT_EQ(attrs.find("LANGUAGE"), std::string::npos) << attrs;
  EXPECT_EQ(attrs.find("check"), std::string::npos) << attrs;
  EXPECT_NE(attrs.find("  1  a user type was not found\n"), std::string::npos) << attrs;
  const std::string alias = Run({"alias", "--help"}).Out;
  for (const char* variable : {"ZORInstallPath", "LANGUAGE", "PLM_UserTypeDebug"})
    EXPECT_NE(alias.find(variable), std::string::npos) << variable;
  EXPECT_EQ(alias.find("Exposed_No_Hardcoding"), std::string::npos) << alias;
  EXPECT_EQ(Run({"paths", "--help"}).Out.find("\n  1  "), std::string::npos);
  // Where the documents are: JSON.md after a command's --json, all of them in the usage.
  EXPECT_NE(attrsHelp.find("JSON.md"), std::string::npos) << attrsHelp;
  for (const char* document : {"JSON.md", "plmusertype-catalogues.5", "plmusertype.1", "host-guide.md"})
    EXPECT_NE(usage.Out.find(document), std::string::npos) << document;
  EXPECT_NE(Run({"check", "--help"}).Out.find("--werror"), std::string::npos);
}

TEST_F(ToolUsageTest, TheHostModelFormatShipsWithTheTool) {
  const ToolRun run = Run({"help", "model"});
  EXPECT_EQ(run.Status, 0);
  for (const char* field : {"typeDictionary", "components", "identificators", "plmIds", "plmTypes", "presentedType"}) {
    EXPECT_NE(run.Out.find(field), std::string::npos) << field;
  }
  // It names no source file, which an installation does not hold.
  EXPECT_EQ(run.Out.find("platform/"), std::string::npos) << run.Out;
  EXPECT_EQ(Run({"help", "nonsense"}).Status, 2);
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
    EXPECT_NE(run.Err.find("no installation root: set ZORInstallPath"), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out.find("not found"), std::string::npos) << run.Out;
  }
}

TEST_F(ToolUsageTest, AnIgnoredInstallPathIsNamedWhenNoRootIsLeft) {
  tree_.MakeFolder("base");
  for (const char* value : {";base", "base;"}) {
    SCOPED_TRACE(value);
    SetEnv("ZORInstallPath", value);
    const ToolRun run = Run({"list"});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err.find("set ZORInstallPath"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find(std::string("ZORInstallPath \"") + value + "\" is ignored"), std::string::npos) << run.Err;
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
