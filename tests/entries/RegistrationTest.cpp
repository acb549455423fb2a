// Entry registration and the entry index: what becomes of the entries that a
// catalogue load hands over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ZORPLMEntryRegistrar.h"
#include "ZORPLMUserTypeDictionary.h"

namespace {

// Passes keys and texts straight to ProcessEntry, without catalogue files, and inspects what the
// dictionary keeps. A pair becomes a record in a list, and the index leads to that list by a key
// built from the group, the name and the suffix, so Group has to be set before an entry is
// registered. Lookups by user type are then compared with a scan over the whole index. The last
// tests create records in a store directly, with no dictionary involved.
std::vector<std::string> IndexKeys(const ZORPLMUserTypeDictionary& d) {
  std::vector<std::string> keys;
  for (int i = 1; i <= d.EntryIndex.Size(); ++i) keys.push_back(d.EntryIndex.KeyAt(i).c_str());
  return keys;
}

// Collects the user type texts of one list in list order, or nothing when the key has no list. The
// list must not hold a null slot, because each record is dereferenced.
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
  // ProcessEntry is called here without a catalogue load, so the group is set by hand. It supplies
  // the Default_ at the start of the index keys.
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
  // Three separators are more than qualifier, name and suffix can use, so this key counts as
  // malformed and is filed beside NoDotAtAll.
  dictionary.ProcessEntry("A__B__C__D.x.y.T.X", "");

  // Seven entries make four lists, and the index keys stand in order of first use. The marker goes
  // in front of the group, which keeps PropagatedPart out of the ordinary list for Part and Std.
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
  const std::string marker = "AdditionnalPropagation";
  const std::string pad(300, 'A');  // a long key of the letter the marker starts with
  struct Case {
    std::string key;
    bool marked;
  };
  std::vector<Case> cases = {
      {marker + "__S.a.1.T.X", true},
      {"N__S." + marker + "X.1.T.X", true},
      {"N__S" + marker, true},
      {"x" + marker + "y", true},
      {"AdditionnalAdditionnalPropagation", true},  // a false start right before it
      {"AdditionnalPropagatioAdditionnalPropagation", true},
      {"N__S." + pad + marker + pad + ".T.X", true},
      {"N__S." + pad + ".T.X." + marker, true},
      {marker.substr(0, marker.size() - 1), false},
      {marker.substr(1), false},
      {"AdditionnalPropagatio.n__S.a.1.T.X", false},
      {"additionnalPropagation__S.a.1.T.X", false},
      {"N__S." + pad + "AdditionnalPropagatio" + pad + ".T.X", false},
      {"N__S.a.1.T.X", false},
      {marker, true},
      {std::string(40, 'P') + marker + std::string(40, 'P'), true},  // many a "P" that is not the marker's
      {std::string(40, 'P') + "AdditionnalPropagatioP" + std::string(40, 'P'), false},
      {"AdditionnalPPropagation" + std::string(11, 'P'), false},
  };
  // The marker at every place of a long key, and one byte of it changed there.
  for (std::size_t at = 0; at <= 64; at += 7) {
    std::string key = "N__S." + std::string(at, 'A') + marker + std::string(64 - at, 'n') + ".T.X";
    cases.push_back({key, true});
    key[5 + at + at % marker.size()] ^= 0x20;
    cases.push_back({key, false});
  }
  // Random keys of the marker's own letters, some with the marker put in:
  // the index key is marked exactly when a plain find finds the marker.
  std::mt19937 random(17);
  const std::string letters = "AdditonalPrpg._";
  for (int n = 0; n < 2000; ++n) {
    std::string key(random() % 80, 'x');
    for (char& c : key) c = letters[random() % letters.size()];
    if (n % 3 == 0) key.insert(random() % (key.size() + 1), marker);
    if (n % 5 == 0 && !key.empty()) key.insert(random() % key.size(), marker.substr(0, random() % marker.size()));
    cases.push_back({key, key.find(marker) != std::string::npos});
  }
  for (const Case& c : cases) {
    ZORPLMUserTypeDictionary d;
    d.Group = "Default";
    d.ProcessEntry(ZORString(c.key), "U");
    ASSERT_EQ(d.EntryIndex.Size(), 1) << c.key;
    EXPECT_EQ(std::string(d.EntryIndex.KeyViewAt(1)).rfind(marker + "Default_", 0) == 0, c.marked) << c.key;
  }
}

