// list: every entry in index order, with the parts the library reads.
#include "ToolTest.h"

namespace zortest {
namespace {

class ToolListTest : public ToolTest {
 protected:
  void SetUp() override { CopySample(); }
};

const nlohmann::json* Find(const nlohmann::json& entries, const std::string& userType) {
  for (const auto& entry : entries) {
    if (entry["userType"] == userType) return &entry;
  }
  return nullptr;
}

TEST_F(ToolListTest, SampleEntriesInIndexOrderWithTheirParts) {
  const nlohmann::json entries = RunJson(With({"list"}, SampleRoots()), 0)["entries"];
  ASSERT_EQ(entries.size(), 33u);

  // The override root's keys come first, and its definition of the rubber
  // part key replaces the base's.
  EXPECT_EQ(entries[0]["userType"], "AcmeElastomerPart");
  EXPECT_EQ(entries[0]["key"], "Part__Mech.Material.Rubber.Type.X");
  EXPECT_EQ(std::filesystem::u8path(entries[0]["file"].get<std::string>()),
            std::filesystem::u8path("customer/resources/plmusertype/PLMUserType.rsc"));
  EXPECT_EQ(entries[0]["line"], 5);
  EXPECT_EQ(Find(entries, "RubberPart"), nullptr);

  const nlohmann::json* steel = Find(entries, "SteelPart");
  ASSERT_NE(steel, nullptr);
  EXPECT_EQ((*steel)["qualifier"], "");
  EXPECT_EQ((*steel)["name"], "Part");
  EXPECT_EQ((*steel)["suffix"], "Mech");
  EXPECT_EQ((*steel)["indexKey"], "Default_Part.Mech");
  EXPECT_EQ((*steel)["attributes"], nlohmann::json::array({{{"name", "Material"}, {"value", "Steel"}},
                                                           {{"name", "Finish"}, {"value", "Painted"}}}));

  const nlohmann::json* bolt = Find(entries, "HexBolt");
  ASSERT_NE(bolt, nullptr);
  EXPECT_EQ((*bolt)["qualifier"], "Std");
  EXPECT_EQ((*bolt)["indexKey"], "Default_Part.Fastener");

  const nlohmann::json* propagated = Find(entries, "PropagatedProduct");
  ASSERT_NE(propagated, nullptr);
  EXPECT_EQ((*propagated)["indexKey"], "AdditionnalPropagationDefault_Assembly.Mech");

  // Index order: all entries of one index key stand together.
  std::vector<std::string> seen;
  for (const auto& entry : entries) {
    const std::string key = entry["indexKey"];
    if (seen.empty() || seen.back() != key) {
      EXPECT_EQ(std::find(seen.begin(), seen.end(), key), seen.end()) << key << " appears twice";
      seen.push_back(key);
    }
  }
}

TEST_F(ToolListTest, SampleTextOutput) {
  const ToolRun run = Run(With({"list"}, SampleRoots()));
  EXPECT_EQ(run.Status, 0) << run.Err;
  ExpectGolden("list-sample.txt", run.Out);
}

TEST_F(ToolListTest, MalformedKeysGatherUnderOneIndexKey) {
  tree_.Write("odd/resources/plmusertype/PLMUserType.rsc",
              "Loose = \"A\";\n"
              "A__B__C__D.a.1.T.X = \"B\";\n"
              "\"key with blanks.k.v.T.X\" = \"with blanks\";\n"
              "N__S.x.y.T.X = \"\";\n");
  const nlohmann::json entries = RunJson({"list", "--root", "odd"}, 0)["entries"];
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0]["indexKey"], "Default_.");
  EXPECT_EQ(entries[1]["indexKey"], "Default_.");
  EXPECT_EQ(entries[1]["attributes"], nlohmann::json::array({{{"name", "a"}, {"value", "1"}}}));
  EXPECT_EQ(entries[2]["indexKey"], "Default_.");
  EXPECT_EQ(entries[2]["attributes"], nlohmann::json::array({{{"name", "k"}, {"value", "v"}}}));
  EXPECT_EQ(entries[3]["userType"], "");

  const ToolRun text = Run({"list", "--root", "odd"});
  EXPECT_NE(text.Out.find("\"key with blanks.k.v.T.X\""), std::string::npos) << text.Out;
}

TEST_F(ToolListTest, NoCatalogueIsNotFound) {
  tree_.MakeFolder("empty");
  const ToolRun run = Run({"list", "--root", "empty"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find("no PLMUserType.rsc"), std::string::npos);
}

}  // namespace
}  // namespace zortest
