// diff: each kind of change between two installations, as one JSON item and
// one text line, and the exit statuses of diff(1).
#include <map>

#include "ToolTest.h"

namespace zortest {
namespace {

using Files = std::map<std::string, std::string>;

const char* const kRsc = "resources/plmusertype/PLMUserType.rsc";
const char* const kLate = "resources/plmusertype/PLMLateTypeToUserType.rsc";
const std::string kMsg = "resources/msgcatalog/PLMUserType.msg";
std::string Msg(const std::string& language) { return "resources/msgcatalog/" + language + "/PLMUserType.msg"; }

struct DiffCase {
  const char* Name;
  Files Old;  // files of the root "old"
  Files New;  // files of the root "new"
  // "group|change|name|language|detail|old|new", "-" for null ("" is the untranslated language)
  std::vector<std::string> Expected;
};

std::string Field(const nlohmann::json& value) { return value.is_null() ? "-" : value.get<std::string>(); }

class ToolDiffTest : public ToolTest {
 protected:
  std::vector<std::string> Sides(const Files& old, const Files& now) const {
    for (const auto& file : old) tree_.Write("old/" + file.first, file.second);
    for (const auto& file : now) tree_.Write("new/" + file.first, file.second);
    tree_.MakeFolder("old");
    tree_.MakeFolder("new");
    return {"diff", "--old-root", "old", "--new-root", "new"};
  }
};

TEST_F(ToolDiffTest, EachKindOfChange) {
  const std::string steel = "P__M.Material.Steel.Type.X = \"A\";\n";
  const DiffCase cases[] = {
      {"nothing changed", {{kRsc, steel}}, {{kRsc, steel}}, {}},
      {"user types added and removed",
       {{kRsc, steel}},
       {{kRsc, "P__M.Material.Iron.Type.X = \"B\";\n"}},
       {"user type|added|B|-|-|-|P__M.Material.Iron.Type.X", "user type|removed|A|-|-|P__M.Material.Steel.Type.X|-"}},
      {"attributes changed, added and removed, in order",
       {{kRsc, "P__M.Material.Steel.Coat.Zinc.Type.X = \"A\";\n"}},
       {{kRsc, "P__M.Material.Iron.Finish.Painted.Type.X = \"A\";\n"}},
       {"user type|key changed|A|-|-|P__M.Material.Steel.Coat.Zinc.Type.X|P__M.Material.Iron.Finish.Painted.Type.X",
        "user type|attribute removed|A|-|Coat|Zinc|-", "user type|attribute changed|A|-|Material|Steel|Iron",
        "user type|attribute added|A|-|Finish|-|Painted"}},
      {"attributes reordered",
       {{kRsc, "P__M.a.1.b.2.Type.X = \"A\";\n"}},
       {{kRsc, "P__M.b.2.a.1.Type.X = \"A\";\n"}},
       {"user type|key changed|A|-|-|P__M.a.1.b.2.Type.X|P__M.b.2.a.1.Type.X",
        "user type|attributes reordered|A|-|-|a.1 b.2|b.2 a.1"}},
      {"index key moved",
       {{kRsc, steel}},
       {{kRsc, "Q__M.Material.Steel.Type.X = \"A\";\n"}},
       {"user type|key changed|A|-|-|P__M.Material.Steel.Type.X|Q__M.Material.Steel.Type.X",
        "user type|index key moved|A|-|-|Default_P.M|Default_Q.M"}},
      {"late types added, removed and remapped",
       {{kRsc, steel}, {kLate, "L1 = \"A\";\nL2 = \"A\";\n"}},
       {{kRsc, steel}, {kLate, "L1 = \"B\";\nL3 = \"A\";\n"}},
       {"late type|added|L3|-|-|-|A", "late type|removed|L2|-|-|A|-", "late type|remapped|L1|-|-|A|B"}},
      {"an alias removed falls back to the untranslated text, then to the name itself",
       {{kRsc, steel}, {kMsg, "A = \"Plain\";\n"}, {Msg("fr"), "A = \"Fr\";\n"}},
       {{kRsc, steel}, {kMsg, "Other = \"x\";\n"}, {Msg("fr"), "Other = \"y\";\n"}},
       {"alias|added|Other||-|-|x", "alias|removed|A||-|Plain|-", "alias|falls back|A||untranslated -> name itself|Plain|A",
        "alias|added|Other|fr|-|-|y", "alias|removed|A|fr|-|Fr|-", "alias|falls back|A|fr|fr -> name itself|Fr|A"}},
      {"an alias falls back to a less specific language",
       {{kRsc, steel}, {Msg("de"), "A = \"De\";\n"}, {Msg("de_AT"), "A = \"At\";\n"}},
       {{kRsc, steel}, {Msg("de"), "A = \"De\";\n"}, {Msg("de_AT"), "A = \"At neu\";\nB = \"x\";\n"}},
       {"alias|added|B|de_AT|-|-|x", "alias|changed|A|de_AT|-|At|At neu"}},
      {"an alias changed does not fall back; one removed does",
       {{kRsc, steel}, {Msg("de"), "A = \"De\";\n"}, {Msg("de_AT"), "A = \"At\";\n"}},
       {{kRsc, steel}, {Msg("de"), "A = \"De\";\n"}, {Msg("de_AT"), "B = \"x\";\n"}},
       {"alias|added|B|de_AT|-|-|x", "alias|removed|A|de_AT|-|At|-", "alias|falls back|A|de_AT|de_AT -> de|At|De"}},
  };
  for (const DiffCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::filesystem::remove_all(tree_.Path());
    std::filesystem::create_directories(tree_.Path());
    const std::vector<std::string> arguments = Sides(c.Old, c.New);
    const nlohmann::json document = RunJson(arguments, c.Expected.empty() ? 0 : 1);
    std::vector<std::string> found;
    for (const auto& change : document["changes"]) {
      found.push_back(Field(change["group"]) + "|" + Field(change["change"]) + "|" + Field(change["name"]) + "|" +
                      (change["language"].is_null() ? "-" : change["language"].get<std::string>()) + "|" +
                      Field(change["detail"]) + "|" + Field(change["old"]) + "|" + Field(change["new"]));
    }
    EXPECT_EQ(found, c.Expected) << document.dump(2);
    EXPECT_EQ(document["differences"], c.Expected.size());
    // One text line per change, after the heading of its group, and the count.
    const ToolRun text = Run(arguments);
    EXPECT_EQ(text.Status, c.Expected.empty() ? 0 : 1);
    std::size_t lines = 0;
    for (char ch : text.Out) lines += ch == '\n' ? 1 : 0;
    EXPECT_GE(lines, c.Expected.size() + 1) << text.Out;
    EXPECT_NE(text.Out.find(std::to_string(c.Expected.size()) + " difference"), std::string::npos) << text.Out;
  }
}

TEST_F(ToolDiffTest, ADefinitionMovesBetweenRootsOfTheSides) {
  const std::string entry = "P__M.Material.Steel.Type.X = \"A\";\n";
  tree_.Write(std::string("over/") + kRsc, entry);
  tree_.Write(std::string("base/") + kRsc, entry);
  const nlohmann::json document =
      RunJson({"diff", "--old-override", "over", "--old-root", "base", "--new-root", "base"}, 1);
  ASSERT_EQ(document["changes"].size(), 1u) << document.dump(2);
  EXPECT_EQ(document["changes"][0]["change"], "definition moved");
  EXPECT_EQ(document["changes"][0]["old"], "over");
  EXPECT_EQ(document["changes"][0]["new"], "base");
  // Two installations in other folders: nothing moves.
  tree_.Write(std::string("copy/") + kRsc, entry);
  EXPECT_EQ(RunJson({"diff", "--old-root", "base", "--new-root", "copy"}, 0)["changes"].size(), 0u);
}

TEST_F(ToolDiffTest, ChangesCarryTheirPlacesInBothForms) {
  tree_.Write(std::string("old/") + kLate, "L1 = \"A\";\n");
  tree_.Write(std::string("new/") + kLate, "\nL1 = \"B\";\n");
  const std::vector<std::string> arguments = {"diff", "--old-root", "old", "--new-root", "new"};
  const nlohmann::json document = RunJson(arguments, 1);
  ASSERT_EQ(document["changes"].size(), 1u);
  const auto& change = document["changes"][0];
  EXPECT_EQ(change["oldRoot"], "old");
  EXPECT_EQ(change["oldLine"], 1);
  EXPECT_EQ(change["newRoot"], "new");
  EXPECT_EQ(change["newLine"], 2);
  const std::string oldFile = Native(std::string("old/") + kLate);
  const std::string newFile = Native(std::string("new/") + kLate);
  EXPECT_EQ(change["oldFile"], oldFile);
  EXPECT_EQ(Run(arguments).Out, "late types remapped:\n  L1: A -> B  (" + oldFile + ":1 -> " + newFile +
                                    ":2)\n1 difference\n");
}

TEST_F(ToolDiffTest, SidesFromSnapshotsInstallationsAndWithout) {
  CopySample();
  const ToolRun snapshot = Run(With({"snapshot"}, SampleRoots()));
  ASSERT_EQ(snapshot.Status, 0);
  tree_.Write("sample.json", snapshot.Out);
  // The installation without its customer root is what the base alone gives.
  const nlohmann::json without = RunJson(With({"diff", "--without", "customer"}, SampleRoots()), 1);
  const nlohmann::json explicitSides = RunJson({"diff", "sample.json", "--new-root", "base"}, 1);
  EXPECT_EQ(without["changes"], explicitSides["changes"]);
  EXPECT_EQ(without["old"]["snapshot"], nullptr);
  EXPECT_EQ(explicitSides["old"]["snapshot"], "sample.json");
  bool removed = false;
  for (const auto& change : without["changes"]) {
    removed = removed || (change["group"] == "user type" && change["change"] == "removed" &&
                          change["name"] == "AcmeTitaniumPart" && change["oldRoot"] == "customer");
  }
  EXPECT_TRUE(removed) << without.dump(2);
}

TEST_F(ToolDiffTest, TroubleIsStatus2) {
  CopySample();
  tree_.Write("not-json.txt", "hello\n");
  tree_.Write("other.json", "{\"format\": 1, \"command\": \"list\", \"entries\": []}\n");
  const std::vector<std::vector<std::string>> runs = {
      {"diff", "missing.json", "missing.json"},
      {"diff", "not-json.txt", "not-json.txt"},
      {"diff", "other.json", "other.json"},
      {"diff", "--root", "base"},
      {"diff", "--root", "base", "--without", "customer"},
      {"diff", "a.json", "b.json", "c.json"},
      {"diff", "--old-root", "nowhere", "--new-root", "base"},
  };
  for (const auto& arguments : runs) {
    SCOPED_TRACE(arguments[1] + " " + arguments.back());
    const ToolRun run = Run(arguments);
    EXPECT_EQ(run.Status, 2) << run.Out;
    EXPECT_TRUE(run.Out.empty()) << run.Out;
    EXPECT_NE(run.Err.find("plmusertype: "), std::string::npos);
  }
}

}  // namespace
}  // namespace zortest
