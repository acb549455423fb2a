// why for messages: every candidate message of a name in search order (each
// root's folder for each language of the chain, then the untranslated
// folders), the one that answers, and what shadows the others; checked against
// the alias that the exported services give.
#include "ToolTest.h"

namespace zortest {
namespace {

class ToolWhyMessagesTest : public ToolTest {
 protected:
  // The message kinds of an answer (kind "message" or "message text"), each as
  // "language selection" -> "file:line reason" lines.
  static std::vector<std::string> Candidates(const nlohmann::json& answer, const std::string& kind,
                                             const std::string& selection) {
    std::vector<std::string> found;
    for (const auto& entry : answer["kinds"]) {
      if (entry["kind"] != kind) continue;
      const std::string language = entry["language"].is_null() ? "" : entry["language"].get<std::string>();
      if (language != selection) continue;
      for (const auto& definition : entry["definitions"]) {
        found.push_back(std::filesystem::u8path(definition["file"].get<std::string>()).generic_u8string() + ":" +
                        std::to_string(definition["line"].get<int>()) + " " + definition["reason"].get<std::string>());
      }
    }
    return found;
  }
  static const nlohmann::json* Kind(const nlohmann::json& answer, const std::string& kind,
                                    const std::string& selection) {
    for (const auto& entry : answer["kinds"]) {
      if (entry["kind"] != kind) continue;
      const std::string language = entry["language"].is_null() ? "" : entry["language"].get<std::string>();
      if (language == selection) return &entry;
    }
    return nullptr;
  }
};

const std::string kMsg = "/resources/msgcatalog/PLMUserType.msg";
const std::string kFr = "/resources/msgcatalog/fr/PLMUserType.msg";
const std::string kDe = "/resources/msgcatalog/de/PLMUserType.msg";

struct MessageCase {
  std::vector<std::string> Options;  // the language selection
  const char* Name;
  const char* Selection;  // the "language" member of the kind ("" for the current settings)
  std::vector<std::string> Chain;
  std::vector<std::string> Candidates;
};

TEST_F(ToolWhyMessagesTest, EveryCandidateInSearchOrder) {
  CopySample();
  const MessageCase cases[] = {
      // The override root's translation answers; the base's, and the
      // untranslated messages of both, are shadowed.
      {{"--language", "fr"},
       "SteelPart",
       "fr",
       {"fr"},
       {"customer" + kFr + ":2 in force", "base" + kFr + ":2 shadowed", "customer" + kMsg + ":2 shadowed",
        "base" + kMsg + ":2 shadowed"}},
      // A more specific language than any folder: the chain goes on to "de".
      {{"--language", "de_AT"}, "HexBolt", "de_AT", {"de_AT", "de"}, {"base" + kDe + ":13 in force",
                                                                        "base" + kMsg + ":13 shadowed"}},
      // No translation in the language: the untranslated message answers.
      {{"--language", "de"}, "BrassValve", "de", {"de"}, {"broken-root" + kMsg + ":9 in force"}},
      {{"--language", "C"}, "SteelPart", "C", {}, {"customer" + kMsg + ":2 in force", "base" + kMsg + ":2 shadowed"}},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.Name + std::string(" ") + c.Selection);
    const nlohmann::json answer =
        RunJson(With(With({"why"}, c.Options),
                     {"--override", "customer", "--root", "base", "--root", "broken-root", c.Name}),
                0)["answers"][0];
    EXPECT_TRUE(answer["found"].get<bool>());
    const nlohmann::json* kind = Kind(answer, "message", c.Selection);
    ASSERT_NE(kind, nullptr) << answer.dump(2);
    EXPECT_EQ((*kind)["languages"].get<std::vector<std::string>>(), c.Chain);
    EXPECT_EQ(Candidates(answer, "message", c.Selection), c.Candidates) << answer.dump(2);
  }
}

// The message in force is the one whose file and line alias names, for the
// current language settings, for every name of the sample's catalogues.
TEST_F(ToolWhyMessagesTest, TheMessageInForceIsTheOneThatAliasAnswersWith) {
  CopySample();
  SetEnv("LANGUAGE", "fr:de");
  SetEnv("LANG", "fr_FR.UTF-8");
  const std::vector<std::string> roots = {"--override", "customer", "--root", "base", "--root", "broken-root"};
  const std::vector<std::string> names = {"SteelPart",  "AcmeElastomerPart", "HexBolt",   "BrassValve",
                                          "CopperPipe", "SocketScrew",       "Datasheet", "NoSuchType"};
  // alias answers every name, the last one with the name itself.
  const nlohmann::json aliases = nlohmann::json::parse(Run(With(With({"alias", "--json"}, roots), names)).Out)["answers"];
  const nlohmann::json why = RunJson(With(With({"why"}, roots), names), 1)["answers"];
  ASSERT_EQ(aliases.size(), names.size());
  ASSERT_EQ(why.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const nlohmann::json* kind = Kind(why[i], "message", "");
    if (aliases[i]["source"] != "message") {
      EXPECT_EQ(kind, nullptr) << why[i].dump(2);
      continue;
    }
    ASSERT_NE(kind, nullptr) << why[i].dump(2);
    EXPECT_EQ((*kind)["languages"], nlohmann::json::array({"fr", "de"}));
    std::vector<std::string> inForce;
    for (const auto& definition : (*kind)["definitions"]) {
      if (!definition["inForce"].get<bool>()) continue;
      inForce.push_back(definition["file"].get<std::string>() + ":" + std::to_string(definition["line"].get<int>()));
      EXPECT_EQ(definition["text"], aliases[i]["alias"]);
    }
    EXPECT_EQ(inForce, (std::vector<std::string>{aliases[i]["file"].get<std::string>() + ":" +
                                                 std::to_string(aliases[i]["line"].get<int>())}));
  }
}

TEST_F(ToolWhyMessagesTest, EveryLanguageWithAllLanguages) {
  CopySample();
  const nlohmann::json answer =
      RunJson(With({"why", "--all-languages", "AcmeElastomerPart"}, SampleRoots()), 0)["answers"][0];
  std::vector<std::string> selections;
  for (const auto& kind : answer["kinds"]) {
    if (kind["kind"] == "message") selections.push_back(kind["language"].get<std::string>());
  }
  EXPECT_EQ(selections, (std::vector<std::string>{"C", "de", "fr"}));
  EXPECT_EQ(Candidates(answer, "message", "de"),
            (std::vector<std::string>{"customer" + kDe + ":2 in force", "customer" + kMsg + ":3 shadowed"}));
}

// A message text names the message that holds it, and what the key shows
// instead when that message is shadowed.
TEST_F(ToolWhyMessagesTest, AMessageTextIsFoundAndItsShadowNamed) {
  CopySample();
  const nlohmann::json answer =
      RunJson(With({"why", "--language", "fr", "Pièce en acier peint"}, SampleRoots()), 1)["answers"][0];
  EXPECT_EQ(Candidates(answer, "message text", "fr"), (std::vector<std::string>{"base" + kFr + ":2 shadowed"}));
  const std::string detail = answer["kinds"][0]["definitions"][0]["detail"].get<std::string>();
  EXPECT_NE(detail.find(Native("customer" + kFr) + ":2"), std::string::npos) << detail;
  EXPECT_NE(detail.find("\"Pièce en acier peint (finition ACME)\""), std::string::npos) << detail;
}

// Duplicates and malformed messages are listed with the reader's reason; an
// empty message is in force but gives no alias; a root given twice counts once.
TEST_F(ToolWhyMessagesTest, DuplicateMalformedEmptyAndRootGivenTwice) {
  tree_.Write("a/resources/msgcatalog/PLMUserType.msg",
              "Twice = \"first\";\nTwice = \"second\";\nBroken = \"no end\nEmpty = \"\";\n");
  tree_.Write("b/resources/msgcatalog/PLMUserType.msg", "Empty = \"from b\";\nTwice = \"from b\";\n");
  const nlohmann::json answers =
      RunJson({"why", "--root", "a", "--root", "b", "--root", "a", "Twice", "Broken", "Empty"}, 1)["answers"];
  const std::string a = "a" + kMsg;
  const std::string b = "b" + kMsg;
  EXPECT_EQ(Candidates(answers[0], "message", ""),
            (std::vector<std::string>{a + ":1 in force", a + ":2 duplicate", b + ":2 shadowed"}))
      << answers[0].dump(2);
  EXPECT_EQ(Candidates(answers[1], "message", ""), (std::vector<std::string>{a + ":3 malformed"}));
  EXPECT_EQ(Candidates(answers[2], "message", ""), (std::vector<std::string>{a + ":4 in force", b + ":1 shadowed"}));
  const std::string detail = answers[2]["kinds"][0]["definitions"][0]["detail"].get<std::string>();
  EXPECT_NE(detail.find("falls back"), std::string::npos) << detail;
  // Only a fallback answers: alias says so with status 1.
  const nlohmann::json alias = RunJson({"alias", "--root", "a", "--root", "b", "Empty"}, 1)["answers"][0];
  EXPECT_EQ(alias["source"], "name itself") << "the empty message gives no alias";
}

TEST_F(ToolWhyMessagesTest, TextNamesTheLanguageChainAndARejectedLanguageIsNoted) {
  CopySample();
  const ToolRun run = Run(With({"why", "--language", "fr", "--language", "../fr", "AcmeTitaniumPart"}, SampleRoots()));
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("AcmeTitaniumPart (message, fr: fr, then untranslated)\n  " +
                         Native("customer" + kFr) + ":4  in force  AcmeTitaniumPart = \"Pièce en titane anodisé (ACME)\"\n"),
            std::string::npos)
      << run.Out;
  EXPECT_NE(run.Out.find("AcmeTitaniumPart (message, ../fr: untranslated only)"), std::string::npos) << run.Out;
  EXPECT_NE(run.Err.find("--language \"../fr\": not a language name"), std::string::npos) << run.Err;
}

}  // namespace
}  // namespace zortest
