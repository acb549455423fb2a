// The model file reader on a small file, and on malformed ones.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ZORHost.h"
#include "ZORHostModel.h"
#include "ZORTestTree.h"

namespace {

// Feeds JSON models to the two loaders, which either fill a ZORSimHost or return false with an
// error text. After a good load the first test installs the host and asks the services for what
// the model described, so it covers the installed scene as well as the reading. Malformed models
// form a table in which each text is paired with a fragment its error must contain. The remaining
// tests cover the documented example, names that may repeat, and errors that name the file.
const char* const kSmallModel = R"({
  "typeDictionary": true,
  "types": [
    {"name": "PLMCoreReference", "display": "Reference", "icon": "I_Ref"},
    {"name": "MyPart", "kind": "specialization", "display": "My part"},
    {"name": "Hidden", "inDictionary": false}
  ],
  "objects": [
    {"name": "bolt", "supports": ["PLMCoreReference"], "attributes": {"V_usage": "3DPart"},
     "primaryType": "PLMCoreReference", "presentedType": "MyPart"}
  ],
  "components": [
    {"name": "boltPart", "knowledgeObject": "bolt", "identificator": "boltId"},
    {"name": "plain"}
  ],
  "identificators": [{"name": "boltId", "exposed": false, "navigationObject": "boltPart"}],
  "plmIds": [{"id": "P-0001", "identificator": "boltId"}],
  "plmTypes": [
    {"id": ["B", "A", "M"], "nls": "Translated"},
    {"id": ["B", "A", ""], "nls": {"": "Own", "short": "S"}}
  ]
})";

TEST(HostModel, ASmallFileBuildsTheSceneItDescribes) {
  zortest::TempTree tree;
  tree.Write("scene.json", kSmallModel);
  ZORSimHost host;
  std::string error;
  ASSERT_TRUE(ZORLoadHostModel(tree.Path("scene.json"), host, error)) << error;
  // The static services take no host argument; they answer from the installed one, so this must
  // come before them.
  ASSERT_TRUE(host.Install());
  {
    // The block ends the handles' lives before the outstanding references are listed below; a
    // handle still alive would appear there.
    ZORIType_var type;
    // The model gives MyPart the kind "specialization", so the knowledge lookup misses it and the
    // specialization lookup finds it.
    EXPECT_EQ(ZORKbeTypeProtectedServices::RetrieveKnowledgeType("MyPart", type), E_FAIL);
    EXPECT_EQ(ZORKbePLMNavSpecializationAccessPublicServices::RetrieveSpecializationType("MyPart", type), S_OK);
    EXPECT_EQ(type->DisplayName(), "My part");
    EXPECT_EQ(ZORGlobalFunctions::GetTypeDictionary()->FindTypeByName("Hidden", type), E_FAIL);

    // The component is asked for its knowledge object, which the model links to "bolt"; the
    // attribute is then read from that.
    const ZORIKbeObject_var bolt(host.Component("boltPart"));
    ZORUnicodeString usage;
    EXPECT_EQ(ZORKbeObjectAttrReadServices::GetValueAsString(bolt, "V_usage", usage), S_OK);
    EXPECT_EQ(usage, "3DPart");

    ZORIAdpPLMIdentificator* identificator = nullptr;
    ASSERT_EQ(ZORPLMID::GetAdpIdentificatorFromPLMID(ZORPLMID("P-0001"), identificator), S_OK);
    // Starts at 1 so that the 0 expected below must have been written by the call.
    unsigned char exposed = 1;
    EXPECT_EQ(ZORKbePLMNavServices::IsExposed(ZORIAdpPLMIdentificator_var(identificator), exposed), S_OK);
    EXPECT_EQ(exposed, 0);
    // The temporary handle above took and gave back a reference of its own; the one that came with
    // the raw pointer is still ours to release.
    identificator->Release();

    ZORIAdpType* adpType = nullptr;
    // The empty third text is part of the key: this must find the second "plmTypes" entry, whose
    // "short" text is "S", and not the one with "M".
    ASSERT_EQ(ZORPLMType::GetAdpTypeFromPLMTypeId(ZORPLMTypeId("B", "A", ""), adpType), S_OK);
    ZORUnicodeString text;
    EXPECT_EQ(ZORAdpProtectedDictionaryServices::GetNLSValue(adpType, "short", text), S_OK);
    EXPECT_EQ(text, "S");
    adpType->Release();
  }
  EXPECT_TRUE(host.OutstandingReferences().empty());
}

