// Entry registration and the entry index: what becomes of the entries that a
// catalogue load hands over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZORPLMUserTypeDictionary.h"

namespace {

std::vector<std::string> IndexKeys(const ZORPLMUserTypeDictionary& d) {
  std::vector<std::string> keys;
  for (int i = 1; i <= d.EntryIndex.Size(); ++i) keys.push_back(d.EntryIndex.KeyAt(i).c_str());
  return keys;
}

std::vector<std::string> UserTypes(const ZORPLMUserTypeDictionary& d, const char* indexKey) {
  ZORPLMUserTypeEntryList* list = nullptr;
  d.LocateEntryList(indexKey, list);
  std::vector<std::string> texts;
  if (list == nullptr) return texts;
  for (int i = 1; i <= list->Size(); ++i) {
    ZORString text;
    list->EntryAt(i)->GetUserType().Get(text);
    texts.push_back(text.c_str());
  }
  return texts;
}

class Registration : public ::testing::Test {
 protected:
  Registration() { dictionary.Group = "Default"; }
  ZORPLMUserTypeDictionary dictionary;
};

TEST_F(Registration, FilesEachEntryUnderItsIndexKeyInRegistrationOrder) {
  dictionary.ProcessEntry("Part__Std.Mat.Steel.T.X", "SteelPart");
  dictionary.ProcessEntry("Part__Std.Mat.Alu.T.X", "AluPart");
  dictionary.ProcessEntry("Part__Std.Mat.Alu.T.X", "AluPart");  // repeated: a record of its own
  dictionary.ProcessEntry("Doc__Pdf.Kind.Manual.T.X", "PdfDoc");
  dictionary.ProcessEntry("Part__Std.AdditionnalPropagation.T.X", "PropagatedPart");
  dictionary.ProcessEntry("NoDotAtAll", "Loose");
  dictionary.ProcessEntry("A__B__C__D.x.y.T.X", "");

  EXPECT_EQ(IndexKeys(dictionary), (std::vector<std::string>{"Default_Part.Std", "Default_Doc.Pdf",
                                                             "AdditionnalPropagationDefault_Part.Std",
                                                             "Default_."}));
  EXPECT_EQ(UserTypes(dictionary, "Default_Part.Std"),
            (std::vector<std::string>{"SteelPart", "AluPart", "AluPart"}));
  EXPECT_EQ(UserTypes(dictionary, "AdditionnalPropagationDefault_Part.Std"),
            std::vector<std::string>{"PropagatedPart"});
  // Malformed keys gather under the group's key with empty name and suffix;
  // an empty text is a valid record.
  EXPECT_EQ(UserTypes(dictionary, "Default_."), (std::vector<std::string>{"Loose", ""}));
}

TEST_F(Registration, MarkerCountsAnywhereInTheKey) {
  for (const char* key : {"AdditionnalPropagation__S.a.1.T.X", "N__S.AdditionnalPropagationX.1.T.X",
                          "N__SAdditionnalPropagation", "xAdditionnalPropagationy"}) {
    ZORPLMUserTypeDictionary d;
    d.Group = "Default";
    d.ProcessEntry(key, "U");
    ASSERT_EQ(d.EntryIndex.Size(), 1) << key;
    EXPECT_EQ(d.EntryIndex.KeyAt(1).FindPosition("AdditionnalPropagationDefault_"), 0) << key;
  }
}

TEST_F(Registration, GroupsKeepTheirRecordsApart) {
  dictionary.ProcessEntry("N__S.a.1.T.X", "InDefault");
  dictionary.Group = "Custom";
  dictionary.ProcessEntry("N__S.a.1.T.X", "InCustom");
  EXPECT_EQ(IndexKeys(dictionary), (std::vector<std::string>{"Default_N.S", "Custom_N.S"}));
}

TEST_F(Registration, RecordHoldsEveryPartOfTheKeyAndTheTextVerbatim) {
  dictionary.ProcessEntry("Q__N__S.a.1.b.2.T.X", "  Spaced Text ");
  ZORPLMUserTypeEntryList* list = nullptr;
  dictionary.LocateEntryList("Default_N.S", list);
  ASSERT_NE(list, nullptr);
  const ZORPLMUserTypeEntry* record = list->EntryAt(1);
  EXPECT_EQ(record->QualifierText(), "Q");
  EXPECT_EQ(record->GetName(), "N");
  EXPECT_EQ(record->GetSuffix(), "S");
  ZORListValZORString expected;
  expected.Append("a.1");
  expected.Append("b.2");
  EXPECT_EQ(record->GetAttributes(), expected);
  EXPECT_TRUE(record->HasUserType("  Spaced Text "));
}

TEST_F(Registration, FindEntryByUserTypeTakesTheFirstInIndexOrderAndSkipsNullSlots) {
  ZORPLMUserTypeEntry* found = reinterpret_cast<ZORPLMUserTypeEntry*>(&dictionary);  // must be overwritten
  dictionary.FindEntryByUserType("Anything", found);
  EXPECT_EQ(found, nullptr);

  // A list whose first slot is null (a record that could not be allocated),
  // filed first; the dictionary owns it and must skip the slot when freeing.
  auto* withNull = new ZORPLMUserTypeEntryList(0);
  withNull->Append(nullptr);
  dictionary.InsertEntryList("Default_Null.Slot", withNull);
  dictionary.ProcessEntry("A__One.k.first.T.X", "Shared");
  dictionary.ProcessEntry("A__One.k.second.T.X", "Shared");
  dictionary.ProcessEntry("B__Two.k.third.T.X", "Shared");
  dictionary.ProcessEntry("Null__Slot.k.late.T.X", "Shared");  // appended after the null slot

  dictionary.FindEntryByUserType("Shared", found);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetAttributes()[1], "k.late");
  dictionary.FindEntryByUserType("Missing", found);
  EXPECT_EQ(found, nullptr);
}

TEST_F(Registration, LocateEntryListForAKeyNeverInsertedGivesNull) {
  ZORPLMUserTypeEntryList* list = reinterpret_cast<ZORPLMUserTypeEntryList*>(&dictionary);
  dictionary.LocateEntryList("Default_None.None", list);
  EXPECT_EQ(list, nullptr);
}

TEST(ZORPLMUserTypeEntry, StartsEmptyAndHandsOutCopies) {
  ZORPLMUserTypeEntry record;
  EXPECT_EQ(record.GetName(), "");
  EXPECT_EQ(record.GetSuffix(), "");
  EXPECT_EQ(record.GetAttributes().Size(), 0);
  EXPECT_TRUE(record.HasUserType(""));

  ZORListValZORString items;
  items.Append("a.1");
  record.SetAttributes(items);
  ZORListValZORString copy = record.GetAttributes();
  copy.Append("b.2");
  EXPECT_EQ(record.GetAttributes().Size(), 1);

  ZORListValZORString replacement;
  replacement.Append("c.3");
  record.SetAttributes(replacement);
  EXPECT_EQ(record.GetAttributes(), replacement);
}

}  // namespace