TEST_F(Registration, GroupsKeepTheirRecordsApart) {
  dictionary.ProcessEntry("N__S.a.1.T.X", "InDefault");
  // A change of group affects later entries alone: the record already filed stays under
  // Default_N.S.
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
  // Q__N__S gives qualifier, name and suffix, a.1 and b.2 are the attribute pairs, and the closing
  // T.X is not kept among them.
  EXPECT_EQ(record->QualifierText(), "Q");
  EXPECT_EQ(record->GetName(), "N");
  EXPECT_EQ(record->GetSuffix(), "S");
  ZORListValZORString expected;
  expected.Append("a.1");
  expected.Append("b.2");
  EXPECT_EQ(record->GetAttributes(), expected);
  // The spaces at both ends belong to the text and are compared with it.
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
  // Null__Slot leads to the index key Default_Null.Slot, so its record joined the prepared list as
  // the second slot. That list was filed first, so k.late is found before k.first although it was
  // registered last: the position in the index decides, not the time of registration.
  EXPECT_EQ(found->GetAttributes()[1], "k.late");
  dictionary.FindEntryByUserType("Missing", found);
  EXPECT_EQ(found, nullptr);
}

// The index by user type that later lookups use answers what the full scan in
// index order answers: catalogues where user types repeat within a list, across
// lists (several index keys, groups, the marker) and with null slots.
TEST(UserTypeIndex, AgreesWithTheFullScanInIndexOrder) {
  // The fixed start value gives the same sequence on each run, so a failure reported by round and
  // pass can be repeated.
  std::uint64_t state = 12345;
  // A linear congruential generator that relies on unsigned wraparound. The low bits of such a
  // generator repeat early, so the top 31 bits are used, and these also fit an int. The result
  // lies between 0 and bound - 1.
  auto below = [&state](std::uint64_t bound) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((state >> 33) % bound);
  };
  for (int round = 0; round < 40; ++round) {
    ZORPLMUserTypeDictionary d;
    d.Group = "Default";
    const int entries = 1 + below(300);
    for (int i = 0; i < entries; ++i) {
      if (below(50) == 0) d.Group = below(2) == 0 ? "Default" : "Other";
      // The counter i keeps the keys of a round distinct, while at most 21 combinations of name
      // and suffix exist for up to 300 entries, so lists grow long and user types recur within and
      // across them.
      const std::string key = "N" + std::to_string(below(7)) + "__S" + std::to_string(below(3)) + ".a." +
                              std::to_string(i) + (below(10) == 0 ? ".AdditionnalPropagation" : "") + ".T.X";
      d.ProcessEntry(ZORString(key.c_str()), ZORString(("U" + std::to_string(below(40))).c_str()));
      if (below(60) == 0) {
        auto* withNull = new ZORPLMUserTypeEntryList(0);
        withNull->Append(nullptr);
        d.InsertEntryList(ZORString(("Null" + std::to_string(i)).c_str()), withNull);
      }
    }
    for (int pass = 0; pass < 3; ++pass) {  // the first lookups scan, the later ones use the index
      // Registered texts run from U0 to U39, so U40 to U45 check that both ways agree on finding
      // nothing.
      for (int u = 0; u <= 45; ++u) {
        const std::string text = "U" + std::to_string(u);
        ZORPLMUserTypeEntry* found = nullptr;
        d.FindEntryByUserType(ZORString(text.c_str()), found);
        ASSERT_EQ(found, d.ScanEntriesByUserType(text)) << "round " << round << ", pass " << pass << ", " << text;
      }
    }
    // A registration after the index was built: it is rebuilt, still in agreement.
    d.ProcessEntry("N0__S0.a.late.T.X", "U41");
    for (int pass = 0; pass < 2; ++pass) {
      ZORPLMUserTypeEntry* found = nullptr;
      d.FindEntryByUserType("U41", found);
      ASSERT_EQ(found, d.ScanEntriesByUserType("U41"));
      ASSERT_NE(found, nullptr);
    }
  }
}

