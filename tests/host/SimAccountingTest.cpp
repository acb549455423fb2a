// The reference accounting and error journal catching the faults a library
// can make against the host: leaks, double releases, unsound out-parameters,
// objects of no scene; and the scene's own checks when it is built.
#include <gtest/gtest.h>

#include "SimScene.h"
#include "ZORHost.h"

namespace {

// Misuses an installed scene on purpose and checks what the host reports. Open or surplus
// references are listed by OutstandingReferences, while misuse goes into the Errors journal, which
// Mentions searches for a fragment of text. The last two tests build their own hosts to check
// which scenes Install refuses and what changes to a model still do after it.
bool Mentions(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& line : lines) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// Has no closing check on references or errors, unlike SceneTest, because several tests here leave
// errors in the journal deliberately.
class Accounting : public ::testing::Test {
 protected:
  void SetUp() override {
    zortest::BuildScene(host);
    ASSERT_TRUE(host.Install());
  }
  ZORSimHost host;
};

TEST_F(Accounting, AReferenceNotReleasedIsListedUntilItIs) {
  ZORIAdpPLMIdentificator* identificator = nullptr;
  ASSERT_EQ(host.Component("direct")->GetIdentificator(identificator), S_OK);
  {
    const ZORIType_var held = host.Type("MyPart");
    // The identificator was taken first but is listed second, so the list does not follow the
    // order of acquisition. The handle's reference goes at the end of the block, the raw one only
    // with the Release below.
    EXPECT_EQ(host.OutstandingReferences(),
              (std::vector<std::string>{"knowledge type \"MyPart\": 1 reference not released",
                                        "identificator \"idBolt\": 1 reference not released"}));
  }
  identificator->Release();
  EXPECT_TRUE(host.OutstandingReferences().empty());
  EXPECT_TRUE(host.Errors().empty());
}

TEST_F(Accounting, ADoubleReleaseIsAnErrorAndFreesNothing) {
  ZORIAdpType* type = nullptr;
  ASSERT_EQ(ZORPLMType::GetAdpTypeFromPLMTypeId(ZORPLMTypeId("B", "A", "M"), type), S_OK);
  type->Release();
  // The first Release balanced the lookup; this one takes the count one below zero, and the
  // surplus stays listed.
  type->Release();
  EXPECT_EQ(host.OutstandingReferences(),
            std::vector<std::string>{"PLM dictionary type \"B|A|M\": released 1 time more than referenced"});
  EXPECT_TRUE(Mentions(host.Errors(), "over-release: PLM dictionary type \"B|A|M\""));

  // The object is still alive and answers.
  ZORUnicodeString text;
  EXPECT_EQ(ZORAdpProtectedDictionaryServices::GetNLSValue(type, "", text), S_OK);
  EXPECT_EQ(text, "Translated");
}

TEST_F(Accounting, RawOutParametersNotPassedNullAreErrors) {
  ZORIAdpPLMIdentificator* identificator = nullptr;
  ASSERT_EQ(host.Component("direct")->GetIdentificator(identificator), S_OK);
  // The call gets a copy of the pointer, so the first reference can still be given back through
  // identificator if reused is overwritten.
  ZORIAdpPLMIdentificator* reused = identificator;  // a reference the call would overwrite
  host.Component("navigated")->GetIdentificator(reused);
  reused->Release();
  identificator->Release();
  EXPECT_TRUE(Mentions(host.Errors(), "GetIdentificator: the out-parameter was not passed null"));
}

TEST_F(Accounting, ObjectsOfNoSceneAreErrors) {
  ZORSimHost other;
  other.AddKnowledgeType("PLMCoreReference");
  other.AddKnowledgeObject("stranger");
  // The fixture's host is still installed at this point; the same scene installs once that one is
  // uninstalled.
  ASSERT_FALSE(other.Install());  // only one scene at a time
  EXPECT_TRUE(Mentions(other.Errors(), "another simulated host scene is installed"));

  host.Uninstall();
  ASSERT_TRUE(other.Install());
  // Fetched while its own scene is installed, then kept across the switch, so that the services of
  // the other scene are handed an object they do not know.
  const ZORIKbeObject_var stranger = other.KnowledgeObject("stranger");
  other.Uninstall();
  ASSERT_TRUE(host.Install());

  ZORUnicodeString value;
  EXPECT_EQ(ZORKbeObjectAttrReadServices::GetValueAsString(stranger, "V_usage", value), E_INVALIDARG);
  // The record holds the word "foreign" where a known object's name would stand.
  EXPECT_EQ(host.Calls("GetValueAsString").at(0).arguments, (std::vector<std::string>{"foreign", "V_usage"}));
  EXPECT_TRUE(Mentions(host.Errors(), "GetValueAsString: given an object that is no knowledge object of this scene"));
}

TEST(SimHost, InstallRefusesUnsoundScenes) {
  ZORSimHost host;
  host.AddKnowledgeType("A");
  host.AddKnowledgeType("A");
  host.AddKnowledgeObject("o").Supports("Missing").PresentedType("A");
  host.AddComponent("c").KnowledgeObject("nobody");
  host.AddIdentificator("i").NavigationObject("nowhere");
  host.AddPLMID("P").Identificator("none");
  // All five faults are reported together, not just the first. The presented type "A" adds none:
  // it is defined twice, but it is known.
  EXPECT_EQ(host.Check(), (std::vector<std::string>{
                              "knowledge type \"A\" is defined twice",
                              "knowledge object \"o\": unknown supported type \"Missing\"",
                              "component \"c\": unknown knowledge object \"nobody\"",
                              "identificator \"i\": unknown navigation object (component) \"nowhere\"",
                              "PLM identifier \"P\": unknown identificator \"none\"",
                          }));
  EXPECT_FALSE(host.Install());
  EXPECT_FALSE(host.IsInstalled());
  // The journal holds five entries in total, although both Check and Install have examined the
  // scene.
  EXPECT_EQ(host.Errors().size(), 5U);
  // The component was added, but lookups give null while the scene is not installed.
  EXPECT_EQ(host.Component("c"), nullptr);
}

TEST(SimHost, TheModelIsReadOnlyOnceInstalled) {
  ZORSimHost host;
  ZORSimKnowledgeType& type = host.AddKnowledgeType("A").Display("Before");
  ASSERT_TRUE(host.Install());
  // The reference to the definition stays usable after Install, but the setter changes nothing and
  // leaves an entry in the journal.
  type.Display("After");
  host.AddKnowledgeType("Late");
  EXPECT_EQ(host.Type("A")->DisplayName(), "Before");
  ZORIType_var late;
  EXPECT_EQ(ZORKbeTypeProtectedServices::RetrieveKnowledgeType("Late", late), E_FAIL);
  EXPECT_TRUE(Mentions(host.Errors(), "changed after Install (ignored): display name of knowledge type \"A\""));
  EXPECT_TRUE(Mentions(host.Errors(), "changed after Install (ignored): added knowledge type \"Late\""));
}

}  // namespace
