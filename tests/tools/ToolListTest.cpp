// list: every entry in index order, with the parts the library reads.
#include <algorithm>
#include <set>
#include <tuple>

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
  std::string out = run.Out;
#if defined(_WIN32)
  // The files are named with the system's separator.
  std::replace(out.begin(), out.end(), '\\', '/');
#endif
  ExpectGolden("list-sample.txt", out);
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

namespace zortest {
namespace {

// Two entries of one user type: the first in index order is in force.
class ToolListInForceTest : public ToolTest {
 protected:
  void SetUp() override {
    tree_.Write("first/resources/plmusertype/PLMUserType.rsc",
                "\"Part__Mech.Material.Steel.Type.X\" = \"SteelPart\";\n");
    tree_.Write("second/resources/plmusertype/PLMUserType.rsc",
                "\"Part__Mech.Material.Iron.Type.X\" = \"IronPart\";\n"
                "\"Part__Valve.Material.Steel.Type.X\" = \"SteelPart\";\n");
  }
  const std::vector<std::string> roots_ = {"--root", "first", "--root", "second"};
};

TEST_F(ToolListInForceTest, TheEntryThatTheLookupFindsIsMarked) {
  const nlohmann::json document = RunJson(With({"list"}, roots_), 0);
  EXPECT_EQ(document["inForceOnly"], false);
  const nlohmann::json& entries = document["entries"];
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0]["key"], "Part__Mech.Material.Steel.Type.X");
  EXPECT_EQ(entries[0]["inForce"], true);
  EXPECT_EQ(entries[1]["key"], "Part__Mech.Material.Iron.Type.X");
  EXPECT_EQ(entries[1]["inForce"], true);
  EXPECT_EQ(entries[2]["key"], "Part__Valve.Material.Steel.Type.X");
  EXPECT_EQ(entries[2]["inForce"], false);

  // What attrs answers for the user type is the entry marked in force.
  const nlohmann::json attrs = RunJson(With({"attrs", "SteelPart"}, roots_), 0);
  EXPECT_EQ(attrs["answers"][0]["attributes"][0]["value"], "Steel");

  const ToolRun text = Run(With({"list"}, roots_));
  EXPECT_EQ(text.Status, 0) << text.Err;
  const std::string second = Native("second/resources/plmusertype/PLMUserType.rsc");
  EXPECT_NE(text.Out.find("SteelPart  no"), std::string::npos) << text.Out;
  EXPECT_NE(text.Out.find(second + ":2\n"), std::string::npos) << text.Out;
  EXPECT_NE(text.Out.find(Native("first/resources/plmusertype/PLMUserType.rsc") + ":1\n"), std::string::npos)
      << text.Out;
}

TEST_F(ToolListInForceTest, InForceListsOneEntryPerUserType) {
  const nlohmann::json document = RunJson(With({"list", "--in-force"}, roots_), 0);
  EXPECT_EQ(document["inForceOnly"], true);
  const nlohmann::json& entries = document["entries"];
  ASSERT_EQ(entries.size(), 2u);
  for (const auto& entry : entries) EXPECT_EQ(entry["inForce"], true);
  const ToolRun text = Run(With({"list", "--in-force"}, roots_));
  EXPECT_EQ(text.Out.find("Valve"), std::string::npos) << text.Out;
}

// Each entry's place is that of the definition that counts: the first of its
// key, in the earliest root, whatever the line ends and however far into a
// large file.
TEST_F(ToolListInForceTest, EachEntryStandsWhereItsFirstDefinitionDoes) {
  tree_.Write("a/resources/plmusertype/PLMUserType.rsc",
              "// first\n\n\"K1__Mech.M.S.Type.X\" = \"One\";\n\"K1__Mech.M.S.Type.X\" = \"Again\";\n");
  std::string large = "\"K1__Mech.M.S.Type.X\" = \"Shadowed\";\r\n\"K2__Mech.M.S.Type.X\" = \"Two\";\r\n";
  for (int i = 0; i < 3000; ++i) large += "// a comment line of the large file, to pass the reader's window\r\n";
  large += "\r\"K3__Mech.M.S.Type.X\" = \"Three\";\r\n";
  tree_.Write("b/resources/plmusertype/PLMUserType.rsc", large);
  const nlohmann::json entries = RunJson({"list", "--json", "--root", "a", "--root", "b"}, 0)["entries"];
  ASSERT_EQ(entries.size(), 3u);
  const std::string a = Native("a/resources/plmusertype/PLMUserType.rsc");
  const std::string b = Native("b/resources/plmusertype/PLMUserType.rsc");
  const std::vector<std::tuple<std::string, std::string, int>> expected = {
      {"One", a, 3}, {"Two", b, 2}, {"Three", b, 3004}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(entries[i]["userType"], std::get<0>(expected[i]));
    EXPECT_EQ(std::filesystem::u8path(entries[i]["file"].get<std::string>()),
              std::filesystem::u8path(std::get<1>(expected[i])));
    EXPECT_EQ(entries[i]["line"], std::get<2>(expected[i]));
  }
}

