// alias and the host-backed commands, on the sample's simulated host model.
#include "ToolTest.h"

namespace zortest {
namespace {

class ToolHostTest : public ToolTest {
 protected:
  void SetUp() override { CopySample(); }
  static std::vector<std::string> Model() { return {"--model", "host-model.json"}; }
};

struct AliasCase {
  const char* Type;
  nlohmann::json Alias;  // null: not written
  const char* Result;
  const char* Source;
};

TEST_F(ToolHostTest, AliasesAndHowTheyWereObtained) {
  SetEnv("LANGUAGE", "fr");
  SetEnv("LANG", "fr_FR.UTF-8");
  const AliasCase cases[] = {
      {"SteelPart", "Pièce en acier peint (finition ACME)", "0x00000000", "message"},
      {"HexBolt", "Vis à tête hexagonale", "0x00000000", "message"},
      {"PLMCoreReference", "Reference", "0x80004005", "type dictionary"},
      {"Bogus", "Bogus", "0x80004005", "name itself"},
      {"NotDefined_Mech_Part_Std", "Standard mechanical part", "0x00000000", "PLM dictionary text"},
      {"NotDefined_Elec_Cable", "Elec_Cable_", "0x00000001", "joined parts"},
      {"NotDefined_X", nullptr, "0x80004005", "none"},
  };
  std::vector<std::string> arguments = With({"alias"}, With(SampleRoots(), Model()));
  for (const AliasCase& c : cases) arguments.push_back(c.Type);
  const nlohmann::json answers = RunJson(arguments, 1)["answers"];
  ASSERT_EQ(answers.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].Type);
    EXPECT_EQ(answers[i]["type"], cases[i].Type);
    EXPECT_EQ(answers[i]["alias"], cases[i].Alias);
    EXPECT_EQ(answers[i]["result"]["hex"], cases[i].Result);
    EXPECT_EQ(answers[i]["source"], cases[i].Source);
  }
}

TEST_F(ToolHostTest, AliasLanguagesAndRootPrecedence) {
  struct LanguageCase {
    const char* Language;
    const char* SteelPart;
  };
  const LanguageCase cases[] = {
      {nullptr, "Painted steel part (ACME finish)"},   // the override root's untranslated message
      {"fr", "Pièce en acier peint (finition ACME)"},  // the override root's translation
      {"de", "Stahlteil, lackiert"},                   // only the base translates it to German
  };
  for (const LanguageCase& c : cases) {
    SCOPED_TRACE(c.Language != nullptr ? c.Language : "untranslated");
    if (c.Language != nullptr) {
      SetEnv("LANGUAGE", c.Language);
      SetEnv("LANG", std::string(c.Language) + "_XX.UTF-8");
    }
    const nlohmann::json answers = RunJson(With({"alias", "SteelPart"}, SampleRoots()), 0)["answers"];
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["alias"], c.SteelPart);
  }
}

TEST_F(ToolHostTest, AliasSaysWhichFileAnswered) {
  SetEnv("LANGUAGE", "de");
  SetEnv("LANG", "de_DE.UTF-8");
  const nlohmann::json answers =
      RunJson(With({"alias", "SteelPart", "AcmeTitaniumPart", "Bogus"}, SampleRoots()), 1)["answers"];
  // Only the base translates SteelPart to German; the customer root the titanium part.
  EXPECT_EQ(std::filesystem::u8path(answers[0]["file"].get<std::string>()),
            std::filesystem::u8path("base/resources/msgcatalog/de/PLMUserType.msg"));
  EXPECT_EQ(std::filesystem::u8path(answers[1]["file"].get<std::string>()),
            std::filesystem::u8path("customer/resources/msgcatalog/de/PLMUserType.msg"));
  EXPECT_GT(answers[1]["line"].get<int>(), 0);
  EXPECT_TRUE(answers[2]["file"].is_null());
  EXPECT_TRUE(answers[2]["line"].is_null());
}

