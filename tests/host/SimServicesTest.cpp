// The simulated host answering each host service from its model.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SimScene.h"
#include "ZORHost.h"

namespace {

using zortest::SceneTest;

std::string NameOf(const ZORIType_var& type) { return type.IsNull() ? "null" : type->TypeName().ConvertToChar().Bytes(); }

struct TypeLookupCase {
  const char* service;
  const char* name;
  bool found;
};

void PrintTo(const TypeLookupCase& c, std::ostream* out) { *out << c.service << "(" << c.name << ")"; }

HRESULT Lookup(const std::string& service, const char* name, ZORIType_var& type) {
  if (service == "RetrieveKnowledgeType") return ZORKbeTypeProtectedServices::RetrieveKnowledgeType(name, type);
  if (service == "RetrieveSpecializationType") {
    return ZORKbePLMNavSpecializationAccessPublicServices::RetrieveSpecializationType(name, type);
  }
  const ZORITypeDictionary_var dictionary = ZORGlobalFunctions::GetTypeDictionary();
  if (dictionary.IsNull()) return E_NOINTERFACE;
  return dictionary->FindTypeByName(ZORUnicodeString(name), type);
}

class TypeLookups : public SceneTest, public ::testing::WithParamInterface<TypeLookupCase> {};

TEST_P(TypeLookups, FindExactlyTheTypesEachServiceKnows) {
  const TypeLookupCase& c = GetParam();
  ZORIType_var type = host.Type("3DPart");  // what a failed lookup must leave in place
  const HRESULT hr = Lookup(c.service, c.name, type);
  if (c.found) {
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(NameOf(type), c.name);
  } else {
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(NameOf(type), "3DPart");
  }
  EXPECT_EQ(host.Calls(c.service), (std::vector<ZORSimCall>{{c.service, {c.name}}}));
}

INSTANTIATE_TEST_SUITE_P(
    Scene, TypeLookups,
    ::testing::Values(TypeLookupCase{"RetrieveKnowledgeType", "PLMCoreReference", true},
                      TypeLookupCase{"RetrieveKnowledgeType", "Hidden", true},
                      TypeLookupCase{"RetrieveKnowledgeType", "DictionaryOnly", false},
                      TypeLookupCase{"RetrieveKnowledgeType", "MyPart", false},
                      TypeLookupCase{"RetrieveKnowledgeType", "Unknown", false},
                      TypeLookupCase{"RetrieveSpecializationType", "MyPart", true},
                      TypeLookupCase{"RetrieveSpecializationType", "PLMCoreReference", false},
                      TypeLookupCase{"FindTypeByName", "PLMCoreReference", true},
                      TypeLookupCase{"FindTypeByName", "DictionaryOnly", true},
                      TypeLookupCase{"FindTypeByName", "Hidden", false},
                      TypeLookupCase{"FindTypeByName", "MyPart", false}));

TEST_F(SceneTest, NullTypeNamesAreRejected) {
  ZORIType_var type;
  EXPECT_EQ(ZORKbeTypeProtectedServices::RetrieveKnowledgeType(nullptr, type), E_INVALIDARG);
  EXPECT_EQ(ZORKbePLMNavSpecializationAccessPublicServices::RetrieveSpecializationType(nullptr, type), E_INVALIDARG);
  EXPECT_TRUE(type.IsNull());
  EXPECT_EQ(host.Calls("RetrieveKnowledgeType").at(0).arguments, std::vector<std::string>{"null"});
}

TEST_F(SceneTest, TypesGiveTheirNamesDisplayNamesAndIcons) {
  const ZORIType_var reference = host.Type("PLMCoreReference");
  EXPECT_EQ(reference->DisplayName(), "Reference");
  EXPECT_EQ(host.Type("Hidden")->DisplayName(), "");

  ZORUnicodeString icon("before");
  EXPECT_EQ(ZORKbeTypeProtectedServices::GetIconName(reference, icon, 1), S_OK);
  EXPECT_EQ(icon, "I_Ref");
  EXPECT_EQ(host.Calls("GetIconName").back().arguments, (std::vector<std::string>{"PLMCoreReference", "1"}));

  icon = "before";
  EXPECT_EQ(ZORKbeTypeProtectedServices::GetIconName(host.Type("3DPart"), icon, 1), E_FAIL);  // no icon
  EXPECT_EQ(ZORKbeTypeProtectedServices::GetIconName(ZORIType_var(), icon, 1), E_INVALIDARG);
  EXPECT_EQ(icon, "before");
}

TEST_F(SceneTest, KnowledgeObjectsAnswerFromTheirDefinition) {
  const ZORIKbeObject_var bolt = host.KnowledgeObject("bolt");
  const ZORIKbeObject_var bare = host.KnowledgeObject("bare");
  const ZORIKbeObject_var none;

  ZORIType_var type;
  EXPECT_EQ(ZORKbeObjectAttrReadUIServices::GetObjectTypeToPresentInUI(bolt, type), S_OK);
  EXPECT_EQ(NameOf(type), "MyPart");
  EXPECT_EQ(ZORKbeObjectTypeAccessProtectedServices::GetPrimaryType(bolt, type), S_OK);
  EXPECT_EQ(NameOf(type), "PLMCoreReference");
  EXPECT_EQ(ZORKbeObjectAttrReadUIServices::GetObjectTypeToPresentInUI(bare, type), E_FAIL);
  EXPECT_EQ(ZORKbeObjectTypeAccessProtectedServices::GetPrimaryType(bare, type), E_FAIL);
  EXPECT_EQ(ZORKbeObjectAttrReadUIServices::GetObjectTypeToPresentInUI(none, type), E_INVALIDARG);
  EXPECT_EQ(ZORKbeObjectTypeAccessProtectedServices::GetPrimaryType(none, type), E_INVALIDARG);
  EXPECT_EQ(NameOf(type), "PLMCoreReference");  // left as the failed calls found it

  ZORUnicodeString usage;
  EXPECT_EQ(ZORKbeObjectAttrReadServices::GetValueAsString(bolt, "V_usage", usage), S_OK);
  EXPECT_EQ(usage, "3DPart");
  EXPECT_EQ(ZORKbeObjectAttrReadServices::GetValueAsString(bare, "V_usage", usage), E_FAIL);
  EXPECT_EQ(usage, "3DPart");
  EXPECT_EQ(host.Calls("GetValueAsString").back().arguments, (std::vector<std::string>{"bare", "V_usage"}));

  unsigned char supported = 7;
  EXPECT_EQ(ZORKbeObjectTypeAccessProtectedServices::DoesObjectSupportsType(bolt, host.Type("PLMCoreReference"),
                                                                            supported),
            S_OK);
  EXPECT_EQ(supported, 1);
  // The presented and the primary types are not implied.
  EXPECT_EQ(ZORKbeObjectTypeAccessProtectedServices::DoesObjectSupportsType(bolt, host.Type("MyPart"), supported),
            S_OK);
  EXPECT_EQ(supported, 0);
  supported = 7;
  EXPECT_EQ(ZORKbeObjectTypeAccessProtectedServices::DoesObjectSupportsType(bolt, ZORIType_var(), supported),
            E_INVALIDARG);
  EXPECT_EQ(supported, 7);
  EXPECT_EQ(host.Calls("DoesObjectSupportsType").back().arguments, (std::vector<std::string>{"bolt", "null"}));
}

TEST_F(SceneTest, ComponentsOfferAKnowledgeObjectOrAnIdentificator) {
  const ZORIKbeObject_var fromDirect(host.Component("direct"));
  ASSERT_FALSE(fromDirect.IsNull());
  EXPECT_EQ(fromDirect.Get(), host.KnowledgeObject("bolt").Get());
  EXPECT_TRUE(ZORIKbeObject_var(host.Component("navigated")).IsNull());

  ZORIAdpPLMIdentificator* identificator = nullptr;
  EXPECT_EQ(host.Component("direct")->GetIdentificator(identificator), S_OK);
  ASSERT_NE(identificator, nullptr);
  EXPECT_EQ(identificator, host.Identificator("idBolt").Get());
  identificator->Release();

  identificator = nullptr;
  EXPECT_EQ(host.Component("lonely")->GetIdentificator(identificator), E_FAIL);
  EXPECT_EQ(identificator, nullptr);
  EXPECT_EQ(host.Calls("GetIdentificator").size(), 2U);
}

TEST_F(SceneTest, PLMIdentifiersLeadThroughIdentificatorsToNavigationObjects) {
  ZORIAdpPLMIdentificator* identificator = nullptr;
  ASSERT_EQ(ZORPLMID::GetAdpIdentificatorFromPLMID(ZORPLMID("P-1"), identificator), S_OK);
  ASSERT_EQ(identificator, host.Identificator("idNav").Get());

  ZORBaseUnknown* navigation = nullptr;
  ASSERT_EQ(ZORDPXNavPLMServices::CreatePLMObj(identificator, navigation), S_OK);
  EXPECT_EQ(ZORIKbeObject_var(navigation).Get(), host.KnowledgeObject("bolt").Get());
  EXPECT_EQ(host.Calls("CreatePLMObj").back().arguments, std::vector<std::string>{"idNav"});
  navigation->Release();
  identificator->Release();

  // An opaque navigation object offers no knowledge object.
  navigation = nullptr;
  ASSERT_EQ(ZORDPXNavPLMServices::CreatePLMObj(host.Identificator("idOpaque").Get(), navigation), S_OK);
  EXPECT_TRUE(ZORIKbeObject_var(navigation).IsNull());
  navigation->Release();

  navigation = nullptr;
  EXPECT_EQ(ZORDPXNavPLMServices::CreatePLMObj(host.Identificator("idNone").Get(), navigation), E_FAIL);
  EXPECT_EQ(ZORDPXNavPLMServices::CreatePLMObj(nullptr, navigation), E_INVALIDARG);
  EXPECT_EQ(navigation, nullptr);

  identificator = nullptr;
  EXPECT_EQ(ZORPLMID::GetAdpIdentificatorFromPLMID(ZORPLMID("P-0"), identificator), E_FAIL);
  EXPECT_EQ(ZORPLMID::GetAdpIdentificatorFromPLMID(ZORPLMID("P-unknown"), identificator), E_FAIL);
  EXPECT_EQ(identificator, nullptr);
}

TEST_F(SceneTest, ExposureIsTheIdentificatorsAnswer) {
  unsigned char exposed = 7;
  EXPECT_EQ(ZORKbePLMNavServices::IsExposed(host.Identificator("idBolt"), exposed), S_OK);
  EXPECT_EQ(exposed, 0);
  EXPECT_EQ(ZORKbePLMNavServices::IsExposed(host.Identificator("idNav"), exposed), S_OK);
  EXPECT_EQ(exposed, 1);
  exposed = 7;
  EXPECT_EQ(ZORKbePLMNavServices::IsExposed(ZORIAdpPLMIdentificator_var(), exposed), E_INVALIDARG);
  EXPECT_EQ(exposed, 7);
}

TEST_F(SceneTest, PLMDictionaryTypesAreFoundByTheirThreeTextsInOrder) {
  ZORIAdpType* type = nullptr;
  ASSERT_EQ(ZORPLMType::GetAdpTypeFromPLMTypeId(ZORPLMTypeId("B", "A", "M"), type), S_OK);
  ASSERT_NE(type, nullptr);
  ZORUnicodeString text;
  EXPECT_EQ(ZORAdpProtectedDictionaryServices::GetNLSValue(type, "", text), S_OK);
  EXPECT_EQ(text, "Translated");
  EXPECT_EQ(ZORAdpProtectedDictionaryServices::GetNLSValue(type, "short", text), S_OK);
  EXPECT_EQ(text, "T");
  EXPECT_EQ(ZORAdpProtectedDictionaryServices::GetNLSValue(type, "other", text), E_FAIL);
  EXPECT_EQ(text, "T");
  EXPECT_EQ(host.Calls("GetNLSValue").front().arguments, (std::vector<std::string>{"B|A|M", ""}));
  type->Release();

  type = nullptr;
  ASSERT_EQ(ZORPLMType::GetAdpTypeFromPLMTypeId(ZORPLMTypeId("B", "A", nullptr), type), S_OK);
  EXPECT_EQ(ZORAdpProtectedDictionaryServices::GetNLSValue(type, "", text), E_FAIL);
  type->Release();

  type = nullptr;
  EXPECT_EQ(ZORPLMType::GetAdpTypeFromPLMTypeId(ZORPLMTypeId("A", "B", "M"), type), E_FAIL);
  EXPECT_EQ(type, nullptr);
  EXPECT_EQ(host.Calls("GetAdpTypeFromPLMTypeId").back().arguments, (std::vector<std::string>{"A", "B", "M"}));
  EXPECT_EQ(ZORAdpProtectedDictionaryServices::GetNLSValue(nullptr, "", text), E_INVALIDARG);
}

TEST(SimHost, ASceneWithoutTypeDictionaryGivesNone) {
  ZORSimHost host;
  host.AddKnowledgeType("PLMCoreReference");
  host.WithoutTypeDictionary();
  ASSERT_TRUE(host.Install());
  EXPECT_TRUE(ZORGlobalFunctions::GetTypeDictionary().IsNull());
  ZORIType_var type;
  EXPECT_EQ(ZORKbeTypeProtectedServices::RetrieveKnowledgeType("PLMCoreReference", type), S_OK);
  EXPECT_EQ(host.CallCount("GetTypeDictionary"), 1);
}

TEST(SimHost, WithNoSceneInstalledEveryServiceFailsAndWritesNothing) {
  ZORIType_var type;
  ZORUnicodeString text("kept");
  ZORIAdpPLMIdentificator* identificator = nullptr;
  ZORIAdpType* adpType = nullptr;
  EXPECT_EQ(ZORKbeTypeProtectedServices::RetrieveKnowledgeType("PLMCoreReference", type), E_FAIL);
  EXPECT_EQ(ZORKbeObjectAttrReadServices::GetValueAsString(ZORIKbeObject_var(), "V_usage", text), E_FAIL);
  EXPECT_EQ(ZORPLMID::GetAdpIdentificatorFromPLMID(ZORPLMID("P-1"), identificator), E_FAIL);
  EXPECT_EQ(ZORPLMType::GetAdpTypeFromPLMTypeId(ZORPLMTypeId("B", "A", "M"), adpType), E_FAIL);
  EXPECT_TRUE(ZORGlobalFunctions::GetTypeDictionary().IsNull());
  EXPECT_TRUE(type.IsNull());
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(identificator, nullptr);
  EXPECT_EQ(adpType, nullptr);

  // A scene answers only while installed.
  ZORSimHost host;
  host.AddKnowledgeType("PLMCoreReference");
  ASSERT_TRUE(host.Install());
  host.Uninstall();
  EXPECT_EQ(ZORKbeTypeProtectedServices::RetrieveKnowledgeType("PLMCoreReference", type), E_FAIL);
  EXPECT_EQ(host.CallCount("RetrieveKnowledgeType"), 0);
}

}  // namespace
