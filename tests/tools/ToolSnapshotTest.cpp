// snapshot: the library's answers for an installation, gathered in one
// document. The exported services are the reference: a snapshot must say what
// attrs, late and alias (which call them) say for the same installation.
#include <map>
#include <optional>
#include <set>

#include "ToolTest.h"

namespace zortest {
namespace {

class ToolSnapshotTest : public ToolTest {
 protected:
  void SetUp() override {
    CopySample();
    // A language that falls back to another one, and a message the base lacks.
    tree_.Write("customer/resources/msgcatalog/de_AT/PLMUserType.msg", "HexBolt = \"Sechskantschraube (AT)\";\n");
  }

  nlohmann::json Snapshot(const std::vector<std::string>& roots = SampleRoots()) const {
    const ToolRun run = Run(With({"snapshot"}, roots));
    EXPECT_EQ(run.Status, 0) << run.Err;
    return nlohmann::json::parse(run.Out);
  }
  // The document of a command whose exit status is not the point.
  nlohmann::json Answers(const std::vector<std::string>& arguments) const {
    const ToolRun run = Run(With(arguments, {"--json"}));
    EXPECT_NE(run.Status, 2) << run.Err;
    return nlohmann::json::parse(run.Out);
  }
};

// On the sample, and with the broken root too: shadowed definitions, user
// types declared twice, keys that read otherwise than they look.
TEST_F(ToolSnapshotTest, UserTypesAndLateTypesAreWhatTheServicesAnswer) {
  for (const std::vector<std::string>& roots :
       {SampleRoots(), With(SampleRoots(), {"--root", "broken-root"})}) {
    SCOPED_TRACE(roots.back());
    const nlohmann::json snapshot = Snapshot(roots);
    ASSERT_FALSE(snapshot["userTypes"].empty());
    std::vector<std::string> names;
    for (const auto& userType : snapshot["userTypes"]) names.push_back(userType["userType"]);
    const nlohmann::json attrs = Answers(With(With({"attrs"}, names), roots));
    ASSERT_EQ(attrs["answers"].size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      SCOPED_TRACE(names[i]);
      EXPECT_TRUE(attrs["answers"][i]["found"].get<bool>());
      EXPECT_EQ(attrs["answers"][i]["attributes"], snapshot["userTypes"][i]["attributes"]);
    }
    // Every user type that any entry declares and the library finds is there once.
    const nlohmann::json list = Answers(With({"list"}, roots));
    std::set<std::string> declared;
    for (const auto& entry : list["entries"]) declared.insert(entry["userType"].get<std::string>());
    EXPECT_EQ(declared, std::set<std::string>(names.begin(), names.end()));
    EXPECT_EQ(names.size(), declared.size()) << "each user type once";

    const nlohmann::json late = Answers(With({"late", "--all"}, roots));
    ASSERT_EQ(late["answers"].size(), snapshot["lateTypes"].size());
    for (std::size_t i = 0; i < snapshot["lateTypes"].size(); ++i) {
      const auto& mine = snapshot["lateTypes"][i];
      const auto& theirs = late["answers"][i];
      EXPECT_EQ(mine["lateType"], theirs["lateType"]);
      EXPECT_EQ(mine["userType"], theirs["userType"]);
      EXPECT_EQ(mine["file"], theirs["file"]);
      EXPECT_EQ(mine["line"], theirs["line"]);
    }
  }
}

TEST_F(ToolSnapshotTest, AliasesFollowTheLanguagesAsTheServicesDo) {
  const nlohmann::json snapshot = Snapshot();
  std::map<std::string, std::map<std::string, nlohmann::json>> messages;  // language -> key -> message
  std::vector<std::string> languages;
  for (const auto& language : snapshot["languages"]) {
    languages.push_back(language["language"]);
    for (const auto& message : language["messages"]) messages[language["language"]][message["key"]] = message;
  }
  EXPECT_EQ(languages, (std::vector<std::string>{"", "de", "de_AT", "fr"}));
  std::vector<std::string> names;
  for (const auto& userType : snapshot["userTypes"]) names.push_back(userType["userType"]);

  for (const auto& language : snapshot["languages"]) {
    const std::string name = language["language"];
    SCOPED_TRACE("language " + name);
    // A user of this language alone (none for the untranslated messages).
    const ScopedEnv languageVariable("LANGUAGE", name.empty() ? std::nullopt : std::optional<std::string>(name));
    const ScopedEnv lang("LANG", name.empty() ? std::nullopt : std::optional<std::string>(name + ".UTF-8"));
    const nlohmann::json alias = Answers(With(With({"alias"}, names), SampleRoots()));
    for (std::size_t i = 0; i < names.size(); ++i) {
      SCOPED_TRACE(names[i]);
      // The first language searched that has the name, then the untranslated messages.
      nlohmann::json expected;
      std::vector<std::string> chain = language["searched"];
      chain.push_back("");
      for (const std::string& searched : chain) {
        const auto found = messages[searched].find(names[i]);
        if (found != messages[searched].end()) {
          expected = found->second;
          break;
        }
      }
      const auto& answer = alias["answers"][i];
      if (expected.is_null()) {
        EXPECT_EQ(answer["source"], "name itself");
        EXPECT_EQ(answer["alias"], names[i]);
      } else {
        EXPECT_EQ(answer["source"], "message");
        EXPECT_EQ(answer["alias"], expected["text"]);
        EXPECT_EQ(answer["file"], expected["file"]);
        EXPECT_EQ(answer["line"], expected["line"]);
      }
    }
  }
}

TEST_F(ToolSnapshotTest, TheSameInstallationGivesTheSameBytesAndNoDifference) {
  const ToolRun first = Run(With({"snapshot"}, SampleRoots()));
  const ToolRun second = Run(With({"snapshot", "--json"}, SampleRoots()));
  ASSERT_EQ(first.Status, 0);
  EXPECT_EQ(first.Out, second.Out);
  const nlohmann::json document = nlohmann::json::parse(first.Out);
  EXPECT_EQ(document["format"], 1);
  EXPECT_EQ(document["roots"][0]["origin"], "--override");
  EXPECT_EQ(document["roots"][0]["override"], true);
  tree_.Write("before.json", first.Out);
  const ToolRun same = Run(With({"diff", "before.json"}, SampleRoots()));
  EXPECT_EQ(same.Status, 0) << same.Err;
  EXPECT_EQ(same.Out, "0 differences\n");
}

}  // namespace
}  // namespace zortest
