// ZORPLMOldNewServices::GetAlias: ordinary type names through the message
// catalogue, the type dictionary and the name itself; encoded "NotDefined_"
// names through the PLM dictionary or their joined parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZORMessageInstallation.h"
#include "ZORPLMUserTypeServices.h"
#include "ZORServicesHostTest.h"

namespace {

using zortest::Fail;
using zortest::Injections;
using zortest::WriteAndReturn;
using zortest::WriteNothing;
using Strings = std::vector<std::string>;

[[maybe_unused]] const auto* const kInstallation = ::testing::AddGlobalTestEnvironment(new zortest::MessageInstallation);

void BuildAliasScene(ZORSimHost& host) {
  host.AddKnowledgeType("Bolt").Display("Bolt display");
  host.AddKnowledgeType("DictionaryType").Display("Dictionary display");
  host.AddKnowledgeType("DictionaryNoDisplay");
  host.AddPLMType("B", "A", "M").NLSValue("Translated");
  host.AddPLMType("Q", "P", "");
  host.AddPLMType("Z", "Y", "R_S").NLSValue("Deep").NLSValue("other key", "Not asked for");
}

class AliasTest : public zortest::HostTest {
 protected:
  void BuildScene(ZORSimHost& scene) override { BuildAliasScene(scene); }
};

// --- Ordinary names ----------------------------------------------------------------

struct OrdinaryCase {
  const char* label;
  const char* type;
  Injections injections;
  const char* alias;
  HRESULT result;
  bool dictionaryAsked;  // FindTypeByName was called
};

void PrintTo(const OrdinaryCase& c, std::ostream* out) { *out << c.label; }

class OrdinaryAlias : public AliasTest, public ::testing::WithParamInterface<OrdinaryCase> {};

TEST_P(OrdinaryAlias, MessageThenTypeDictionaryThenTheNameItself) {
  const OrdinaryCase& c = GetParam();
  Inject(c.injections);
  ZORUnicodeString alias("before");
  EXPECT_EQ(ZORPLMOldNewServices::GetAlias(c.type, alias), c.result);
  EXPECT_EQ(alias, c.alias);
  EXPECT_EQ(FirstArguments("FindTypeByName"), c.dictionaryAsked ? Strings{c.type} : Strings{});
  if (c.result == S_OK) {
    EXPECT_EQ(host.CallCount("GetTypeDictionary"), 0);
  }
  EXPECT_EQ(host.CallCount("GetAdpTypeFromPLMTypeId"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Names, OrdinaryAlias,
    ::testing::Values(
        OrdinaryCase{"translated message", "Bolt", {}, zortest::kTranslatedBolt, S_OK, false},
        OrdinaryCase{"untranslated message", "Nut", {}, "Nut alias", S_OK, false},
        OrdinaryCase{"display name of the dictionary's type", "DictionaryType", {}, "Dictionary display", E_FAIL,
                     true},
        OrdinaryCase{"dictionary's type without display name", "DictionaryNoDisplay", {}, "DictionaryNoDisplay",
                     E_FAIL, true},
        OrdinaryCase{"empty message", "EmptyMessage", {}, "EmptyMessage", E_FAIL, true},
        OrdinaryCase{"unknown name", "Unknown", {}, "Unknown", E_FAIL, true},
        OrdinaryCase{"type found along with a failure", "DictionaryType",
                     {WriteAndReturn("FindTypeByName", E_FAIL)}, "Dictionary display", E_FAIL, true},
        OrdinaryCase{"no type dictionary", "DictionaryType", {Fail("GetTypeDictionary", E_FAIL)}, "DictionaryType",
                     E_FAIL, false},
        OrdinaryCase{"NotDefined without its separator", "NotDefinedA_B_C", {}, "NotDefinedA_B_C", E_FAIL, true},
        OrdinaryCase{"marker in another case", "notdefined_A_B", {}, "notdefined_A_B", E_FAIL, true}));

class AliasWithoutTypeDictionary : public zortest::HostTest {
 protected:
  void BuildScene(ZORSimHost& scene) override {
    BuildAliasScene(scene);
    scene.WithoutTypeDictionary();
  }
};

TEST_F(AliasWithoutTypeDictionary, FallsBackToTheName) {
  ZORUnicodeString alias;
  EXPECT_EQ(ZORPLMOldNewServices::GetAlias("DictionaryType", alias), E_FAIL);
  EXPECT_EQ(alias, "DictionaryType");
  EXPECT_EQ(host.CallCount("GetTypeDictionary"), 1);
}

// --- Encoded names -------------------------------------------------------------------

struct EncodedCase {
  const char* label;
  const char* type;
  Injections injections;
  const char* alias;  // "before": the caller's text stayed
  HRESULT result;
  Strings typeId;  // the three texts asked of the PLM dictionary; empty: not asked
  bool textAsked;  // GetNLSValue was called
};

void PrintTo(const EncodedCase& c, std::ostream* out) { *out << c.label; }

class EncodedAlias : public AliasTest, public ::testing::WithParamInterface<EncodedCase> {};

TEST_P(EncodedAlias, PLMDictionaryTextOrTheJoinedParts) {
  const EncodedCase& c = GetParam();
  Inject(c.injections);
  ZORUnicodeString alias("before");
  EXPECT_EQ(ZORPLMOldNewServices::GetAlias(c.type, alias), c.result);
  EXPECT_EQ(alias, c.alias);
  std::vector<ZORSimCall> typeCalls;
  if (!c.typeId.empty()) typeCalls.push_back({"GetAdpTypeFromPLMTypeId", c.typeId});
  EXPECT_EQ(host.Calls("GetAdpTypeFromPLMTypeId"), typeCalls);
  EXPECT_EQ(host.CallCount("GetNLSValue"), c.textAsked ? 1 : 0);
  for (const ZORSimCall& call : host.Calls("GetNLSValue")) EXPECT_EQ(call.arguments.at(1), "");
  // Neither the message catalogue (which has a message for NotDefined_A_B_M)
  // nor the type dictionary is asked for an encoded name.
  EXPECT_EQ(host.CallCount("GetTypeDictionary"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Names, EncodedAlias,
    ::testing::Values(
        EncodedCase{"remainder of two tokens", "NotDefined_A_B_M_N", {}, "A_B_M_N", S_FALSE, {"B", "A", "M_N"}, false},
        EncodedCase{"empty remainder keeps its separator", "NotDefined_A_B", {}, "A_B_", S_FALSE, {"B", "A", ""},
                    false},
        EncodedCase{"two tokens", "NotDefined_A", {}, "before", E_FAIL, {}, false},
        EncodedCase{"marker alone", "NotDefined_", {}, "before", E_FAIL, {}, false},
        EncodedCase{"marker after the start", "M_NotDefined_A_B", {}, "NotDefined_A_B", S_FALSE,
                    {"A", "NotDefined", "B"}, false},
        EncodedCase{"runs of separators", "NotDefined__A___B_", {}, "A_B_", S_FALSE, {"B", "A", ""}, false},
        EncodedCase{"translated", "NotDefined_A_B_M", {}, "Translated", S_OK, {"B", "A", "M"}, true},
        EncodedCase{"translated, remainder with separator", "NotDefined_Y_Z_R_S", {}, "Deep", S_OK,
                    {"Z", "Y", "R_S"}, true},
        EncodedCase{"the text's code is the result", "NotDefined_A_B_M", {WriteAndReturn("GetNLSValue", 2)},
                    "Translated", 2, {"B", "A", "M"}, true},
        EncodedCase{"a type's code is not the result", "NotDefined_A_B_M",
                    {WriteAndReturn("GetAdpTypeFromPLMTypeId", 3)}, "Translated", S_OK, {"B", "A", "M"}, true},
        EncodedCase{"type without text", "NotDefined_P_Q", {}, "P_Q_", S_FALSE, {"Q", "P", ""}, true},
        EncodedCase{"text lookup fails", "NotDefined_A_B_M", {Fail("GetNLSValue", E_FAIL)}, "A_B_M", S_FALSE,
                    {"B", "A", "M"}, true},
        // The type handed out along with a failure is given back all the same.
        EncodedCase{"type found along with a failure", "NotDefined_A_B_M",
                    {WriteAndReturn("GetAdpTypeFromPLMTypeId", E_FAIL)}, "A_B_M", S_FALSE, {"B", "A", "M"}, false},
        EncodedCase{"type lookup succeeds without a type", "NotDefined_A_B_M",
                    {WriteNothing("GetAdpTypeFromPLMTypeId")}, "A_B_M", S_FALSE, {"B", "A", "M"}, true}));

TEST_F(AliasTest, EncodedNamesWorkWithoutAnyHostScene) {
  host.Uninstall();  // every host service fails now
  ZORUnicodeString alias;
  EXPECT_EQ(ZORPLMOldNewServices::GetAlias("NotDefined_A_B_M", alias), S_FALSE);
  EXPECT_EQ(alias, "A_B_M");
  EXPECT_EQ(ZORPLMOldNewServices::GetAlias("Unknown", alias), E_FAIL);
  EXPECT_EQ(alias, "Unknown");
}

}  // namespace
