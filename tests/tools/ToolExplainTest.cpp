// explain: every step of the library's reading of a key.
#include "ToolTest.h"

namespace zortest {
namespace {

class ToolExplainTest : public ToolTest {};

// Attribute items "name.value" as the JSON objects the tool writes.
nlohmann::json Attributes(const std::vector<std::string>& items) {
  nlohmann::json attributes = nlohmann::json::array();
  for (const std::string& item : items) {
    const std::size_t dot = item.find('.');
    attributes.push_back({{"name", item.substr(0, dot)}, {"value", item.substr(dot + 1)}});
  }
  return attributes;
}

struct KeyCase {
  const char* Key;
  const char* Qualifier;
  const char* Name;
  const char* Suffix;
  std::vector<std::string> Attributes;
  const char* IndexKey;
};

TEST_F(ToolExplainTest, PartsOfTheWorkedKeys) {
  const KeyCase cases[] = {
      {"N__S.a.1.b.2.T.X", "", "N", "S", {"a.1", "b.2"}, "Default_N.S"},
      {"N__S.a.1.b.2.e.f.T.X", "", "N", "S", {"a.1", "b.2", "e.f"}, "Default_N.S"},
      {"Q__N__S.a.1.b.2.e.T.X", "Q", "N", "S", {"a.1", "b.2"}, "Default_N.S"},
      {"N__S.a.1.X", "", "N", "S", {}, "Default_N.S"},
      {"N__S.a", "", "N", "S", {}, "Default_N.S"},
      {"N__S", "", "", "", {}, "Default_."},
      {"N.a.1.T.X", "", "", "", {"a.1"}, "Default_."},
      {"A__B__C__D.a.1.T.X", "", "", "", {"a.1"}, "Default_."},
      {"N___S.a.1.T.X", "N", "", "", {"a.1"}, "Default_."},
      {"__S.a.1.T.X", "", "", "S", {"a.1"}, "Default_.S"},
      {"N__S.aType.1.b.2.T.X", "", "N", "S", {"a.1", "b.2"}, "Default_N.S"},
      {"N__S.a.1.b.2.MyType.X", "", "N", "S", {"a.1", "b.2"}, "Default_N.S"},
      {"N__S.Type.a.1.T.X", "", "N", "S", {".a"}, "Default_N.S"},
      {".a.b.e", "", "", "", {}, "Default_."},
      {"N__S.Material.Steel.Type.X.AdditionnalPropagation",
       "",
       "N",
       "S",
       {"Material.Steel"},
       "AdditionnalPropagationDefault_N.S"},
  };
  std::vector<std::string> arguments = {"explain"};
  for (const KeyCase& c : cases) arguments.push_back(c.Key);
  const nlohmann::json readings = RunJson(arguments, 0)["readings"];
  ASSERT_EQ(readings.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const KeyCase& c = cases[i];
    const nlohmann::json& reading = readings[i];
    SCOPED_TRACE(c.Key);
    EXPECT_EQ(reading["key"], c.Key);
    EXPECT_EQ(reading["qualifier"], c.Qualifier);
    EXPECT_EQ(reading["name"], c.Name);
    EXPECT_EQ(reading["suffix"], c.Suffix);
    EXPECT_EQ(reading["attributes"], Attributes(c.Attributes));
    EXPECT_EQ(reading["indexKey"], c.IndexKey);
    EXPECT_EQ(reading["marker"].get<bool>(), std::string(c.IndexKey).rfind("Additionnal", 0) == 0);
  }
}

TEST_F(ToolExplainTest, StepsOfTheTail) {
  const nlohmann::json readings =
      RunJson({"explain", "Part__Mech.Material.Steel.Finish.Painted.Type.X", "N__S.a.1.b.T.X", "N__S"}, 0)["readings"];
  ASSERT_EQ(readings.size(), 3u);
  const nlohmann::json& steel = readings[0];
  EXPECT_EQ(steel["head"], "Part__Mech");
  EXPECT_EQ(steel["tail"], "Material.Steel.Finish.Painted.Type.X");
  EXPECT_EQ(steel["separatorCount"], 1);
  EXPECT_EQ(steel["workingCopy"], "Material.Steel.Finish.Painted..X");
  EXPECT_EQ(steel["discarded"], ".");
  EXPECT_EQ(steel["paired"], "Material.Steel.Finish.Painted.X");
  EXPECT_TRUE(steel["dropped"].is_null());
  EXPECT_EQ(steel["ignored"], "X");
  EXPECT_TRUE(steel["warnings"].empty());

  EXPECT_EQ(readings[1]["dropped"], "b");
  EXPECT_EQ(readings[1]["attributes"], Attributes({"a.1"}));

  EXPECT_FALSE(readings[2]["hasDot"].get<bool>());
  EXPECT_FALSE(readings[2]["tailRead"].get<bool>());
}

struct WarningCase {
  const char* Key;
  const char* Warning;  // a part of the one warning expected; null: none expected
};

TEST_F(ToolExplainTest, WarningsOfAKey) {
  const WarningCase cases[] = {
      {"Part__Mech.Material.Steel.Type.X", nullptr},
      {"Part__Mech.Type.X", nullptr},
      {"Loose", "holds no \".\""},
      {"A__B__C__D.a.1.T.X", "holds \"__\" 3 times"},
      {"NoSeparator.a.1.T.X", "yields no name"},
      {"N__S.a.1.b.T.X", "segment \"b\" is dropped"},
      {"N__S.Material.PolyType.T.X", "attribute value \"PolyType\" is read as \"Poly\""},
      {"N__S.KindType.Poly.T.X", "attribute name \"KindType\" is read as \"Kind\""},
      {"N__S.Color.Red.Finish.Matt.Red.X", "the discarded part \".Red\" also occurs earlier"},
  };
  for (const WarningCase& c : cases) {
    SCOPED_TRACE(c.Key);
    const nlohmann::json readings = RunJson({"explain", c.Key}, 0)["readings"];
    ASSERT_EQ(readings.size(), 1u);
    const nlohmann::json& warnings = readings[0]["warnings"];
    if (c.Warning == nullptr) {
      EXPECT_TRUE(warnings.empty()) << warnings;
      continue;
    }
    ASSERT_EQ(warnings.size(), 1u) << warnings;
    EXPECT_NE(warnings[0].get<std::string>().find(c.Warning), std::string::npos) << warnings[0];
  }
}

TEST_F(ToolExplainTest, TextOutput) {
  const ToolRun run =
      Run({"explain", "Part__Mech.Material.Steel.Finish.Painted.Type.X",
           "Assembly__Mech.Scope.AdditionnalPropagation.Level.Product.Type.X", "N__S.Type.a.1.T.X", "Loose"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  ExpectGolden("explain.txt", run.Out);
}

}  // namespace
}  // namespace zortest