// The example in MODEL.md is a model that reads and installs.
TEST(HostModel, TheDocumentedExampleReads) {
  std::ifstream doc(ZOR_HOST_MODEL_DOC, std::ios::binary);
  ASSERT_TRUE(doc) << ZOR_HOST_MODEL_DOC;
  std::ostringstream read;
  read << doc.rdbuf();
  const std::string text = read.str();
  const std::size_t start = text.find("```json\n");
  ASSERT_NE(start, std::string::npos);
  // The opening fence "```json\n" is 8 characters long. Searching from behind it keeps the closing
  // search from matching the opening fence again, and the same 8 is taken off the length below.
  const std::size_t end = text.find("```", start + 8);
  ASSERT_NE(end, std::string::npos);

  ZORSimHost host;
  std::string error;
  ASSERT_TRUE(ZORLoadHostModelText(text.substr(start + 8, end - start - 8), host, error)) << error;
  ASSERT_TRUE(host.Install()) << ::testing::PrintToString(host.Errors());
  // A component that offers no knowledge object would give a null handle, so this also shows that
  // the example's link between the two was resolved.
  EXPECT_FALSE(ZORIKbeObject_var(host.Component("boltPart")).IsNull());
}

TEST(HostModel, AnEmptyObjectIsAHostWithNothingInIt) {
  ZORSimHost host;
  std::string error;
  ASSERT_TRUE(ZORLoadHostModelText("{}", host, error)) << error;
  // The field "typeDictionary" is absent here, so this fixes its default as true.
  EXPECT_TRUE(host.HasTypeDictionary());
}

struct MalformedCase {
  const char* text;
  const char* message;  // what the error must say
};

// GoogleTest finds this by its name and argument types and uses it to show the parameter; without
// it a failing case would be shown as raw bytes.
void PrintTo(const MalformedCase& c, std::ostream* out) { *out << c.message; }