// Handed every definition by a reader, the registrar files the first of each
// catalogue key only. Keys that differ only in what a record does not keep
// (the discarded and the ignored segment, a "Type", the head's separators)
// give records alike, yet each is a key of its own.
TEST_F(Registration, ARegistrarHandedEveryDefinitionFilesTheFirstOfEachKeyOnly) {
  const std::vector<std::string> keys = {
      "Part__Std.Mat.Steel.T.X", "Part__Std.Mat.Steel.U.X",  "Part__Std.Mat.Steel.T.Y",
      "Part__Std.MatType.Steel.T.X", "Part__StdType.Mat.Steel.T.X", "Q__Part__Std.Mat.Steel.T.X",
      "__Part__Std.Mat.Steel.T.X", "Q__Part__Std.Mat.Steel", "Part__Std.Mat.Steel", "Part__Std.", "Part__Std",
      "NoDotAtAll", "A__B__C__D.x.y.T.X", "A___B.x.y.T.X", "", ".", "Part__Std.Mat.Steel.T.X.", "Type",
      "Part__Std.a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p.q.r.s.t.u.v.w.x.y.z.0.1.2.3.4.5.6.7.8.9.T.X"};
  ZORPLMEntryRegistrar registrar("Default", dictionary.EntryIndex, dictionary.EntryStore);
  std::vector<std::string> expected;
  for (int round = 0; round < 3; ++round) {  // every key again, twice
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const std::string text = "t" + std::to_string(round) + "." + std::to_string(i);
      registrar.Entry(keys[i].data(), keys[i].size(), text.data(), text.size());
      if (round == 0) expected.push_back(text);
    }
  }
  registrar.Commit();
  std::vector<std::string> filed;
  for (int i = 1; i <= dictionary.EntryIndex.Size(); ++i) {
    const auto* list = static_cast<const ZORPLMUserTypeEntryList*>(dictionary.EntryIndex.ValueAt(i));
    for (int j = 1; j <= list->Size(); ++j) filed.emplace_back(list->EntryAt(j)->UserTypeView());
  }
  std::sort(filed.begin(), filed.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(filed, expected);

  // Once it forgets the keys, a key given again is filed again; File files
  // whatever it is given.
  registrar.ForgetKeys();
  registrar.Entry(keys[0].data(), keys[0].size(), "again", 5);
  registrar.File(keys[0], "again by File");
  registrar.Commit();
  EXPECT_EQ(UserTypes(dictionary, "Default_Part.Std").back(), "again by File");
}

// Every index key with its records, field by field, in index order.
std::vector<std::string> IndexDump(const ZORHashDicoS& index) {
  std::vector<std::string> dump;
  for (int i = 1; i <= index.Size(); ++i) {
    const auto* list = static_cast<const ZORPLMUserTypeEntryList*>(index.ValueAt(i));
    for (int j = 1; j <= list->Size(); ++j) {
      const ZORPLMUserTypeEntry* r = list->EntryAt(j);
      dump.push_back(std::string(index.KeyViewAt(i)) + " | " + std::string(r->QualifierView()) + " | " +
                     std::string(r->NameView()) + " | " + std::string(r->SuffixView()) + " | " +
                     std::string(r->ItemsView()) + " | " + std::string(r->UserTypeView()));
    }
  }
  return dump;
}

