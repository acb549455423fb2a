// The presented type of knowledge objects, PLM identifiers and components,
// the "3DPart" rule for PLM core references, the knowledge object resolution,
// the type tests and the primary type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZORPLMUserTypeServices.h"
#include "ZORServicesTest.h"

namespace {

using zortest::NameOf;
using zortest::ServicesTest;
using Strings = std::vector<std::string>;

// --- The presentation rule -----------------------------------------------------

struct RuleCase {
  const char* object;
  const char* presented;  // "NoDisplay": the caller's handle stayed as it was
  bool usageRead;
};

void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.object; }

class PresentationRule : public ServicesTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(PresentationRule, OnlyCoreReferencesUsedAs3DPartArePresentedAs3DPart) {
  const RuleCase& c = GetParam();
  ZORIKbeObject_var object = host.KnowledgeObject(c.object);
  ZORIType_var presented = host.Type("NoDisplay");
  host.ClearCalls();

  EXPECT_EQ(ZORPLMUserTypeServices::GetObjectTypeToPresentInUI(object, presented), S_OK);
  EXPECT_EQ(NameOf(presented), c.presented);
  EXPECT_EQ(FirstArguments("GetObjectTypeToPresentInUI"), Strings{c.object});
  std::vector<ZORSimCall> usageCalls;
  if (c.usageRead) usageCalls.push_back({"GetValueAsString", {c.object, "V_usage"}});
  EXPECT_EQ(host.Calls("GetValueAsString"), usageCalls);
  Strings lookups{"PLMCoreReference"};
  if (std::string(c.presented) == "3DPart") lookups.push_back("3DPart");
  EXPECT_EQ(FirstArguments("RetrieveKnowledgeType"), lookups);
  EXPECT_EQ(host.CallCount("RetrieveSpecializationType"), 0);
}

INSTANTIATE_TEST_SUITE_P(Objects, PresentationRule,
                         ::testing::Values(RuleCase{"coreBolt", "3DPart", true},
                                           RuleCase{"coreOther", "MyPart", true},
                                           RuleCase{"coreBlank", "MyPart", true},
                                           RuleCase{"coreEmpty", "MyPart", true},
                                           RuleCase{"coreNoUsage", "MyPart", true},
                                           RuleCase{"notCore", "MyPart", false},
                                           RuleCase{"plainObj", "Plain", false},
                                           RuleCase{"noPresented", "NoDisplay", false}));

TEST_F(ServicesTest, PresentationIgnoresTheHostsResultCodes) {
  ZORIKbeObject_var object = host.KnowledgeObject("coreOther");
  ZORIType_var presented;
  host.WriteAndReturn("GetObjectTypeToPresentInUI", E_FAIL);
  host.WriteAndReturn("GetValueAsString", E_FAIL);
  EXPECT_EQ(ZORPLMUserTypeServices::GetObjectTypeToPresentInUI(object, presented), S_OK);
  EXPECT_EQ(NameOf(presented), "MyPart");

  // A usage that the host wrote along with a failure still counts.
  ZORIKbeObject_var bolt = host.KnowledgeObject("coreBolt");
  EXPECT_EQ(ZORPLMUserTypeServices::GetObjectTypeToPresentInUI(bolt, presented), S_OK);
  EXPECT_EQ(NameOf(presented), "3DPart");
}

TEST_F(ServicesTest, NullKnowledgeObjectIsRejectedWithoutAskingTheHost) {
  ZORIKbeObject_var object;
  ZORIType_var presented = host.Type("Plain");
  ZORIPLMComponent* const noComponent = nullptr;
  host.ClearCalls();
  EXPECT_EQ(ZORPLMUserTypeServices::GetObjectTypeToPresentInUI(object, presented), E_INVALIDARG);
  EXPECT_EQ(ZORPLMUserTypeServices::GetObjectTypeToPresentInUI(noComponent, presented), E_INVALIDARG);
  EXPECT_EQ(ZORPLMUserTypeServices::IsA(object, "PLMCoreReference"), 0);
  EXPECT_EQ(ZORPLMUserTypeServices::IsA(noComponent, "PLMCoreReference"), 0);
  EXPECT_EQ(host.Calls(), std::vector<ZORSimCall>{});
  EXPECT_EQ(NameOf(presented), "Plain");
}

// A scene whose knowledge typing lacks one of the types the rule names.
class SceneWithout : public zortest::HostTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void BuildScene(ZORSimHost& scene) override {
    const std::string missing = GetParam();
    if (missing != "PLMCoreReference") scene.AddKnowledgeType("PLMCoreReference");
    if (missing != "3DPart") scene.AddKnowledgeType("3DPart");
    scene.AddSpecializationType(missing);  // objects may still name it
    scene.AddSpecializationType("MyPart");
    scene.AddKnowledgeObject("bolt").Supports("PLMCoreReference").Attribute("V_usage", "3DPart").PresentedType("MyPart");
  }
};