class MalformedModels : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedModels, AreRejectedWithAMessageThatSaysWhere) {
  ZORSimHost host;
  std::string error;
  EXPECT_FALSE(ZORLoadHostModelText(GetParam().text, host, error));
  // The message is searched for, not compared whole, so a row needs only the part that names the
  // place and the reason.
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// Places are written as a path with indexes from zero: in "supports": ["A", 3] the number is the
// second entry of the first object, hence objects[0].supports[1]. The rows about an unknown
// knowledge object and about double definitions are well-formed JSON with known fields; loading
// alone must reject them, before any Install.
INSTANTIATE_TEST_SUITE_P(
    Reader, MalformedModels,
    ::testing::Values(
        MalformedCase{R"({"types": [{"name": "A",})", "not valid JSON"},
        MalformedCase{R"([])", "model: expected an object"},
        MalformedCase{R"({"tpyes": []})", "model: unknown field \"tpyes\""},
        MalformedCase{R"({"types": [{"name": "A", "icn": "I"}]})", "types[0]: unknown field \"icn\""},
        MalformedCase{R"({"types": [{"display": "A"}]})", "types[0]: missing field \"name\""},
        MalformedCase{R"({"types": [{"name": ""}]})", "types[0].name: expected a non-empty string"},
        MalformedCase{R"({"types": [{"name": "A", "kind": "other"}]})", "types[0].kind: expected \"knowledge\""},
        MalformedCase{R"({"types": {"name": "A"}})", "types: expected an array"},
        MalformedCase{R"({"types": [{"name": "A", "inDictionary": "yes"}]})",
                      "types[0].inDictionary: expected true or false"},
        MalformedCase{R"({"objects": [{"name": "o", "supports": ["A", 3]}]})",
                      "objects[0].supports[1]: expected a string"},
        MalformedCase{R"({"objects": [{"name": "o", "attributes": {"V_usage": 1}}]})",
                      "objects[0].attributes.V_usage: expected a string"},
        MalformedCase{R"({"plmTypes": [{"id": ["B", "A"]}]})", "plmTypes[0].id: expected an array of three strings"},
        MalformedCase{R"({"plmTypes": [{"id": ["B", "A", "M"], "nls": 5}]})", "plmTypes[0].nls: expected a string"},
        MalformedCase{R"({"types": [{"name": "A", "name": "B"}]})", "the field \"name\" is given twice"},
        MalformedCase{R"({"components": [{"name": "c", "knowledgeObject": "ghost"}]})",
                      "component \"c\": unknown knowledge object \"ghost\""},
        MalformedCase{R"({"types": [{"name": "A"}, {"name": "A"}]})", "knowledge type \"A\" is defined twice"},
        MalformedCase{R"({"types": [{"name": "A", "icon": "I", "icon": "J"}], "objects": []})",
                      "the field \"icon\" is given twice"},
        MalformedCase{R"({"plmTypes": [{"id": ["B", "A", "M"]}, {"id": ["B", "A", "M"]}]})",
                      "PLM dictionary type \"B|A|M\" is defined twice"}));

// Definitions are told apart by kind and every text: the same name in two
// kinds, or texts that only join to the same text, are different definitions.
TEST(HostModel, DefinitionsOfDifferentKindsOrTextsAreNotRepeats) {
  ZORSimHost host;
  std::string error;
  // Joined with "|", as error messages show them, all three PLM ids read "a|b|c|d"; they stay
  // distinct only if the three texts are compared one by one.
  EXPECT_TRUE(ZORLoadHostModelText(R"({"types": [{"name": "X"}], "objects": [{"name": "X"}],
    "components": [{"name": "X"}], "identificators": [{"name": "X"}],
    "plmTypes": [{"id": ["a|b", "c", "d"]}, {"id": ["a", "b|c", "d"]}, {"id": ["a", "b", "c|d"]}]})",
                                   host, error))
      << error;
}

// A field name may come back in another object, at any depth.
TEST(HostModel, TheSameFieldInSeveralObjectsIsNoRepeat) {
  ZORSimHost host;
  std::string error;
  // The field "name" occurs in both types, in the object and again inside that object's
  // attributes, so repeats must be counted for each JSON object separately, nested ones included.
  EXPECT_TRUE(ZORLoadHostModelText(R"({"types": [{"name": "A"}, {"name": "B"}],
    "objects": [{"name": "o", "attributes": {"name": "x"}, "supports": ["A"]}]})",
                                   host, error))
      << error;
}

TEST(HostModel, AFileThatCannotBeOpenedIsNamedInTheError) {
  zortest::TempTree tree;
  ZORSimHost host;
  std::string error;
  EXPECT_FALSE(ZORLoadHostModel(tree.Path("missing.json"), host, error));
  EXPECT_NE(error.find("missing.json: cannot be opened"), std::string::npos) << error;

  tree.Write("bad.json", R"({"objects": [{"name": "o", "colour": "red"}]})");
  EXPECT_FALSE(ZORLoadHostModel(tree.Path("bad.json"), host, error));
  // An error found while reading a file puts the file's name in front of the place in the model.
  // The search also allows for the directory before it.
  EXPECT_NE(error.find("bad.json: objects[0]: unknown field \"colour\""), std::string::npos) << error;
}

}  // namespace
