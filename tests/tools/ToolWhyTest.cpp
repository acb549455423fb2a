// why: every definition of a name in every root, the one in force, and why
// the others are not, on the sample's customer, base and broken roots.
#include <algorithm>

#include "ToolTest.h"

namespace zortest {
namespace {

class ToolWhyTest : public ToolTest {
 protected:
  void SetUp() override { CopySample(); }
  static std::vector<std::string> Roots() {
    return {"--override", "customer", "--root", "base", "--root", "broken-root"};
  }
  // The definitions of the answer's kind, as "file:line reason".
  static std::vector<std::string> Definitions(const nlohmann::json& answer, const std::string& kind) {
    std::vector<std::string> found;
    for (const auto& entry : answer["kinds"]) {
      if (entry["kind"] != kind) continue;
      for (const auto& definition : entry["definitions"]) {
        found.push_back(std::filesystem::u8path(definition["file"].get<std::string>()).generic_u8string() + ":" +
                        std::to_string(definition["line"].get<int>()) + " " + definition["reason"].get<std::string>());
      }
    }
    return found;
  }
};

struct WhyCase {
  const char* Name;
  const char* Kind;
  std::vector<std::string> Definitions;
};

TEST_F(ToolWhyTest, ShadowedDuplicateMalformedAndLaterDefinitions) {
  const std::string rsc = "/resources/plmusertype/PLMUserType.rsc";
  const std::string late = "/resources/plmusertype/PLMLateTypeToUserType.rsc";
  const WhyCase cases[] = {
      // The override root replaces the base's definition of a key.
      {"Part__Mech.Material.Rubber.Type.X",
       "catalogue key",
       {"customer" + rsc + ":5 in force", "base" + rsc + ":12 shadowed"}},
      // An earlier root shadows the broken root's definition of a key...
      {"Part__Mech.Material.Steel.Finish.Painted.Type.X",
       "catalogue key",
       {"base" + rsc + ":8 in force", "broken-root" + rsc + ":13 shadowed"}},
      // ... so the user type that this definition declares is declared nowhere.
      {"BrokenSteelPart", "user type", {"broken-root" + rsc + ":13 shadowed"}},
      // A duplicate in the same file: the first one stands.
      {"Part__Pipe.Material.Copper.Type.X",
       "catalogue key",
       {"broken-root" + rsc + ":10 in force", "broken-root" + rsc + ":11 duplicate"}},
      {"CopperTube", "user type", {"broken-root" + rsc + ":11 duplicate"}},
      // Malformed entries, skipped by the reader.
      {"LeadPart", "user type", {"broken-root" + rsc + ":6 malformed"}},
      {"Part__Mech.Material.Tin.Type.X", "catalogue key", {"broken-root" + rsc + ":8 malformed"}},
      // Two entries declare SteelPart; lookups reach the base's first.
      {"SteelPart", "user type", {"base" + rsc + ":8 in force", "broken-root" + rsc + ":25 different index key"}},
      // Late types.
      {"MECH_BOLT", "late type", {"base" + late + ":7 in force", "broken-root" + late + ":5 shadowed"}},
      {"MECH_PART_RUBBER", "late type", {"customer" + late + ":2 in force", "base" + late + ":5 shadowed"}},
  };
  std::vector<std::string> arguments = With({"why"}, Roots());
  for (const WhyCase& c : cases) arguments.push_back(c.Name);
  // Some names have no definition in force: not found, status 1.
  const nlohmann::json answers = RunJson(arguments, 1)["answers"];
  ASSERT_EQ(answers.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].Name);
    EXPECT_EQ(answers[i]["name"], cases[i].Name);
    const bool inForce = std::any_of(cases[i].Definitions.begin(), cases[i].Definitions.end(),
                                     [](const std::string& d) { return d.size() > 9 && d.substr(d.size() - 9) == " in force"; });
    EXPECT_EQ(answers[i]["found"].get<bool>(), inForce);
    EXPECT_EQ(Definitions(answers[i], cases[i].Kind), cases[i].Definitions) << answers[i].dump(2);
  }
}

TEST_F(ToolWhyTest, TheDetailNamesTheDefinitionThatWins) {
  const nlohmann::json answer =
      RunJson(With({"why", "Part__Mech.Material.Rubber.Type.X", "SteelPart"}, Roots()), 0)["answers"];
  const nlohmann::json& shadowed = answer[0]["kinds"][0]["definitions"][1];
  EXPECT_FALSE(shadowed["inForce"].get<bool>());
  EXPECT_NE(shadowed["detail"].get<std::string>().find(Native("customer/resources/plmusertype/PLMUserType.rsc") + ":5"),
            std::string::npos)
      << shadowed;
  EXPECT_NE(shadowed["detail"].get<std::string>().find("override root"), std::string::npos) << shadowed;
  const nlohmann::json& later = answer[1]["kinds"][0]["definitions"][1];
  EXPECT_NE(later["detail"].get<std::string>().find("\"Default_Part.Mech\" comes before \"Default_Part.Valve\""),
            std::string::npos)
      << later;
}

TEST_F(ToolWhyTest, TextOutputAndNotFound) {
  const ToolRun run = Run(With({"why", "MECH_BOLT", "NoSuchName"}, Roots()));
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out, "MECH_BOLT (late type)\n  " + Native("base/resources/plmusertype/PLMLateTypeToUserType.rsc") +
                         ":7  in force  MECH_BOLT = HexBolt\n    the first definition in search order\n  " +
                         Native("broken-root/resources/plmusertype/PLMLateTypeToUserType.rsc") +
                         ":5  shadowed  MECH_BOLT = HexBolt\n    shadowed by " +
                         Native("base/resources/plmusertype/PLMLateTypeToUserType.rsc") +
                         ":7, of an earlier root\nNoSuchName: not found\n");
}

TEST_F(ToolWhyTest, SameIndexKeyRegisteredLater) {
  tree_.Write("a/resources/plmusertype/PLMUserType.rsc", "N__S.a.1.T.X = \"U\";\nN__S.a.2.T.X = \"U\";\n");
  const nlohmann::json answer = RunJson({"why", "U", "--root", "a"}, 0)["answers"][0];
  EXPECT_EQ(Definitions(answer, "user type"),
            (std::vector<std::string>{"a/resources/plmusertype/PLMUserType.rsc:1 in force",
                                      "a/resources/plmusertype/PLMUserType.rsc:2 registered later"}));
}

// The reader reads a file reached twice once: a root given twice adds no
// second copy of its definitions.
TEST_F(ToolWhyTest, ARootGivenTwiceListsItsDefinitionsOnce) {
  const std::string rsc = "base/resources/plmusertype/PLMUserType.rsc";
  const std::string late = "base/resources/plmusertype/PLMLateTypeToUserType.rsc";
  const nlohmann::json answers =
      RunJson({"why", "Part__Mech.Material.Rubber.Type.X", "SteelPart", "MECH_BOLT", "--root", "base", "--root", "base"},
              0)["answers"];
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(Definitions(answers[0], "catalogue key"), (std::vector<std::string>{rsc + ":12 in force"}))
      << answers[0].dump(2);
  EXPECT_EQ(Definitions(answers[1], "user type"), (std::vector<std::string>{rsc + ":8 in force"})) << answers[1].dump(2);
  EXPECT_EQ(Definitions(answers[2], "late type"), (std::vector<std::string>{late + ":7 in force"}))
      << answers[2].dump(2);
}

}  // namespace
}  // namespace zortest