TEST_F(ToolHostTest, MessagesOfEachLanguageWithTheFileThatGivesThem) {
  const nlohmann::json document = RunJson(With({"messages", "--language", "de", "--language", "C"}, SampleRoots()), 0);
  const nlohmann::json& languages = document["languages"];
  ASSERT_EQ(languages.size(), 2u);
  EXPECT_EQ(languages[0]["language"], "de");
  EXPECT_EQ(languages[0]["searched"], nlohmann::json({"de"}));
  EXPECT_TRUE(languages[1]["searched"].empty());
  const auto find = [](const nlohmann::json& language, const std::string& key) -> nlohmann::json {
    for (const auto& message : language["messages"]) {
      if (message["key"] == key) return message;
    }
    return nullptr;
  };
  const nlohmann::json steel = find(languages[0], "SteelPart");
  ASSERT_FALSE(steel.is_null());
  EXPECT_EQ(steel["text"], "Stahlteil, lackiert");
  EXPECT_EQ(std::filesystem::u8path(steel["file"].get<std::string>()),
            std::filesystem::u8path("base/resources/msgcatalog/de/PLMUserType.msg"));
  const nlohmann::json plain = find(languages[1], "SteelPart");
  ASSERT_FALSE(plain.is_null());
  EXPECT_EQ(plain["text"], "Painted steel part (ACME finish)");
  EXPECT_EQ(Run(With({"messages", "--language", "../fr"}, SampleRoots())).Status, 2);
}

TEST_F(ToolHostTest, WithoutAModelTheHostIsAnEmptyScene) {
  // Only fallbacks answer: not found, status 1.
  const nlohmann::json answers =
      RunJson(With({"alias", "PLMCoreReference", "NotDefined_Mech_Part_Std"}, SampleRoots()), 1)["answers"];
  EXPECT_EQ(answers[0]["source"], "name itself");
  EXPECT_EQ(answers[1]["source"], "joined parts");
  EXPECT_EQ(answers[1]["alias"], "Mech_Part_Std");
}

