// Roots named with bytes that are not UTF-8 (POSIX names are bytes): every
// command reads such a root's catalogues as the library does, and shows the
// name with each such byte escaped ("\xE9"), in text and in JSON alike, never
// as U+FFFD and never as the raw byte.
#include <filesystem>
#include <fstream>

#include "ToolTest.h"
#include "ZORUtf8.h"

namespace zortest {
namespace {

struct RootName {
  std::string Bytes;  // the folder's name on disk
  std::string Shown;  // how the tool writes it
};

// A valid UTF-8 name runs everywhere; names that are not UTF-8 cannot be
// created on Windows, whose names are UTF-16.
std::vector<RootName> RootNames() {
  std::vector<RootName> names = {{"r\xC3\xA9", "r\xC3\xA9"}};
#if !defined(_WIN32)
  names.push_back({"r\xE9", "r\\xE9"});
  names.push_back({"r\xFF\xFE", "r\\xFF\\xFE"});
#endif
  return names;
}

class ToolRootBytesTest : public ToolTest {
 protected:
  // The names are UTF-8 or bytes: u8path keeps either on POSIX, and makes
  // the UTF-16 name of UTF-8 on Windows (a plain narrow path would be read in
  // the ANSI code page there).
  void WriteFile(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path path = tree_.Path() / std::filesystem::u8path(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  void WriteRoot(const std::string& root) const {
    WriteFile(root + "/resources/plmusertype/PLMUserType.rsc", "Part__Mech.Material.Steel.Type.X = \"SteelPart\";\n");
    WriteFile(root + "/resources/plmusertype/PLMLateTypeToUserType.rsc", "MECH_STEEL = \"SteelPart\";\n");
    WriteFile(root + "/resources/msgcatalog/PLMUserType.msg", "SteelPart = \"Steel part\";\n");
  }

  // What the tool writes is UTF-8 whatever the names it shows.
  static void ExpectUtf8(const ToolRun& run) {
    EXPECT_TRUE(zor::IsValidUtf8(run.Out.data(), run.Out.size())) << run.Out;
    EXPECT_TRUE(zor::IsValidUtf8(run.Err.data(), run.Err.size())) << run.Err;
    EXPECT_EQ(run.Out.find("\xEF\xBF\xBD"), std::string::npos) << run.Out;
    EXPECT_EQ(run.Err.find("\xEF\xBF\xBD"), std::string::npos) << run.Err;
  }
};

struct CommandCase {
  std::vector<std::string> Arguments;
  int Status;
  std::string Expected;  // in the text output, with ROOT standing for the shown root
};

std::string WithRoot(std::string text, const std::string& root) {
  for (std::size_t at = text.find("ROOT"); at != std::string::npos; at = text.find("ROOT", at + root.size()))
    text.replace(at, 4, root);
  return text;
}

TEST_F(ToolRootBytesTest, EveryCommandReadsTheRootAndShowsItsNameEscaped) {
  const CommandCase cases[] = {
      {{"paths"}, 0, Native("ROOT/resources/plmusertype/PLMUserType.rsc") + "            found"},
      {{"list"}, 0, Native("ROOT/resources/plmusertype/PLMUserType.rsc") + ":1"},
      {{"attrs", "SteelPart"}, 0, "Material"},
      {{"late", "MECH_STEEL"}, 0, "SteelPart"},
      {{"why", "SteelPart"}, 0, Native("ROOT/resources/plmusertype/PLMUserType.rsc") + ":1"},
      {{"check"}, 0, "0 errors, 0 warnings"},
      {{"alias", "SteelPart"}, 0, "Steel part"},
      {{"messages"}, 0, Native("ROOT/resources/msgcatalog/PLMUserType.msg")},
      {{"snapshot"}, 0, "\"root\":\"ROOT\""},
      // The installation less the root: everything it defined is removed.
      {{"diff", "--without", "ROOT"}, 1, "(" + Native("ROOT/resources/plmusertype/PLMUserType.rsc") + ":1)"},
  };
  for (const RootName& name : RootNames()) {
    WriteRoot(name.Bytes);
    for (const CommandCase& c : cases) {
      SCOPED_TRACE(name.Shown + " " + c.Arguments.front());
      std::vector<std::string> arguments = c.Arguments;
      for (std::string& argument : arguments) argument = WithRoot(argument, name.Bytes);
      const ToolRun run = Run(With(arguments, {"--root", name.Bytes}));
      EXPECT_EQ(run.Status, c.Status) << run.Out << run.Err;
      // No warning: the root holds its catalogues.
      EXPECT_EQ(run.Err, "");
      ExpectUtf8(run);
      // snapshot writes JSON, in which "\" is itself escaped.
      std::string shown = name.Shown;
      if (c.Arguments.front() == "snapshot") {
        for (std::size_t at = shown.find('\\'); at != std::string::npos; at = shown.find('\\', at + 2))
          shown.insert(at, 1, '\\');
      }
      EXPECT_NE(run.Out.find(WithRoot(c.Expected, shown)), std::string::npos) << run.Out;

      const ToolRun json = Run(With(arguments, {"--root", name.Bytes, "--json"}));
      EXPECT_EQ(json.Status, c.Status) << json.Err;
      ExpectUtf8(json);
      try {
        const nlohmann::json document = nlohmann::json::parse(json.Out);
        // The document names the root where the text does, as a text holding the escapes.
        const std::string inJson = nlohmann::json(name.Shown).dump();
        if (c.Expected.find("ROOT") != std::string::npos) {
          EXPECT_NE(document.dump().find(inJson.substr(1, inJson.size() - 2)), std::string::npos) << json.Out;
        }
      } catch (const nlohmann::json::exception& error) {
        ADD_FAILURE() << "not JSON (" << error.what() << "):\n" << json.Out;
      }
    }
  }
}

TEST_F(ToolRootBytesTest, PathsShowsTheRootAsTheLibraryReadsIt) {
  for (const RootName& name : RootNames()) {
    SCOPED_TRACE(name.Shown);
    WriteRoot(name.Bytes);
    const nlohmann::json document = RunJson({"paths", "--root", name.Bytes}, 0);
    ASSERT_EQ(document["roots"].size(), 1u) << document.dump(2);
    EXPECT_EQ(document["roots"][0]["root"], name.Shown);
    const ToolRun run = Run({"paths", "--root", name.Bytes});
    const std::string quoted = name.Shown == name.Bytes ? name.Shown : "\"" + name.Shown + "\"";
    EXPECT_EQ(run.Out.find("root 1: " + quoted + " (from --root)"), 0u) << run.Out;
  }
}

TEST_F(ToolRootBytesTest, ARootThatHoldsNothingIsWarnedAboutOnceWithItsNameEscaped) {
  for (const RootName& name : RootNames()) {
    SCOPED_TRACE(name.Shown);
    WriteFile(name.Bytes + "/other/file", "");
    for (const char* command : {"paths", "check"}) {
      SCOPED_TRACE(command);
      // Named three times: as the override root and twice in the search path.
      const ToolRun run = Run({command, "--override", name.Bytes, "--root", name.Bytes, "--root", name.Bytes});
      ExpectUtf8(run);
      const std::string warning = "plmusertype: warning: root 1 \"" + name.Shown + "\" (from --override) holds neither " +
                                  Native("resources/plmusertype") + " nor " + Native("resources/msgcatalog") +
                                  ": nothing is read from it\n";
      const std::size_t at = run.Err.find(warning);
      EXPECT_NE(at, std::string::npos) << run.Err;
      EXPECT_EQ(run.Err.find("plmusertype: warning: root"), at) << run.Err;
      EXPECT_EQ(run.Err.find("plmusertype: warning: root", at + 1), std::string::npos) << "said again:\n" << run.Err;
    }
  }
}

}  // namespace
}  // namespace zortest
