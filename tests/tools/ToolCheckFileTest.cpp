// check FILE... and check -: a catalogue file checked alone gives the findings
// it carries by itself, at the positions that check over an installation
// gives; its kind from its name or --kind; files that are not regular files
// (a FIFO, a device) are reported without holding the tool.
#include <fstream>

#include "ToolTest.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace zortest {
namespace {

class ToolCheckFileTest : public ToolTest {
 protected:
  void SetUp() override { CopySample(); }

  static const std::string& BrokenRsc() {
    static const std::string file = "broken-root/resources/plmusertype/PLMUserType.rsc";
    return file;
  }

  // The diagnostics of one file, as "line:column severity: message".
  static std::vector<std::string> Of(const nlohmann::json& report, const std::string& file) {
    std::vector<std::string> found;
    for (const auto& diagnostic : report["diagnostics"]) {
      if (std::filesystem::u8path(diagnostic["file"].get<std::string>()) != std::filesystem::u8path(file)) continue;
      found.push_back(std::to_string(diagnostic["line"].get<int>()) + ":" +
                      std::to_string(diagnostic["column"].get<int>()) + " " +
                      diagnostic["severity"].get<std::string>() + ": " + diagnostic["message"].get<std::string>());
    }
    return found;
  }

  // A guard against a hang (not a measure): a child still running after it is ended.
  static RunOptions Guarded() {
    RunOptions options;
    options.GuardSeconds = 60;
    return options;
  }
};

// What a file carries by itself: every finding of check over the installation
// that holds it alone, but those that need the other files (missing messages).
TEST_F(ToolCheckFileTest, AFileAloneGivesTheInstallationsFindingsAtTheSamePositions) {
  std::vector<std::string> expected;
  for (const std::string& finding : Of(RunJson({"check", "--root", "broken-root"}, 1), BrokenRsc())) {
    if (finding.find("has no message in") == std::string::npos) expected.push_back(finding);
  }
  ASSERT_GE(expected.size(), 8u);
  const nlohmann::json alone = RunJson({"check", BrokenRsc()}, 1);
  EXPECT_EQ(Of(alone, BrokenRsc()), expected) << alone.dump(2);
  EXPECT_EQ(alone["diagnostics"].size(), expected.size()) << "only the file given is named";
  EXPECT_EQ(alone["errors"], 3);
}

TEST_F(ToolCheckFileTest, TheStandardInputIsCheckedAsTheFileWouldBe) {
  RunOptions options = Guarded();
  options.Input = tree_.Path(BrokenRsc());
  const ToolRun run = Run({"check", "--json", "--kind", "usertype", "-"}, options);
  ASSERT_FALSE(run.TimedOut);
  EXPECT_EQ(run.Status, 1) << run.Err;
  const nlohmann::json fromInput = nlohmann::json::parse(run.Out);
  const nlohmann::json fromFile = RunJson({"check", BrokenRsc()}, 1);
  std::vector<std::string> expected = Of(fromFile, BrokenRsc());
  EXPECT_EQ(Of(fromInput, "<stdin>"), expected) << fromInput.dump(2);

  const ToolRun text = Run({"check", "--kind", "usertype", "-"}, options);
  EXPECT_EQ(text.Out.rfind("<stdin>:6:45: error: ", 0), 0u) << text.Out;
}

struct KindCase {
  const char* Name;     // the file's name in the tree
  const char* Content;  // its bytes
  std::vector<std::string> Options;
  int Status;
  const char* Expected;  // a part of the first finding, or of the error; "" for none
};

TEST_F(ToolCheckFileTest, TheKindComesFromTheNameOrKind) {
  // A key without "." is a key warning in a user type catalogue, and nothing
  // in a late type or message catalogue.
  const char* keyWithoutDot = "Part = \"UserType\";\n";
  const KindCase cases[] = {
      {"new/PLMUserType.rsc", keyWithoutDot, {}, 0, "the key holds no \".\""},
      {"new/PLMLateTypeToUserType.rsc", keyWithoutDot, {}, 0, ""},
      {"new/fr.msg", keyWithoutDot, {}, 0, ""},
      {"new/PLMUserType.txt", keyWithoutDot, {"--kind", "usertype"}, 0, "the key holds no \".\""},
      {"new/PLMUserType.rsc", keyWithoutDot, {"--kind", "messages"}, 0, ""},
      {"new/user-types", keyWithoutDot, {}, 2, "its kind cannot be told from its name"},
      {"new/PLMUserType.rsc", keyWithoutDot, {"--kind", "rsc"}, 2, "not a kind"},
      // A late type mapped to a user type that no catalogue declares: the
      // file alone cannot tell, so nothing is said.
      {"new/PLMLateTypeToUserType.rsc", "LATE = \"Nobody\";\n", {}, 0, ""},
      {"new/fr.msg", "Broken = \"no end\n", {}, 1, "expected a closing double quote"},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.Name + std::string(" ") + (c.Options.empty() ? "" : c.Options[1]));
    std::filesystem::remove_all(tree_.Path("new"));
    tree_.Write(c.Name, c.Content);
    const ToolRun run = Run(With(With({"check", "--json"}, c.Options), {c.Name}));
    EXPECT_EQ(run.Status, c.Status) << run.Out << run.Err;
    if (c.Status == 2 && std::string(c.Expected).find("kind") != std::string::npos) {
      EXPECT_NE(run.Err.find(c.Expected), std::string::npos) << run.Err;
      continue;
    }
    const nlohmann::json report = nlohmann::json::parse(run.Out);
    if (*c.Expected == '\0') {
      EXPECT_TRUE(report["diagnostics"].empty()) << report.dump(2);
      continue;
    }
    ASSERT_FALSE(report["diagnostics"].empty());
    EXPECT_EQ(report["diagnostics"][0]["file"], c.Name);
    EXPECT_NE(report["diagnostics"][0]["message"].get<std::string>().find(c.Expected), std::string::npos)
        << report.dump(2);
  }
}