TEST_F(ToolHostTest, AModelFileThatCannotBeUsedIsNamedOnOneLine) {
  tree_.Write("bad.json", "{\"types\": [{\"name\": \"A\", \"colour\": \"red\"}]}");
  tree_.MakeFolder("folder.json");
  const struct {
    const char* File;
    const char* Problem;
  } cases[] = {
      {"missing.json", "missing.json: cannot open the model file"},
      {"bad.json", "bad.json: "},
      {"bad.json", "unknown field \"colour\""},
      {"folder.json", "folder.json: a folder, not a model file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Problem);
    const ToolRun run = Run({"type-info", "--model", c.File, "A"});
    EXPECT_EQ(run.Status, 2);
    EXPECT_TRUE(run.Out.empty());
    EXPECT_EQ(run.Err.rfind("plmusertype: ", 0), 0u) << run.Err;
    EXPECT_NE(run.Err.find(c.Problem), std::string::npos) << run.Err;
    EXPECT_EQ(run.Err.find('\n'), run.Err.size() - 1) << run.Err;
  }
}

TEST_F(ToolHostTest, TypeInfo) {
  const nlohmann::json answers = RunJson(With({"type-info", "SteelPart", "3DPart", "Nope"}, Model()), 1)["answers"];
  ASSERT_EQ(answers.size(), 3u);
  const nlohmann::json ok = {{"hex", "0x00000000"}, {"name", "S_OK"}};
  EXPECT_EQ(answers[0], nlohmann::json({{"type", "SteelPart"},
                                        {"found", true},
                                        {"alias", "Painted steel part"},
                                        {"aliasResult", ok},
                                        {"icon", "I_SteelPart"},
                                        {"iconResult", ok}}));
  EXPECT_EQ(answers[1]["alias"], "3D part");
  EXPECT_FALSE(answers[2]["found"].get<bool>());
  EXPECT_TRUE(answers[2]["alias"].is_null());
  EXPECT_TRUE(answers[2]["icon"].is_null());
}

TEST_F(ToolHostTest, Components) {
  const nlohmann::json answers =
      RunJson(With({"component", "bracketPart", "gearboxAssy", "drawingDoc", "projectFolder", "withdrawnBolt", "nope"},
                   Model()),
              1)["answers"];
  ASSERT_EQ(answers.size(), 6u);
  // A core reference used as a 3D part is presented as the knowledge type 3DPart.
  EXPECT_EQ(answers[0]["userTypeId"], "3DPart");
  EXPECT_EQ(answers[0]["presentedType"], "3DPart");
  EXPECT_EQ(answers[0]["userName"], "3D part");
  EXPECT_EQ(answers[0]["iconName"], "I_3DPart");
  // Reached through its identificator and navigation object.
  EXPECT_EQ(answers[1]["userTypeId"], "BoltedAssembly");
  EXPECT_EQ(answers[1]["userName"], "Bolted assembly");
  // A type without an icon: the icon service fails and leaves an empty name.
  EXPECT_TRUE(answers[2]["dpxdec"].get<bool>());
  EXPECT_EQ(answers[2]["iconName"], "");
  EXPECT_EQ(answers[2]["iconNameResult"], nlohmann::json({{"hex", "0x80004005"}, {"name", "E_FAIL"}}));
  // Exposed by the host, hidden by the fixed list; hidden by the host.
  EXPECT_FALSE(answers[3]["exposed"].get<bool>());
  EXPECT_FALSE(answers[4]["exposed"].get<bool>());
  EXPECT_TRUE(answers[1]["exposed"].get<bool>());
  EXPECT_EQ(answers[1]["exposedResult"]["hex"], "0x00000000");
  EXPECT_EQ(answers[5]["component"], "nope");
  EXPECT_FALSE(answers[5]["found"].get<bool>());
  EXPECT_TRUE(answers[5]["userTypeId"].is_null());
}

TEST_F(ToolHostTest, ExposureWithoutTheFixedList) {
  SetEnv("Exposed_No_Hardcoding", "");
  const nlohmann::json answers = RunJson(With({"component", "projectFolder"}, Model()), 0)["answers"];
  EXPECT_TRUE(answers[0]["exposed"].get<bool>());
}

TEST_F(ToolHostTest, ObjectsAndPlmIds) {
  const nlohmann::json objects = RunJson(With({"object", "bracket", "drawing"}, Model()), 0)["answers"];
  EXPECT_EQ(objects[0]["presentedType"], "3DPart");
  EXPECT_EQ(objects[0]["primaryType"], "PLMCoreReference");
  EXPECT_TRUE(objects[1]["primaryType"].is_null());
  EXPECT_EQ(objects[1]["primaryTypeResult"]["name"], "E_FAIL");

  const nlohmann::json ids = RunJson(With({"plmid", "PRD-0001", "PRD-0003"}, Model()), 1)["answers"];
  EXPECT_EQ(ids[0]["presentedType"], "BoltedAssembly");
  EXPECT_FALSE(ids[1]["found"].get<bool>());
  EXPECT_EQ(ids[1]["presentedTypeResult"]["hex"], "0x00000000");
}

TEST_F(ToolHostTest, IsAOfComponentsObjectsAndPlmIds) {
  const nlohmann::json component =
      RunJson(With({"isa", "bracketPart", "PLMCoreReference", "SteelPart"}, Model()), 0)["answers"];
  ASSERT_EQ(component.size(), 2u);
  EXPECT_TRUE(component[0]["isA"].get<bool>());
  // Only knowledge types count, not specialization types.
  EXPECT_FALSE(component[1]["isA"].get<bool>());
  EXPECT_EQ(component[0]["kind"], "component");

  const nlohmann::json object =
      RunJson(With({"isa", "--object", "folder", "XANFLD_FolderInstance"}, Model()), 0)["answers"];
  EXPECT_TRUE(object[0]["isA"].get<bool>());
  const nlohmann::json id = RunJson(With({"isa", "--plmid", "PRD-0001", "PLMCoreReference"}, Model()), 0)["answers"];
  EXPECT_TRUE(id[0]["isA"].get<bool>());
  const nlohmann::json missing = RunJson(With({"isa", "ghost", "PLMCoreReference"}, Model()), 1)["answers"];
  EXPECT_FALSE(missing[0]["found"].get<bool>());
  EXPECT_TRUE(missing[0]["isA"].is_null());

  EXPECT_EQ(Run(With({"isa", "bracketPart"}, Model())).Status, 2);
  EXPECT_EQ(Run(With({"isa", "--object", "--plmid", "x", "T"}, Model())).Status, 2);
}

TEST_F(ToolHostTest, ComponentTextOutput) {
  const ToolRun run = Run(With({"component", "bracketPart", "gearboxAssy", "drawingDoc", "projectFolder"}, Model()));
  EXPECT_EQ(run.Status, 0) << run.Err;
  ExpectGolden("component-sample.txt", run.Out);
}

}  // namespace
}  // namespace zortest