// A reader tells the registrar of keys ahead (Upcoming) so that it can work
// them out early; whatever it is told, and in whatever order the entries then
// come, the index is the one that the entries alone give.
TEST_F(Registration, KeysToldAheadFileAsTheEntriesAlone) {
  const std::vector<std::string> keys = {
      "Part__Std.Mat.Steel.T.X", "Part__Std.MatType.Steel.T.X", "Q__Part__Std.Mat.Alu.T.X",
      "Part__Std.AdditionnalPropagation.T.X", "NoDotAtAll", "", "Part__Std.Mat.Steel.T.X",
      "Doc__Pdf.Kind.Manual.T.X", "A__B__C__D.x.y.T.X", "Type", "Part__StdType.Mat.Steel.T.X",
      "Part__Std.a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p.q.r.s.t.u.v.w.x.y.z.0.1.2.3.4.5.6.7.8.9.T.X",
      "Part__Std." + std::string(300, 'k') + ".v.T.X",  // longer than a key copied in place
      std::string(200, 'N') + "__Std.a.b.T.X"};          // an index key longer than one written in place
  std::vector<std::string> many;  // more keys than the registrar works out ahead
  for (int round = 0; round < 4; ++round) {
    for (const std::string& key : keys) many.push_back(round % 2 == 0 ? key : key + std::to_string(round));
  }
  const auto text = [](std::size_t i) { return "text" + std::to_string(i); };

  ZORPLMUserTypeDictionary plain;
  {
    ZORPLMEntryRegistrar registrar("Default", plain.EntryIndex, plain.EntryStore);
    for (std::size_t i = 0; i < many.size(); ++i) {
      registrar.Entry(many[i].data(), many[i].size(), text(i).data(), text(i).size());
    }
    registrar.Commit();
  }
  const std::vector<std::string> expected = IndexDump(plain.EntryIndex);

  // For each way of telling: which keys are told before entry i is handed on.
  struct Telling {
    const char* name;
    std::size_t ahead;   // keys told this many entries before their entry
    std::size_t skip;    // every skip-th key is not told (0: all are)
    bool swapPairs;      // the entries of each pair come in the other order
  };
  const Telling tellings[] = {
      {"eight ahead, as the reader tells", 8, 0, false},
      {"one ahead", 1, 0, false},
      {"more ahead than are worked out", 40, 0, false},
      {"some never told", 8, 3, false},
      {"told in one order, handed on in another", 8, 0, true},
  };
  for (const Telling& t : tellings) {
    SCOPED_TRACE(t.name);
    ZORPLMUserTypeDictionary told;
    ZORPLMEntryRegistrar registrar("Default", told.EntryIndex, told.EntryStore);
    std::vector<std::size_t> order(many.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (t.swapPairs) {
      for (std::size_t i = 0; i + 1 < order.size(); i += 2) std::swap(order[i], order[i + 1]);
    }
    std::size_t toldUpTo = 0;
    for (std::size_t n = 0; n < order.size(); ++n) {
      for (; toldUpTo < many.size() && toldUpTo <= n + t.ahead; ++toldUpTo) {
        if (t.skip == 0 || toldUpTo % t.skip != 0) registrar.Upcoming(many[toldUpTo].data(), many[toldUpTo].size());
      }
      const std::size_t i = order[n];
      registrar.Entry(many[i].data(), many[i].size(), text(i).data(), text(i).size());
    }
    registrar.Commit();
    std::vector<std::string> got = IndexDump(told.EntryIndex);
    if (t.swapPairs) {  // the same records, filed in another order
      std::vector<std::string> want = expected;
      std::sort(got.begin(), got.end());
      std::sort(want.begin(), want.end());
      EXPECT_EQ(got, want);
    } else {
      EXPECT_EQ(got, expected);
    }
  }
}

// How a key is remembered is worked out from where its parts lie in it; the
// answer is the one that comparing a record's fields with the key gives.
TEST(FiledKeys, TheLayoutOfAKeyIsTheOneItsRecordsFieldsGive) {
  const std::vector<std::string> keys = {
      "Part__Std.Mat.Steel.T.X", "Part__Std.MatType.Steel.T.X", "Part__Std.Mat.Steel.Type.X", "Q__Part__Std.Mat.Alu.T.X",
      "Q__Part__Std.Type.X", "Part__Std", "Part__Std.", "Part__Std.X", "__Std.a.b.T.X", "Part__.a.b.T.X", "Part___Std.a.b",
      "A__B__C__D.x.y.T.X", "Q___S.a.b.T.X", "NoDotAtAll", "", ".a.b.c", "Type", "Part__StdType.Mat.Steel.T.X",
      "Part_Std.a.b.T.X", "Part__Std.TypeMat.Steel.T.X", "Part__Std.Mat.Steel.T.X.Type",
      "Part__Std." + std::string(300, 'k') + ".v.T.X",
      "Part__Std.a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p.q.r.s.t.u.v.w.x.y.z.0.1.2.3.4.5.6.7.8.9.T.X"};
  ZORPLMEntryStore store;
  std::string scratch;
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    ZORPLMUserTypeKey::PartViews parts;
    ZORPLMUserTypeKey::ReadParts(key, scratch, parts);
    const ZORPLMFiledKeys::Layout layout = ZORPLMFiledKeys::LayoutOf(key, parts);
    const ZORPLMUserTypeEntry* record =
        ZORPLMUserTypeEntry::Create(store, {parts.Qualifier, parts.Name, parts.Suffix, parts.Items, "U"});
    ZORPLMFiledKeys::Form form = record->QualifierView().empty() ? ZORPLMFiledKeys::Form::Parts
                                                                 : ZORPLMFiledKeys::Form::QualifiedParts;
    const std::size_t prefix = ZORPLMFiledKeys::PrefixOfForm(key, *record, form);
    if (prefix == 0) form = ZORPLMFiledKeys::Form::Whole;
    EXPECT_EQ(layout.form, form);
    EXPECT_EQ(layout.prefix, prefix);
    // The same parts copied elsewhere are compared byte for byte.
    const std::string copy = key;
    EXPECT_EQ(ZORPLMFiledKeys::LayoutOf(copy, parts).prefix, prefix);
  }
}