// Every key is listed exactly as written, whatever of it the library's record
// holds: plain and qualified keys, "Type" removed from an item, heads that are
// not read, an empty tail, escapes, and keys that differ only after the items.
TEST_F(ToolListInForceTest, EveryKeyIsListedAsWritten) {
  const std::vector<std::string> keys = {"Part__Mech.Material.Steel.Type.X", "Part__Mech.Material.Steel.T.Y",
                                         "Part__Mech.Material.Steel", "Q__Part__Mech.A.B.Type.X",
                                         "Gear__Mech.MyType.Value.Type.X", "A__B__C__D.x.y.Type.X",
                                         "nodot", "__..", "Z__Y.", "Q__N__S.Typed.v.w.Type.X",
                                         "AdditionnalPropagationGear__Mech.A.B.Type.X", "e\\\"sc__a.b.c.Type.X"};
  std::string catalogue;
  for (const std::string& key : keys) catalogue += "\"" + key + "\" = \"T\";\n";
  tree_.Write("keys/resources/plmusertype/PLMUserType.rsc", catalogue);
  const nlohmann::json document = RunJson({"list", "--json", "--root", "keys"}, 0);
  std::multiset<std::string> listed;
  for (const auto& entry : document["entries"]) {
    listed.insert(entry["key"].get<std::string>());
  }
  std::multiset<std::string> expected(keys.begin(), keys.end());
  expected.erase("e\\\"sc__a.b.c.Type.X");
  expected.insert("e\"sc__a.b.c.Type.X");
  EXPECT_EQ(listed, expected);
}

// The list is written entry by entry, not dumped whole: the text must still be
// the document as every other command writes one (two-space indented, members
// in order), with entries, without, and with names that are not UTF-8.
TEST_F(ToolListInForceTest, TheWrittenDocumentIsTheOneADumpWrites) {
  tree_.Write("empty/resources/plmusertype/PLMUserType.rsc", "// no entry\n");
  std::vector<std::vector<std::string>> runs = {With({"list"}, roots_), With({"list", "--in-force"}, roots_),
                                                {"list", "--root", "empty"}};
#if !defined(_WIN32)
  tree_.Write("r\xE9/resources/plmusertype/PLMUserType.rsc", "\"Part__Mech.Type.X\" = \"Caf\xE9\";\n");
  runs.push_back({"list", "--root", "r\xE9"});
#endif
  for (std::vector<std::string>& arguments : runs) {
    SCOPED_TRACE(arguments.back());
    arguments.push_back("--json");
    const ToolRun run = Run(arguments);
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, nlohmann::ordered_json::parse(run.Out).dump(2) + "\n");
  }
}

// Text written to a file is never cut, however long a line; on a terminal the
// columns are narrowed to its width.
TEST_F(ToolListInForceTest, OnlyATerminalNarrowsTheColumns) {
  const std::string longValue(300, 'v');
  tree_.Write("long/resources/plmusertype/PLMUserType.rsc",
              "\"Part__Mech.Material." + longValue + ".Type.X\" = \"LongPart\";\n");
  const ToolRun file = Run({"list", "--root", "long"});
  EXPECT_EQ(file.Status, 0) << file.Err;
  EXPECT_NE(file.Out.find("Material." + longValue + ".Type.X"), std::string::npos) << file.Out;
#if !defined(_WIN32)
  const ToolRun terminal = RunToolOnTerminal(BuildPath(ZOR_TOOL_FILE), {"list", "--root", "long"}, tree_.Path(), 100);
  EXPECT_EQ(terminal.Status, 0);
  std::size_t lines = 0;
  std::size_t start = 0;
  while (start < terminal.Out.size()) {
    const std::size_t end = terminal.Out.find('\n', start);
    const std::string line = terminal.Out.substr(start, end - start);
    std::size_t characters = 0;
    for (unsigned char c : line) characters += (c & 0xC0) != 0x80 ? 1 : 0;
    EXPECT_LE(characters, 100u) << line;
    ++lines;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  EXPECT_EQ(lines, 2u) << terminal.Out;
  EXPECT_NE(terminal.Out.find("\xE2\x80\xA6"), std::string::npos) << terminal.Out;
  EXPECT_NE(terminal.Out.find("LongPart"), std::string::npos) << terminal.Out;
#endif
}

}  // namespace
}  // namespace zortest
