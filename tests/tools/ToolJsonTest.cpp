// Every command's JSON document against the reference that ships with the tool
// (tools/plmusertype/JSON.md): its table names each command's fields and the
// fields of its items; the documents of the sample must have exactly those,
// every result code must be {hex, name} and every attribute {name, value}.
#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "ToolTest.h"

namespace zortest {
namespace {

using Fields = std::vector<std::string>;

// One row of the reference: the command's fields, and the fields of each kind
// of item ("" for the first one listed, else its label: "root", "file", ...).
struct Shape {
  Fields Top;
  std::map<std::string, Fields> Items;
};

// The backticked names of a cell, leaving out what stands in parentheses
// (values and remarks, not fields).
Fields Names(std::string cell) {
  cell = std::regex_replace(cell, std::regex(R"(\([^)]*\))"), "");
  Fields names;
  const std::regex name("`([A-Za-z]+)`");
  for (std::sregex_iterator it(cell.begin(), cell.end(), name), end; it != end; ++it) names.push_back((*it)[1]);
  return names;
}

std::map<std::string, Shape> ReadReference() {
  std::ifstream in(BuildPath(ZOR_TOOL_SOURCE_DIR) / "JSON.md");
  std::map<std::string, Shape> shapes;
  std::string line;
  const std::regex row(R"(^\| `([-a-z]+)` \| (.*) \| (.*) \|$)");
  std::smatch match;
  while (std::getline(in, line)) {
    if (!std::regex_match(line, match, row)) continue;
    Shape shape;
    shape.Top = Names(match[2]);
    const std::string items = match[3];
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = items.find(';', start);
      std::string part = items.substr(start, end == std::string::npos ? std::string::npos : end - start);
      std::string label;
      const std::size_t colon = part.find(':');
      if (colon != std::string::npos && part.find('`') > colon) {
        label = std::regex_replace(part.substr(0, colon), std::regex(R"(^\s+|\s+$)"), "");
        part = part.substr(colon + 1);
      }
      // The first kind listed is the one of the command's own items.
      if (shape.Items.empty()) shape.Items[""] = Names(part);
      shape.Items[label] = Names(part);
      if (end == std::string::npos) break;
      start = end + 1;
    }
    shapes[match[1]] = shape;
  }
  return shapes;
}

// The field names, sorted (the parser does not keep their order).
Fields Keys(const nlohmann::json& object) {
  Fields keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

Fields Sorted(Fields fields) {
  std::sort(fields.begin(), fields.end());
  return fields;
}

// Result codes and attributes, wherever they stand.
void ExpectCommonShapes(const nlohmann::json& value, const std::string& key) {
  if (value.is_object()) {
    const bool isResult = key == "result" || (key.size() > 6 && key.compare(key.size() - 6, 6, "Result") == 0);
    if (isResult) {
      EXPECT_EQ(Keys(value), (Fields{"hex", "name"})) << key;
      EXPECT_TRUE(std::regex_match(value["hex"].get<std::string>(), std::regex("0x[0-9a-f]{8}"))) << value;
      return;
    }
    for (const auto& item : value.items()) ExpectCommonShapes(item.value(), item.key());
  } else if (value.is_array()) {
    for (const auto& item : value) {
      if (key == "attributes") {
        EXPECT_EQ(Keys(item), (Fields{"name", "value"}));
      } else {
        ExpectCommonShapes(item, key);
      }
    }
  }
}

class ToolJsonTest : public ToolTest {
 protected:
  void SetUp() override { CopySample(); }
};

struct Run1 {
  std::vector<std::string> Arguments;
  int Status;
  const char* Items;  // the field that holds the items
};

TEST_F(ToolJsonTest, EveryCommandFollowsTheReference) {
  const std::map<std::string, Shape> shapes = ReadReference();
  const std::vector<std::string> roots = {"--override", "customer", "--root", "base", "--root", "broken-root"};
  const std::vector<std::string> model = {"--model", "host-model.json"};
  const Run1 runs[] = {
      {With({"paths"}, roots), 0, "roots"},
      {With({"list"}, roots), 0, "entries"},
      {{"explain", "N__S.a.1.T.X", "Loose"}, 0, "readings"},
      {With({"check"}, roots), 1, "diagnostics"},
      {With({"attrs", "SteelPart", "Nope"}, roots), 1, "answers"},
      {With({"late", "MECH_BOLT", "NOPE"}, roots), 1, "answers"},
      {With({"late", "--all"}, roots), 0, "answers"},
      {With({"why", "SteelPart", "LeadPart", "MECH_BOLT", "Nope"}, roots), 1, "answers"},
      {With(With({"alias", "SteelPart", "PLMCoreReference", "NotDefined_X"}, roots), model), 1, "answers"},
      {With({"messages", "--language", "fr"}, roots), 0, "languages"},
      {With({"snapshot"}, roots), 0, "userTypes"},
      {With({"diff", "--without", "customer"}, roots), 1, "changes"},
      {With({"type-info", "SteelPart", "Nope"}, model), 1, "answers"},
      {With({"component", "bracketPart", "nope"}, model), 1, "answers"},
      {With({"object", "bracket", "nope"}, model), 1, "answers"},
      {With({"plmid", "PRD-0001", "PRD-0003"}, model), 1, "answers"},
      {With({"isa", "bracketPart", "PLMCoreReference"}, model), 0, "answers"},
      {With({"isa", "ghost", "PLMCoreReference"}, model), 1, "answers"},
  };
  std::set<std::string> covered;
  for (const Run1& run : runs) {
    const std::string command = run.Arguments.front();
    SCOPED_TRACE(command);
    covered.insert(command);
    ASSERT_EQ(shapes.count(command), 1u) << "JSON.md has no row for it";
    const Shape& shape = shapes.at(command);
    const nlohmann::json document = RunJson(run.Arguments, run.Status);
    EXPECT_EQ(document["command"], command);
    Fields top = {"format", "command"};
    top.insert(top.end(), shape.Top.begin(), shape.Top.end());
    EXPECT_EQ(Keys(document), Sorted(top));
    ASSERT_TRUE(document[run.Items].is_array());
    ASSERT_FALSE(document[run.Items].empty());
    for (const auto& item : document[run.Items]) {
      EXPECT_EQ(Keys(item), Sorted(shape.Items.at("")));
      if (item.contains("found")) {
        EXPECT_TRUE(item["found"].is_boolean());
      }
    }
    ExpectCommonShapes(document, "");
  }
  // Every command of the tool that prints JSON has a row and was run.
  for (const std::string& command : Commands()) {
    if (command != "help") {
      EXPECT_EQ(covered.count(command), 1u) << command;
    }
  }

  // The nested items that the reference names.
  const nlohmann::json paths = RunJson(With({"paths"}, roots), 0);
  EXPECT_EQ(Keys(paths["roots"][0]), Sorted(shapes.at("paths").Items.at("root")));
  Fields file = shapes.at("paths").Items.at("file");
  // A catalogue read once has neither "problem", "sameFile" nor "language".
  EXPECT_EQ(Keys(paths["roots"][0]["catalogues"][0]), Sorted(Fields(file.begin(), file.end() - 3)));
  EXPECT_EQ(Keys(paths["roots"][0]["messages"][0]), Sorted(Fields{"file", "path", "state", "language"}));
  const nlohmann::json why = RunJson(With({"why", "SteelPart"}, roots), 0);
  EXPECT_EQ(Keys(why["answers"][0]["kinds"][0]), Sorted(shapes.at("why").Items.at("kind")));
  EXPECT_EQ(Keys(why["answers"][0]["kinds"][0]["definitions"][0]), Sorted(shapes.at("why").Items.at("definition")));
  const nlohmann::json message = RunJson(With({"why", "--language", "fr", "SteelPart"}, roots), 0);
  const nlohmann::json& messageKind = message["answers"][0]["kinds"].back();
  EXPECT_EQ(messageKind["kind"], "message");
  EXPECT_EQ(Keys(messageKind), Sorted(shapes.at("why").Items.at("message kind")));
  EXPECT_EQ(Keys(messageKind["definitions"][0]), Sorted(shapes.at("why").Items.at("message definition")));
  const nlohmann::json messages = RunJson(With({"messages"}, roots), 0);
  EXPECT_EQ(Keys(messages["languages"][0]["messages"][0]), Sorted(shapes.at("messages").Items.at("message")));
  EXPECT_TRUE(messages["languages"][0]["language"].is_null());
  const nlohmann::json snapshot = RunJson(With({"snapshot"}, roots), 0);
  for (const char* kind : {"root", "late type", "language"}) {
    const char* field = std::string(kind) == "root" ? "roots" : std::string(kind) == "language" ? "languages" : "lateTypes";
    EXPECT_EQ(Keys(snapshot[field][0]), Sorted(shapes.at("snapshot").Items.at(kind))) << kind;
  }
  EXPECT_EQ(Keys(snapshot["languages"][0]["messages"][0]), Sorted(shapes.at("snapshot").Items.at("message")));
  const nlohmann::json diff = RunJson(With({"diff", "--without", "customer"}, roots), 1);
  EXPECT_EQ(Keys(diff["old"]), Sorted(shapes.at("diff").Items.at("side")));
}

// The commands that write their document as it is made write the bytes that
// the whole document, written at once with its two-space indent, would have:
// no stray comma, indent or line where the streamed parts meet (the first and
// the last item, the members after the items).
TEST_F(ToolJsonTest, AStreamedDocumentIsWrittenAsAWholeOneWouldBe) {
  const std::vector<std::vector<std::string>> runs = {
      {"paths", "--override", "customer", "--root", "base", "--root", "broken-root"},
      {"paths", "--root", "base"},
      {"list", "--override", "customer", "--root", "base"},
      {"list", "--root", "base", "--in-force"},
  };
  for (const auto& arguments : runs) {
    SCOPED_TRACE(arguments.front() + " " + arguments.back());
    const ToolRun run = Run(With(arguments, {"--json"}));
    ASSERT_EQ(run.Status, 0) << run.Err;
    const nlohmann::ordered_json document = nlohmann::ordered_json::parse(run.Out, nullptr, false);
    ASSERT_FALSE(document.is_discarded()) << run.Out;
    EXPECT_EQ(run.Out, document.dump(2) + "\n");
  }
}

TEST_F(ToolJsonTest, NotFoundIsSaidTheSameWayByEveryCommand) {
  const std::vector<std::string> roots = {"--root", "base"};
  const std::vector<std::string> model = {"--model", "host-model.json"};
  const std::vector<std::vector<std::string>> runs = {
      With({"attrs", "Nope"}, roots),     With({"late", "NOPE"}, roots),
      With({"why", "Nope"}, roots),       With(With({"alias", "NotDefined_X"}, roots), model),
      With({"type-info", "Nope"}, model), With({"component", "nope"}, model),
      With({"object", "nope"}, model),    With({"plmid", "PRD-0003"}, model),
      With({"isa", "ghost", "T"}, model),
  };
  for (const auto& arguments : runs) {
    SCOPED_TRACE(arguments.front());
    const nlohmann::json document = RunJson(arguments, 1);
    ASSERT_EQ(document["answers"].size(), 1u);
    const nlohmann::json& answer = document["answers"][0];
    EXPECT_FALSE(answer["found"].get<bool>());
    // Nothing obtained is null (result codes stand: a service did answer).
    for (const auto& field : answer.items()) {
      const std::string& key = field.key();
      const bool operand = field.value().is_string() && std::find(arguments.begin(), arguments.end(),
                                                                  field.value().get<std::string>()) != arguments.end();
      const bool kept =
          operand || key == "found" || key == "kind" || key == "source" || key == "kinds" || field.value().is_object();
      if (!kept) {
        EXPECT_TRUE(field.value().is_null()) << key << " = " << field.value();
      }
    }
  }
}

TEST_F(ToolJsonTest, AFailureStillPrintsOneDocumentWithAnError) {
  struct FailureCase {
    std::vector<std::string> Arguments;
    const char* Command;  // null: none recognised
    const char* Kind;
  };
  const FailureCase cases[] = {
      {{"bogus"}, nullptr, "usage"},
      {{"list", "--bogus"}, "list", "usage"},
      {{"attrs", "--root", "base"}, "attrs", "usage"},
      {{"attrs", "SteelPart"}, "attrs", "input"},  // no root is known
      {{"component", "--model", "missing.json", "x"}, "component", "input"},
      {{"messages", "--root", "base", "--language", "../fr"}, "messages", "usage"},
  };
  for (const FailureCase& c : cases) {
    std::vector<std::string> arguments = c.Arguments;
    arguments.push_back("--json");
    SCOPED_TRACE(arguments.front());
    const ToolRun run = Run(arguments);
    EXPECT_EQ(run.Status, 2);
    const nlohmann::json document = nlohmann::json::parse(run.Out, nullptr, false);
    ASSERT_FALSE(document.is_discarded()) << run.Out;
    EXPECT_EQ(document["format"], 1);
    EXPECT_EQ(document["command"], c.Command != nullptr ? nlohmann::json(c.Command) : nlohmann::json(nullptr));
    EXPECT_EQ(document["error"]["kind"], c.Kind);
    EXPECT_EQ(document["error"]["status"], 2);
    // The same line as stderr's first, without the prefix.
    EXPECT_EQ("plmusertype: " + document["error"]["message"].get<std::string>(), run.Err.substr(0, run.Err.find('\n')));
  }
}

}  // namespace
}  // namespace zortest