// Told how many entries are to come, the registrar grows the index to room
// for those when a doubling would make more; told too few, or nothing, it
// still files every key, the index growing as it does.
TEST_F(Registration, AGuessOfTheEntriesToComeBoundsTheIndexGrowth) {
  constexpr std::size_t kKeys = 3200;  // past the room of 4,096 slots, so that a doubling overshoots
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < kKeys; ++i) keys.push_back("Part" + std::to_string(i) + "__Std.Mat.Steel.T.X");
  struct Guess {
    const char* name;
    std::size_t told;      // what ExpectEntries says before the first entry
    std::size_t roomFrom;  // the index's room at the end lies in [roomFrom, roomTo]
    std::size_t roomTo;
  };
  const Guess guesses[] = {
      {"no guess: the last growth doubles", 0, 4 * kKeys / 3, 2 * kKeys},
      {"the entries to come, as the reader tells with its margin", kKeys + kKeys / 16, kKeys, kKeys + kKeys / 8},
      {"too few", kKeys / 2, kKeys, 2 * kKeys},
      {"far too many: a doubling", 100 * kKeys, 4 * kKeys / 3, 2 * kKeys},
  };
  std::vector<std::string> expected;
  for (const Guess& guess : guesses) {
    SCOPED_TRACE(guess.name);
    ZORPLMUserTypeDictionary d;
    {
      ZORPLMEntryRegistrar registrar("Default", d.EntryIndex, d.EntryStore);
      if (guess.told > 0) registrar.ExpectEntries(guess.told);
      for (std::size_t i = 0; i < kKeys; ++i) {
        registrar.Entry(keys[i].data(), keys[i].size(), keys[i].data(), 4 + std::to_string(i).size());
      }
      registrar.Commit();
    }
    EXPECT_GE(d.EntryIndex.Room(), guess.roomFrom);
    EXPECT_LE(d.EntryIndex.Room(), guess.roomTo);
    const std::vector<std::string> got = IndexDump(d.EntryIndex);
    ASSERT_EQ(got.size(), kKeys);
    if (expected.empty()) expected = got;
    EXPECT_EQ(got, expected);
  }
}

TEST_F(Registration, LocateEntryListForAKeyNeverInsertedGivesNull) {
  // The start value is just a non-null pointer that is never dereferenced; it shows that a failed
  // search writes null.
  ZORPLMUserTypeEntryList* list = reinterpret_cast<ZORPLMUserTypeEntryList*>(&dictionary);
  dictionary.LocateEntryList("Default_None.None", list);
  EXPECT_EQ(list, nullptr);
}

