// User type and late type catalogues read from real installation trees.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZORPLMModuleState.h"
#include "ZORPLMUserTypeDictionary.h"
#include "ZORTestEnv.h"
#include "ZORTestTree.h"

namespace {

using zortest::ScopedEnv;
using zortest::TempTree;

using Pairs = std::vector<std::pair<std::string, std::string>>;

// A temporary installation with roots under one folder, the environment
// pointing at them, and a fresh module dictionary. The process-wide search
// path cache is emptied first, as in a freshly loaded library.
class Installation : public ::testing::Test {
 protected:
  Installation() { ZORPLMModuleState::SearchPathCache().RemoveAll(); }
  ~Installation() override { ZORPLMModuleState::SearchPathCache().RemoveAll(); }

  void UseRoots(const std::vector<std::string>& roots, std::optional<std::string> overrideRoot = std::nullopt) {
    std::string joined;
    for (const auto& root : roots) joined += (joined.empty() ? "" : ";") + tree.Native(root);
    install = std::make_unique<ScopedEnv>("ZORInstallPath", roots.empty() ? std::nullopt
                                                                          : std::optional<std::string>(joined));
    override_ = std::make_unique<ScopedEnv>(
        "ADL_ODT_IN", overrideRoot ? std::optional<std::string>(tree.Native(*overrideRoot)) : std::nullopt);
  }
  void Catalog(const std::string& root, const std::string& file, const std::string& content) {
    tree.Write(root + "/resources/plmusertype/" + file, content);
  }

  // Names and values of userType, or nullopt when both pointers stayed null.
  std::optional<Pairs> Attributes(const char* userType) {
    ZORListValZORString* names = nullptr;
    ZORListValZORString* values = nullptr;
    EXPECT_EQ(dictionary.LookupKbeInstance(userType, names, values), S_OK);
    EXPECT_EQ(names == nullptr, values == nullptr);
    if (names == nullptr) return std::nullopt;
    std::unique_ptr<ZORListValZORString> ownNames(names), ownValues(values);
    EXPECT_EQ(names->Size(), values->Size());
    Pairs pairs;
    for (int i = 1; i <= names->Size(); ++i) pairs.emplace_back((*names)[i].c_str(), (*values)[i].c_str());
    return pairs;
  }

  std::optional<std::string> LateType(const char* lateType) {
    ZORString userType("untouched");
    const HRESULT hr = dictionary.LookupLateType(lateType, userType);
    if (FAILED(hr)) {
      EXPECT_EQ(hr, E_FAIL);
      EXPECT_EQ(userType, "untouched");
      return std::nullopt;
    }
    return std::string(userType.c_str());
  }