TEST_F(ToolCheckFileTest, FilesThatCannotBeCheckedAreStatus2AndTheOthersAreStillChecked) {
  tree_.Write("new/PLMUserType.rsc", "Part = \"UserType\";\n");
  const nlohmann::json report = RunJson({"check", "new/PLMUserType.rsc", "missing/PLMUserType.msg"}, 2);
  EXPECT_EQ(Of(report, "missing/PLMUserType.msg").size(), 1u) << report.dump(2);
  EXPECT_EQ(Of(report, "new/PLMUserType.rsc").size(), 1u) << report.dump(2);
  EXPECT_EQ(Run({"check", "--kind", "messages", "-", "-"}).Status, 2);
  EXPECT_EQ(Run({"check", "-"}).Status, 2) << "the standard input needs --kind";
  EXPECT_EQ(Run(With({"check", "--kind", "messages"}, SampleRoots())).Status, 2) << "--kind is for FILE operands";
}

#if !defined(_WIN32)
// A FIFO or a device in a catalogue's place is reported as not a regular file
// by check, over an installation and as an operand, and by why; no command
// waits for a writer or reads without end.
TEST_F(ToolCheckFileTest, AFifoOrADeviceInACataloguesPlaceHoldsNoCommand) {
  const std::string fifoRsc = "base/resources/plmusertype/PLMUserType.rsc";
  const std::string fifoMsg = "base/resources/msgcatalog/fr/PLMUserType.msg";
  for (const std::string& file : {fifoRsc, fifoMsg}) {
    std::filesystem::remove(tree_.Path(file));
    ASSERT_EQ(mkfifo(tree_.Path(file).c_str(), 0600), 0);
  }
  std::filesystem::create_directories(tree_.Path("device"));
  std::filesystem::create_symlink("/dev/zero", tree_.Path("device/PLMUserType.rsc"));

  const std::vector<std::vector<std::string>> commands = {
      With({"check", "--json"}, SampleRoots()),
      {"check", "--json", fifoRsc, fifoMsg, "device/PLMUserType.rsc"},
      With({"why", "--json", "--language", "fr", "SteelPart", "HexBolt"}, SampleRoots()),
  };
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(command[0] + " " + command[2]);
    const ToolRun run = Run(command, Guarded());
    ASSERT_FALSE(run.TimedOut) << "the command did not end";
    ASSERT_NE(run.Status, -1);
    const nlohmann::json document = nlohmann::json::parse(run.Out);
    if (command[0] == "why") {
      EXPECT_EQ(run.Status, 0) << run.Err;
      continue;
    }
    // Over an installation they are findings; as operands, files that cannot be checked.
    EXPECT_EQ(run.Status, command[2] == "--override" ? 1 : 2);
    std::size_t notRegular = 0;
    for (const auto& diagnostic : document["diagnostics"]) {
      notRegular += diagnostic["message"].get<std::string>().find("not a regular file") != std::string::npos;
    }
    EXPECT_EQ(notRegular, command[2] == "--override" ? 2u : 3u) << document.dump(2);
  }
}
#endif

}  // namespace
}  // namespace zortest
