// Failure injection and call records doing what they claim.
#include <gtest/gtest.h>

#include "SimScene.h"
#include "ZORHost.h"

namespace {

using zortest::SceneTest;

// Sets faults on named services of a scene, calls those services, and checks both the code
// returned and whether the out-parameter was written. Fail returns a code without writing,
// WriteNothing succeeds without writing, and WriteAndReturn writes and returns the chosen code.
// NameOf turns a handle into text, so that a null one can be compared too. The SceneTest cases
// also end with the fixture's check that the journal is empty and the references balance, so an
// injected fault may disturb neither.
std::string NameOf(const ZORIType_var& type) { return type.IsNull() ? "null" : type->TypeName().ConvertToChar().Bytes(); }

TEST_F(SceneTest, FailReturnsTheCodeAndWritesNothing) {
  // The top bit marks an HRESULT as a failure; a value other than E_FAIL shows that the very code
  // given comes back.
  const HRESULT code = static_cast<HRESULT>(0x80041234U);
  host.Fail("RetrieveKnowledgeType", code);
  // Filled with a different type first: if the failing call wrote or cleared the handle, the name
  // below would change.
  ZORIType_var type = host.Type("3DPart");
  EXPECT_EQ(ZORKbeTypeProtectedServices::RetrieveKnowledgeType("PLMCoreReference", type), code);
  EXPECT_EQ(NameOf(type), "3DPart");

  host.Fail("GetIdentificator", E_FAIL);
  ZORIAdpPLMIdentificator* identificator = nullptr;
  EXPECT_EQ(host.Component("direct")->GetIdentificator(identificator), E_FAIL);
  EXPECT_EQ(identificator, nullptr);

  host.Fail("GetTypeDictionary", E_FAIL);
  // This service returns a handle and no code, so its failure can only show as null.
  EXPECT_TRUE(ZORGlobalFunctions::GetTypeDictionary().IsNull());
}

TEST_F(SceneTest, WriteNothingSucceedsWithoutWriting) {
  host.WriteNothing("DoesObjectSupportsType");
  // Neither 0 nor 1, so any answer written by the call would be noticed.
  unsigned char supported = 7;
  EXPECT_EQ(ZORKbeObjectTypeAccessProtectedServices::DoesObjectSupportsType(
                host.KnowledgeObject("bolt"), host.Type("PLMCoreReference"), supported),
            S_OK);
  EXPECT_EQ(supported, 7);

  host.WriteNothing("GetAdpTypeFromPLMTypeId");
  ZORIAdpType* type = nullptr;
  EXPECT_EQ(ZORPLMType::GetAdpTypeFromPLMTypeId(ZORPLMTypeId("B", "A", "M"), type), S_OK);
  // Success with a null pointer: a caller that tests only the code would go on to use null.
  EXPECT_EQ(type, nullptr);
}

TEST_F(SceneTest, WriteAndReturnWritesAndGivesTheCode) {
  host.WriteAndReturn("RetrieveKnowledgeType", E_FAIL);
  ZORIType_var type;
  EXPECT_EQ(ZORKbeTypeProtectedServices::RetrieveKnowledgeType("PLMCoreReference", type), E_FAIL);
  EXPECT_EQ(NameOf(type), "PLMCoreReference");

  // S_FALSE is a success code that differs from S_OK, so it tells callers that test for success
  // from those that compare with S_OK.
  host.WriteAndReturn("GetNLSValue", S_FALSE);
  ZORIAdpType* adpType = nullptr;
  ASSERT_EQ(ZORPLMType::GetAdpTypeFromPLMTypeId(ZORPLMTypeId("B", "A", "M"), adpType), S_OK);
  ZORUnicodeString text;
  EXPECT_EQ(ZORAdpProtectedDictionaryServices::GetNLSValue(adpType, "", text), S_FALSE);
  EXPECT_EQ(text, "Translated");
  adpType->Release();
}

TEST_F(SceneTest, InjectionsCanAimAtOneFirstArgumentAndTheLatestWins) {
  host.Fail("RetrieveKnowledgeType", E_FAIL, "3DPart");
  ZORIType_var type;
  EXPECT_EQ(ZORKbeTypeProtectedServices::RetrieveKnowledgeType("PLMCoreReference", type), S_OK);
  EXPECT_EQ(ZORKbeTypeProtectedServices::RetrieveKnowledgeType("3DPart", type), E_FAIL);
  // The failed lookup of "3DPart" left the handle as the call before it had filled it.
  EXPECT_EQ(NameOf(type), "PLMCoreReference");

  // The earlier Fail for "3DPart" is still set, yet the next call gives S_OK: the later injection
  // wins even over a more closely aimed one.
  host.WriteNothing("RetrieveKnowledgeType");  // later and wider: now every call
  EXPECT_EQ(ZORKbeTypeProtectedServices::RetrieveKnowledgeType("3DPart", type), S_OK);
  EXPECT_EQ(NameOf(type), "PLMCoreReference");

  host.ClearInjections();
  EXPECT_EQ(ZORKbeTypeProtectedServices::RetrieveKnowledgeType("3DPart", type), S_OK);
  EXPECT_EQ(NameOf(type), "3DPart");
}

TEST_F(SceneTest, CallsAreRecordedInOrderWithTheirArgumentTexts) {
  // Drops whatever was recorded before, so that the whole list can be compared below.
  host.ClearCalls();
  ZORIType_var type;
  ZORKbeTypeProtectedServices::RetrieveKnowledgeType("PLMCoreReference", type);
  ZORUnicodeString icon;
  ZORKbeTypeProtectedServices::GetIconName(type, icon, 1);
  const ZORIKbeObject_var bolt(host.Component("direct"));
  unsigned char supported = 0;
  ZORKbeObjectTypeAccessProtectedServices::DoesObjectSupportsType(bolt, type, supported);
  type->DisplayName();
  ZORIAdpPLMIdentificator* identificator = nullptr;
  ZORPLMID::GetAdpIdentificatorFromPLMID(ZORPLMID("P-unknown"), identificator);

  // Arguments are kept as texts, the number 1 as "1", and out-parameters are left out. The last
  // call is recorded although its id is in no scene, and the query that made bolt leaves no entry.
  const std::vector<ZORSimCall> expected = {
      {"RetrieveKnowledgeType", {"PLMCoreReference"}},
      {"GetIconName", {"PLMCoreReference", "1"}},
      {"DoesObjectSupportsType", {"bolt", "PLMCoreReference"}},
      {"DisplayName", {"PLMCoreReference"}},
      {"GetAdpIdentificatorFromPLMID", {"P-unknown"}},
  };
  EXPECT_EQ(host.Calls(), expected);
  EXPECT_EQ(host.Calls().at(2).Text(), "DoesObjectSupportsType(bolt, PLMCoreReference)");
  EXPECT_EQ(host.CallCount("GetIconName"), 1);
  EXPECT_EQ(host.CallCount("RetrieveSpecializationType"), 0);
}

TEST(SimHost, InjectionsNamingNoInjectableServiceAreErrors) {
  ZORSimHost host;
  host.Fail("GetIconNam", E_FAIL);
  // TypeName is a real method but not an injectable one, so it is refused just like the misspelt
  // name above; neither needs an installed scene to be noticed.
  host.WriteNothing("TypeName");
  EXPECT_EQ(host.Errors().size(), 2U);
  EXPECT_TRUE(ZORSimHost::IsInjectable("GetNLSValue"));
  EXPECT_FALSE(ZORSimHost::IsInjectable("DisplayName"));
}

}  // namespace