TEST_P(SceneWithout, TheRuleNeedsBothKnowledgeTypes) {
  ZORIKbeObject_var object = host.KnowledgeObject("bolt");
  ZORIType_var presented;
  EXPECT_EQ(ZORPLMUserTypeServices::GetObjectTypeToPresentInUI(object, presented), S_OK);
  // Without "3DPart" the failed lookup leaves the host's choice in place.
  EXPECT_EQ(NameOf(presented), "MyPart");
  EXPECT_EQ(host.CallCount("GetValueAsString"), std::string(GetParam()) == "3DPart" ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(MissingType, SceneWithout, ::testing::Values("PLMCoreReference", "3DPart"));

// --- Knowledge object resolution -----------------------------------------------

enum class Form { Component, PLMID };

struct ResolutionCase {
  Form form;
  const char* name;
  bool found;                  // reaches coreBolt
  bool identificatorAsked;     // component form: GetIdentificator was called
  const char* navigationFrom;  // the identificator CreatePLMObj was given; "" when not called
};

void PrintTo(const ResolutionCase& c, std::ostream* out) {
  *out << (c.form == Form::Component ? "component " : "PLM id ") << '"' << c.name << '"';
}

class Resolution : public ServicesTest, public ::testing::WithParamInterface<ResolutionCase> {
 protected:
  HRESULT Present(ZORIType_var& presented) {
    const ResolutionCase& c = GetParam();
    if (c.form == Form::Component) {
      return ZORPLMUserTypeServices::GetObjectTypeToPresentInUI(host.Component(c.name), presented);
    }
    ZORPLMID id(c.name);
    return ZORPLMUserTypeServices::GetObjectTypeToPresentInUI(id, presented);
  }
  unsigned char IsA(const char* typeName) {
    const ResolutionCase& c = GetParam();
    if (c.form == Form::Component) return ZORPLMUserTypeServices::IsA(host.Component(c.name), typeName);
    ZORPLMID id(c.name);
    return ZORPLMUserTypeServices::IsA(id, typeName);
  }
  void ExpectResolutionCalls() {
    const ResolutionCase& c = GetParam();
    EXPECT_EQ(host.CallCount("GetIdentificator"), c.identificatorAsked ? 1 : 0);
    EXPECT_EQ(FirstArguments("GetAdpIdentificatorFromPLMID"), c.form == Form::PLMID ? Strings{c.name} : Strings{});
    EXPECT_EQ(FirstArguments("CreatePLMObj"), *c.navigationFrom != '\0' ? Strings{c.navigationFrom} : Strings{});
    host.ClearCalls();
  }
};

TEST_P(Resolution, PresentsTheTypeOfTheResolvedObjectOrLeavesTheHandle) {
  const ResolutionCase& c = GetParam();
  ZORIType_var presented = host.Type("NoDisplay");
  host.ClearCalls();
  EXPECT_EQ(Present(presented), S_OK);
  const Strings presentedFor = FirstArguments("GetObjectTypeToPresentInUI");
  ExpectResolutionCalls();
  EXPECT_EQ(NameOf(presented), c.found ? "3DPart" : "NoDisplay");
  EXPECT_EQ(presentedFor, c.found ? Strings{"coreBolt"} : Strings{});
}

TEST_P(Resolution, TestsTheTypeOfTheResolvedObject) {
  const ResolutionCase& c = GetParam();
  EXPECT_EQ(IsA("PLMCoreReference"), c.found ? 1 : 0);
  ExpectResolutionCalls();
  EXPECT_EQ(IsA("Plain"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, Resolution,
    ::testing::Values(ResolutionCase{Form::Component, "direct", true, false, ""},
                      ResolutionCase{Form::Component, "navigated", true, true, "idNav"},
                      ResolutionCase{Form::Component, "lonely", false, true, ""},
                      ResolutionCase{Form::Component, "noNav", false, true, "idNoNav"},
                      ResolutionCase{Form::Component, "opaque", false, true, "idOpaque"},
                      ResolutionCase{Form::PLMID, "P-nav", true, false, "idNav"},
                      ResolutionCase{Form::PLMID, "P-none", false, false, ""},
                      ResolutionCase{Form::PLMID, "P-unknown", false, false, ""},
                      ResolutionCase{Form::PLMID, "", false, false, ""},
                      ResolutionCase{Form::PLMID, "P-noNav", false, false, "idNoNav"},
                      ResolutionCase{Form::PLMID, "P-opaque", false, false, "idOpaque"}));

// The host's codes on the way are not looked at: what it wrote is used, and
// every reference it handed out is still given back.
class CodesNotLookedAt : public ServicesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CodesNotLookedAt, WrittenOutParametersAreUsedWhateverTheCode) {
  host.WriteAndReturn(GetParam(), E_FAIL);
  ZORPLMID id("P-nav");
  EXPECT_EQ(ZORPLMUserTypeServices::IsA(id, "PLMCoreReference"), 1);
  EXPECT_EQ(ZORPLMUserTypeServices::IsA(host.Component("navigated"), "PLMCoreReference"), 1);
}

INSTANTIATE_TEST_SUITE_P(Services, CodesNotLookedAt,
                         ::testing::Values("GetIdentificator", "GetAdpIdentificatorFromPLMID", "CreatePLMObj",
                                           "RetrieveKnowledgeType", "DoesObjectSupportsType"));

// --- Type tests ------------------------------------------------------------------

TEST_F(ServicesTest, IsATestsKnowledgeTypesOnly) {
  ZORIKbeObject_var bolt = host.KnowledgeObject("coreBolt");
  ZORIKbeObject_var notCore = host.KnowledgeObject("notCore");
  host.ClearCalls();
  EXPECT_EQ(ZORPLMUserTypeServices::IsA(bolt, "PLMCoreReference"), 1);
  EXPECT_EQ(ZORPLMUserTypeServices::IsA(bolt, "Plain"), 0);
  EXPECT_EQ(ZORPLMUserTypeServices::IsA(notCore, "Plain"), 1);
  EXPECT_EQ(host.CallCount("DoesObjectSupportsType"), 3);

  // The presented specialization type is no knowledge type, and an unknown
  // name gives no type: the host is not asked whether the object supports it.
  host.ClearCalls();
  EXPECT_EQ(ZORPLMUserTypeServices::IsA(bolt, "MyPart"), 0);
  EXPECT_EQ(ZORPLMUserTypeServices::IsA(bolt, "Unknown"), 0);
  EXPECT_EQ(host.CallCount("RetrieveSpecializationType"), 0);
  EXPECT_EQ(host.CallCount("DoesObjectSupportsType"), 0);
}

TEST_F(ServicesTest, IsAIsFalseWhenTheHostWritesNoAnswer) {
  ZORIKbeObject_var bolt = host.KnowledgeObject("coreBolt");
  host.Fail("DoesObjectSupportsType", E_FAIL);
  EXPECT_EQ(ZORPLMUserTypeServices::IsA(bolt, "PLMCoreReference"), 0);
  host.WriteNothing("DoesObjectSupportsType");
  EXPECT_EQ(ZORPLMUserTypeServices::IsA(bolt, "PLMCoreReference"), 0);
}

// --- Primary type -------------------------------------------------------------------

struct PrimaryCase {
  const char* object;  // "" for a null handle
  bool inject;         // the host answers 7 after writing
  HRESULT result;
  const char* primary;
};

void PrintTo(const PrimaryCase& c, std::ostream* out) { *out << '"' << c.object << (c.inject ? "\" code 7" : "\""); }

class PrimaryType : public ServicesTest, public ::testing::WithParamInterface<PrimaryCase> {};

TEST_P(PrimaryType, IsTheHostsAnswerWithItsCode) {
  const PrimaryCase& c = GetParam();
  ZORIKbeObject_var object = *c.object != '\0' ? host.KnowledgeObject(c.object) : ZORIKbeObject_var();
  ZORIType_var primary = host.Type("NoDisplay");
  if (c.inject) host.WriteAndReturn("GetPrimaryType", 7);
  host.ClearCalls();
  EXPECT_EQ(ZORPLMUserTypeServices::GetPrimaryType(object, primary), c.result);
  EXPECT_EQ(FirstArguments("GetPrimaryType"), Strings{*c.object != '\0' ? c.object : "null"});
  EXPECT_EQ(NameOf(primary), c.primary);
}

INSTANTIATE_TEST_SUITE_P(Objects, PrimaryType,
                         ::testing::Values(PrimaryCase{"coreBolt", false, S_OK, "PLMCoreReference"},
                                           PrimaryCase{"coreBolt", true, 7, "PLMCoreReference"},
                                           PrimaryCase{"bare", false, E_FAIL, "NoDisplay"},
                                           PrimaryCase{"", false, E_INVALIDARG, "NoDisplay"}));

}  // namespace
