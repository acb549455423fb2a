// attrs and late: the answers of the library's exported services.
#include "ToolTest.h"

namespace zortest {
namespace {

class ToolLookupTest : public ToolTest {
 protected:
  void SetUp() override { CopySample(); }
};

nlohmann::json Attribute(const char* name, const char* value) { return {{"name", name}, {"value", value}}; }

TEST_F(ToolLookupTest, AttributesOfUserTypesInTheOrderAsked) {
  const nlohmann::json answers = RunJson(
      With({"attrs", "SteelPart", "Nothing", "AcmeElastomerPart", "MachinedPart"}, SampleRoots()), 1)["answers"];
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(answers[0]["userType"], "SteelPart");
  EXPECT_TRUE(answers[0]["found"].get<bool>());
  EXPECT_EQ(answers[0]["attributes"],
            nlohmann::json::array({Attribute("Material", "Steel"), Attribute("Finish", "Painted")}));
  EXPECT_EQ(answers[1]["userType"], "Nothing");
  EXPECT_FALSE(answers[1]["found"].get<bool>());
  EXPECT_TRUE(answers[1]["attributes"].is_null());
  EXPECT_EQ(answers[0]["result"], nlohmann::json({{"hex", "0x00000000"}, {"name", "S_OK"}}));
  // The override root's text for the rubber part key.
  EXPECT_EQ(answers[2]["attributes"], nlohmann::json::array({Attribute("Material", "Rubber")}));
  EXPECT_EQ(answers[3]["attributes"].size(), 3u);
}

TEST_F(ToolLookupTest, AttributeTextOutput) {
  const ToolRun run = Run(With({"attrs", "SteelPart", "Nothing"}, SampleRoots()));
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out,
            "SteelPart\n"
            "  Material  =  Steel\n"
            "  Finish    =  Painted\n"
            "Nothing: not found\n");
}

TEST_F(ToolLookupTest, AttributeItemsSplitAtTheirFirstDot) {
  tree_.Write("t/resources/plmusertype/PLMUserType.rsc",
              "N__S.Type.a.1.T.X = \"EmptyName\";\n"
              "N__S.T.X = \"NoItems\";\n"
              "\"N__S.a b.c d.T.X\" = \"Blanks\";\n");
  const nlohmann::json answers = RunJson({"attrs", "EmptyName", "NoItems", "Blanks", "--root", "t"}, 0)["answers"];
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0]["attributes"], nlohmann::json::array({Attribute("", "a")}));
  EXPECT_TRUE(answers[1]["found"].get<bool>());
  EXPECT_TRUE(answers[1]["attributes"].empty());
  EXPECT_EQ(answers[2]["attributes"], nlohmann::json::array({Attribute("a b", "c d")}));

  const ToolRun text = Run({"attrs", "EmptyName", "NoItems", "Blanks", "--root", "t"});
  EXPECT_EQ(text.Out,
            "EmptyName\n"
            "  \"\"  =  a\n"
            "NoItems: no attributes\n"
            "Blanks\n"
            "  \"a b\"  =  \"c d\"\n");
}

TEST_F(ToolLookupTest, LateTypesWithTheOverrideRootFirst) {
  const nlohmann::json answers =
      RunJson(With({"late", "MECH_PART_RUBBER", "MECH_BOLT", "NOPE"}, SampleRoots()), 1)["answers"];
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0]["lateType"], "MECH_PART_RUBBER");
  EXPECT_TRUE(answers[0]["found"].get<bool>());
  EXPECT_EQ(answers[0]["userType"], "AcmeElastomerPart");
  EXPECT_EQ(std::filesystem::u8path(answers[0]["file"].get<std::string>()),
            std::filesystem::u8path("customer/resources/plmusertype/PLMLateTypeToUserType.rsc"));
  EXPECT_EQ(answers[0]["line"], 2);
  EXPECT_EQ(answers[1]["userType"], "HexBolt");
  EXPECT_EQ(answers[2], nlohmann::json({{"lateType", "NOPE"},
                                        {"found", false},
                                        {"result", {{"hex", "0x80004005"}, {"name", "E_FAIL"}}},
                                        {"userType", nullptr},
                                        {"file", nullptr},
                                        {"line", nullptr}}));

  const ToolRun text = Run(With({"late", "MECH_BOLT", "NOPE"}, SampleRoots()));
  EXPECT_EQ(text.Out, "MECH_BOLT -> HexBolt\nNOPE: not found\n");
}

TEST_F(ToolLookupTest, EveryLateTypeWithItsPlace) {
  const nlohmann::json all = RunJson(With({"late", "--all"}, SampleRoots()), 0);
  EXPECT_TRUE(all["all"].get<bool>());
  const nlohmann::json& answers = all["answers"];
  ASSERT_GE(answers.size(), 5u);
  // The override root's keys first, in catalogue order, each answered by the library.
  EXPECT_EQ(answers[0]["lateType"], "MECH_PART_RUBBER");
  EXPECT_EQ(answers[0]["userType"], "AcmeElastomerPart");
  for (const auto& answer : answers) {
    EXPECT_TRUE(answer["found"].get<bool>()) << answer;
    EXPECT_TRUE(answer["file"].is_string()) << answer;
  }
  const ToolRun text = Run(With({"late", "--all"}, SampleRoots()));
  EXPECT_EQ(text.Out.rfind("MECH_PART_RUBBER  ->  AcmeElastomerPart  " +
                               Native("customer/resources/plmusertype/PLMLateTypeToUserType.rsc") + ":2\n",
                           0),
            0u)
      << text.Out;
}

TEST_F(ToolLookupTest, EverythingFoundIsStatus0) {
  EXPECT_EQ(Run(With({"late", "MECH_BOLT", "DOC_STANDARD"}, SampleRoots())).Status, 0);
  EXPECT_EQ(Run(With({"attrs", "HexNut"}, SampleRoots())).Status, 0);
}

}  // namespace
}  // namespace zortest