  TempTree tree;
  std::unique_ptr<ScopedEnv> install, override_;
  ZORPLMUserTypeDictionary dictionary;
};

TEST_F(Installation, OneRootGivesEveryDeclaredUserType) {
  Catalog("base", "PLMUserType.rsc",
          "// mechanical parts\n"
          "Part__Mech.Material.Steel.Finish.Painted.Type.X = \"SteelPart\";\n"
          "Part__Mech.Material.Alu.T.X = \"AluPart\";\n"
          "Doc__Office.T.X = \"OfficeDoc\";\n");
  UseRoots({"base"});
  EXPECT_EQ(Attributes("SteelPart"), (Pairs{{"Material", "Steel"}, {"Finish", "Painted"}}));
  EXPECT_EQ(Attributes("AluPart"), (Pairs{{"Material", "Alu"}}));
  EXPECT_EQ(Attributes("OfficeDoc"), Pairs{});  // found, no items: two empty lists
  EXPECT_EQ(Attributes("Unknown"), std::nullopt);
  EXPECT_EQ(dictionary.LoadedCatalogs.Size(), 1);
  EXPECT_EQ(dictionary.LoadedCatalogs[1], "PLMUserType");
  EXPECT_EQ(dictionary.Group, "Default");
}

TEST_F(Installation, EarlierRootsWinAndTheOverrideRootComesFirst) {
  Catalog("base", "PLMUserType.rsc", "P__S.k.base.T.X = \"FromBase\";\nQ__S.k.base.T.X = \"OnlyBase\";\n");
  Catalog("custom", "PLMUserType.rsc", "P__S.k.custom.T.X = \"FromCustom\";\n");
  Catalog("hotfix", "PLMUserType.rsc", "P__S.k.base.T.X = \"FromHotfix\";\n");
  UseRoots({"custom", "base"}, "hotfix");
  EXPECT_EQ(Attributes("FromHotfix"), (Pairs{{"k", "base"}}));
  EXPECT_EQ(Attributes("FromBase"), std::nullopt);  // its key is overridden
  EXPECT_EQ(Attributes("FromCustom"), (Pairs{{"k", "custom"}}));
  EXPECT_EQ(Attributes("OnlyBase"), (Pairs{{"k", "base"}}));
}

TEST_F(Installation, MalformedEntryDoesNotCostItsNeighbours) {
  Catalog("base", "PLMUserType.rsc",
          "A__S.k.1.T.X = \"Before\";\n"
          "B__S.k.2.T.X = \"no closing quote;\n"
          "C__S.k.3.T.X = \"After\";\n");
  UseRoots({"base"});
  EXPECT_EQ(Attributes("Before"), (Pairs{{"k", "1"}}));
  EXPECT_EQ(Attributes("After"), (Pairs{{"k", "3"}}));
}

TEST_F(Installation, CatalogueIsLookedForOnceEvenWhenItWasNotThere) {
  UseRoots({});  // empty search path
  EXPECT_EQ(Attributes("Late"), std::nullopt);
  EXPECT_EQ(dictionary.LoadedCatalogs.Size(), 1);

  Catalog("base", "PLMUserType.rsc", "A__S.k.1.T.X = \"Late\";\n");
  UseRoots({"base"});
  EXPECT_EQ(Attributes("Late"), std::nullopt);  // not looked for again
  EXPECT_EQ(dictionary.LoadedCatalogs.Size(), 1);
}

TEST_F(Installation, MissingCatalogueIsRecordedAsAttempted) {
  tree.MakeFolder("base/resources/plmusertype");
  UseRoots({"base"});
  EXPECT_EQ(dictionary.LoadUserTypeCatalog(ZORUnicodeString(), ZORUnicodeString()), S_OK);
  EXPECT_EQ(dictionary.EntryIndex.Size(), 0);
  EXPECT_EQ(dictionary.LoadedCatalogs.Size(), 1);
}

TEST_F(Installation, GroupAndSuffixNameTheirOwnCatalogues) {
  Catalog("base", "Custom/PLMUserType.rsc", "N__S.k.grouped.T.X = \"Grouped\";\n");
  Catalog("base", "PLMUserTypeExtra.rsc", "N__S.k.suffixed.T.X = \"Suffixed\";\n");
  UseRoots({"base"});

  EXPECT_EQ(dictionary.LoadUserTypeCatalog("Custom", ZORUnicodeString()), S_OK);
  EXPECT_EQ(dictionary.Group, "Custom");
  EXPECT_EQ(dictionary.LoadedCatalogs[1], "Custom\\PLMUserType");
  ZORPLMUserTypeEntryList* list = nullptr;
  dictionary.LocateEntryList("Custom_N.S", list);
  ASSERT_NE(list, nullptr);

  EXPECT_EQ(dictionary.LoadUserTypeCatalog(ZORUnicodeString(), "Extra"), S_OK);
  EXPECT_EQ(dictionary.Group, "Default");
  EXPECT_EQ(dictionary.LoadedCatalogs[2], "PLMUserTypeExtra");
  dictionary.LocateEntryList("Default_N.S", list);
  ASSERT_NE(list, nullptr);

  // A second request for a recorded catalogue changes nothing, Group included.
  EXPECT_EQ(dictionary.LoadUserTypeCatalog("Custom", ZORUnicodeString()), S_OK);
  EXPECT_EQ(dictionary.Group, "Default");
  EXPECT_EQ(dictionary.LoadedCatalogs.Size(), 2);
}

TEST_F(Installation, LateTypesMapToUserTypes) {
  Catalog("base", "PLMLateTypeToUserType.rsc", "OldPart = \"SteelPart\";\nOldDoc = \"OfficeDoc\";\n");
  Catalog("custom", "PLMLateTypeToUserType.rsc", "OldDoc = \"CustomDoc\";\n");
  UseRoots({"custom", "base"});
  EXPECT_EQ(LateType("OldPart"), "SteelPart");
  EXPECT_EQ(LateType("OldDoc"), "CustomDoc");
  EXPECT_EQ(LateType("Missing"), std::nullopt);
  EXPECT_EQ(dictionary.LateTypeCatalogLoaded, 1);
}

TEST_F(Installation, LateTypeCatalogueIsRetriedUntilItAppearsThenKept) {
  UseRoots({"base"});
  EXPECT_EQ(LateType("OldPart"), std::nullopt);
  EXPECT_EQ(LateType("OldPart"), std::nullopt);
  EXPECT_EQ(dictionary.LateTypeCatalogLoaded, 0);

  Catalog("base", "PLMLateTypeToUserType.rsc", "OldPart = \"SteelPart\";\n");
  EXPECT_EQ(LateType("OldPart"), "SteelPart");

  Catalog("base", "PLMLateTypeToUserType.rsc", "OldPart = \"Changed\";\n");
  std::filesystem::remove(tree.Path("base/resources/plmusertype/PLMLateTypeToUserType.rsc"));
  EXPECT_EQ(LateType("OldPart"), "SteelPart");  // kept, never read again
}

TEST_F(Installation, LateTypeFoldersIgnoreTheUserTypeGroup) {
  Catalog("base", "PLMLateTypeToUserType.rsc", "OldPart = \"SteelPart\";\n");
  Catalog("base", "G/PLMLateTypeToUserType.rsc", "OldPart = \"Grouped\";\n");
  UseRoots({"base"});
  dictionary.LoadUserTypeCatalog("G", ZORUnicodeString());
  EXPECT_EQ(LateType("OldPart"), "SteelPart");
}

// A record filed by hand, with empty names and values beside ordinary items.
TEST_F(Installation, KnowledgeInstanceSplitsEachItemAtItsFirstDot) {
  UseRoots({});
  ZORPLMUserTypeEntry* record =
      ZORPLMUserTypeEntry::Create(dictionary.EntryStore, {"", "Hand", "Made", "a.b..name.value..m.n", "Hand"});
  ASSERT_NE(record, nullptr);
  auto* list = new ZORPLMUserTypeEntryList(0);
  list->Append(record);
  dictionary.InsertEntryList("Default_Hand.Made", list);

  EXPECT_EQ(Attributes("Hand"),
            (Pairs{{"a", "b"}, {"", "name"}, {"value", ""}, {"m", "n"}}));
}

TEST_F(Installation, KnowledgeInstanceLeavesPointersAloneWhenNothingIsFoundAndHandsOutNewListsOtherwise) {
  Catalog("base", "PLMUserType.rsc", "A__S.k.1.T.X = \"Known\";\n");
  UseRoots({"base"});

  ZORListValZORString callerNames, callerValues;
  ZORListValZORString* names = &callerNames;
  ZORListValZORString* values = &callerValues;
  EXPECT_EQ(dictionary.LookupKbeInstance("Unknown", names, values), S_OK);
  EXPECT_EQ(names, &callerNames);
  EXPECT_EQ(values, &callerValues);

  ASSERT_EQ(dictionary.LookupKbeInstance("Known", names, values), S_OK);
  std::unique_ptr<ZORListValZORString> firstNames(names), firstValues(values);
  ASSERT_EQ(dictionary.LookupKbeInstance("Known", names, values), S_OK);
  std::unique_ptr<ZORListValZORString> secondNames(names), secondValues(values);
  EXPECT_NE(firstNames.get(), secondNames.get());
  EXPECT_NE(firstValues.get(), secondValues.get());
  EXPECT_NE(firstNames.get(), firstValues.get());
  EXPECT_EQ(*firstNames, *secondNames);
  EXPECT_EQ(*firstValues, *secondValues);
}

}  // namespace