TEST(ZORPLMUserTypeEntry, StartsEmptyAndHandsOutCopies) {
  ZORPLMUserTypeEntry empty;
  EXPECT_EQ(empty.GetName(), "");
  EXPECT_EQ(empty.GetSuffix(), "");
  EXPECT_EQ(empty.GetAttributes().Size(), 0);
  // The user type of a default record is the empty text, and that counts as a match for an empty
  // text.
  EXPECT_TRUE(empty.HasUserType(""));

  ZORPLMEntryStore store;
  // The attributes are given as one text and split after every second segment, so a.1.b.2 becomes
  // the items a.1 and b.2.
  ZORPLMUserTypeEntry* record = ZORPLMUserTypeEntry::Create(store, {"Q", "N", "S", "a.1.b.2", "U"});
  ASSERT_NE(record, nullptr);
  ZORListValZORString copy = record->GetAttributes();
  copy.Append("c.3");
  // Growing the copy and overwriting an item in it must both leave the record as it was.
  copy[1] = "changed";
  ZORListValZORString expected;
  expected.Append("a.1");
  expected.Append("b.2");
  EXPECT_EQ(record->GetAttributes(), expected);
  ZORString text;
  record->GetUserType().Get(text);
  text += "changed";
  EXPECT_TRUE(record->HasUserType("U"));
}

// Records of every shape side by side in one store: each keeps its own fields.
TEST(ZORPLMUserTypeEntry, RecordsOfAStoreKeepTheirFieldsApart) {
  ZORPLMEntryStore store;
  const std::string longText(100000, 'x');  // larger than a block: a block of its own
  struct Case {
    ZORPLMUserTypeEntry::Fields fields;
    std::vector<std::string> items;
  };
  // Fields around the size where a record's header takes 32-bit sizes
  // instead of one byte each (255), in each field.
  const std::string s254(254, 'a'), s255(255, 'b'), s256(256, 'c');
  const std::string items255 = "n." + std::string(253, 'v');
  const std::vector<Case> cases = {
      {{"", "", "", "", ""}, {}},
      {{"Q", "Name", "Suffix", ".", "U1"}, {"."}},
      {{"", "N", "", "a.1.b.2.c.3", longText}, {"a.1", "b.2", "c.3"}},
      {{"", "", "S", ".x.y.", "U3"}, {".x", "y."}},
      {{s254, s254, s254, "", s254}, {}},
      {{s255, "N", "S", "a.1", "U"}, {"a.1"}},
      {{"Q", s255, "S", "a.1", "U"}, {"a.1"}},
      {{"Q", "N", s256, "a.1", "U"}, {"a.1"}},
      {{"Q", "N", "S", items255, "U"}, {items255}},
      {{"Q", "N", "S", "a.1", s255}, {"a.1"}},
      {{"", "", "", "", s255}, {}},
  };
  std::vector<ZORPLMUserTypeEntry*> records;
  for (int round = 0; round < 200; ++round) {
    for (const Case& c : cases) records.push_back(ZORPLMUserTypeEntry::Create(store, c.fields));
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    const Case& c = cases[i % cases.size()];
    ASSERT_NE(records[i], nullptr);
    EXPECT_EQ(records[i]->QualifierView(), c.fields.Qualifier);
    EXPECT_EQ(records[i]->GetName(), std::string(c.fields.Name).c_str());
    EXPECT_EQ(records[i]->GetSuffix(), std::string(c.fields.Suffix).c_str());
    EXPECT_EQ(records[i]->UserTypeView(), c.fields.UserType);
    EXPECT_EQ(records[i]->ItemsView(), c.fields.Items);
    std::vector<std::string> items;
    for (const ZORString& item : records[i]->GetAttributes()) items.push_back(item.Bytes());
    EXPECT_EQ(items, c.items) << i;
  }
  EXPECT_LT(store.BlockCount(), 200u + 20u) << "small records are not one allocation each";
  store.Release();
  EXPECT_EQ(store.BlockCount(), 0u);
}

}  // namespace
