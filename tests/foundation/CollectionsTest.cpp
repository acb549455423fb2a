// Lists (1-based values), raw collections of pointers and the hash dictionary.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ZORHashDicoS.h"
#include "ZORListValZORString.h"
#include "ZORListValZORUnicodeString.h"
#include "ZORRawCollPV.h"
#include "ZORRawCollint.h"

namespace {

std::string Joined(const ZORListValZORString& list) {
  std::string joined;
  for (int i = 1; i <= list.Size(); ++i) joined += list[i].Bytes() + ",";
  return joined;
}

TEST(ZORListVal, PositionsRunFromOne) {
  ZORListValZORString list;
  list.Append("a");
  list.Append("b");
  EXPECT_EQ(list.Size(), 2);
  EXPECT_EQ(list[1], "a");
  EXPECT_EQ(list[2], "b");
  EXPECT_THROW(list[0], std::out_of_range);
  EXPECT_THROW(list[3], std::out_of_range);
}

TEST(ZORListVal, InsertAtOneMakesTheFirstItem) {
  ZORListValZORString list;
  list.InsertAt(1, "b");
  list.InsertAt(1, "a");
  list.InsertAt(3, "c");
  EXPECT_EQ(Joined(list), "a,b,c,");
  EXPECT_THROW(list.InsertAt(5, "x"), std::out_of_range);
  EXPECT_THROW(list.InsertAt(0, "x"), std::out_of_range);
}

TEST(ZORListVal, LocateFindsTheFirstEqualItemOrZero) {
  ZORListValZORString list;
  for (const char* item : {"a", "b", "a", ""}) list.Append(item);
  EXPECT_EQ(list.Locate("a", 1), 1);
  EXPECT_EQ(list.Locate("a", 2), 3);
  EXPECT_EQ(list.Locate("", 1), 4);
  EXPECT_EQ(list.Locate("A", 1), 0);
  EXPECT_EQ(list.Locate("a", 4), 0);
}

TEST(ZORListVal, AppendListRemoveAllAndCopies) {
  ZORListValZORString list;
  list.Append("a");
  ZORListValZORString other;
  other.Append("b");
  other.Append("c");
  list.Append(other);
  EXPECT_EQ(Joined(list), "a,b,c,");
  list.Append(list);  // appending a list to itself doubles it
  EXPECT_EQ(Joined(list), "a,b,c,a,b,c,");

  ZORListValZORString copy = list;
  list.RemoveAll();
  EXPECT_EQ(list.Size(), 0);
  EXPECT_EQ(copy.Size(), 6);

  ZORListValZORUnicodeString units;
  units.Append(ZORUnicodeString("\xC3\xA9"));
  EXPECT_EQ(units.Locate(ZORUnicodeString("\xC3\xA9"), 1), 1);
}

TEST(ZORRawCollPV, HoldsPointersWithoutOwningThem) {
  int a = 1, b = 2;
  ZORRawCollPV pointers(0);
  EXPECT_EQ(pointers.Size(), 0);
  EXPECT_EQ(pointers.Append(&a), 1);
  EXPECT_EQ(pointers.Append(&b), 2);
  EXPECT_EQ(pointers[2], &b);
  pointers[1] = &b;  // the slot itself
  EXPECT_EQ(pointers[1], &b);
  EXPECT_THROW(pointers[3], std::out_of_range);

  const ZORRawCollPV copy(pointers);
  EXPECT_EQ(copy.Size(), 2);
  EXPECT_EQ(copy[1], &b);
  {
    auto* owned = new ZORRawCollPV(copy);  // destroyed through the base: virtual destructor
    delete owned;
  }
  EXPECT_EQ(a, 1);  // nothing pointed to was touched

  ZORRawCollint numbers(0);
  numbers.Append(7);
  EXPECT_EQ(numbers[1], 7);
}

// The first value lies in the collection, the later ones on the heap: every
// size around that step, copied, assigned and cut back, against a plain model.
TEST(ZORRawCollint, KeepsItsValuesAcrossTheStepFromInlineToHeap) {
  for (const int hint : {0, 1, 2, 5}) {
    for (int count = 0; count <= 9; ++count) {
      SCOPED_TRACE("hint " + std::to_string(hint) + ", count " + std::to_string(count));
      ZORRawCollint numbers(hint);
      std::vector<int> model;
      for (int i = 0; i < count; ++i) {
        EXPECT_EQ(numbers.Append(100 + i), i + 1);
        model.push_back(100 + i);
      }
      const auto same = [&](const ZORRawCollint& got, const std::vector<int>& want) {
        ASSERT_EQ(got.Size(), static_cast<int>(want.size()));
        for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[static_cast<int>(i + 1)], want[i]);
        EXPECT_THROW(got[got.Size() + 1], std::out_of_range);
      };
      same(numbers, model);
      ZORRawCollint copy(numbers);
      same(copy, model);
      copy.Append(-1);
      same(numbers, model);  // the copy is apart
      ZORRawCollint assigned(0);
      assigned.Append(-2);
      assigned = copy;
      const ZORRawCollint& itself = assigned;
      assigned = itself;
      model.push_back(-1);
      same(assigned, model);
      assigned.RemoveAfter(count / 2);
      model.resize(static_cast<std::size_t>(count / 2));
      same(assigned, model);
      assigned.Append(-3);
      model.push_back(-3);
      same(assigned, model);
      assigned.RemoveAll();
      same(assigned, {});
      assigned.Append(-4);
      same(assigned, {-4});
    }
  }
}

TEST(ZORHashDicoS, InsertLocateAndSingleEntryPerKey) {
  int a = 1, b = 2, c = 3;
  ZORHashDicoS dico(0);
  EXPECT_EQ(dico.Insert("x", &a), 1);
  EXPECT_EQ(dico.Insert("y", &b), 1);
  EXPECT_EQ(dico.Insert("x", &c), 0);  // present: still one entry
  EXPECT_EQ(dico.Size(), 2);
  EXPECT_EQ(dico.Locate("x"), &c);
  EXPECT_EQ(dico.Locate("y"), &b);
  EXPECT_EQ(dico.Locate("X"), nullptr);
  EXPECT_EQ(dico.KeyAt(1), "x");
}

TEST(ZORHashDicoS, NextYieldsEachPointerOnceInInsertionOrderThenCycles) {
  int values[4] = {};
  ZORHashDicoS dico(0);
  EXPECT_EQ(dico.Next(), nullptr);
  for (int i : {2, 0, 3, 1}) dico.Insert(ZORString(std::to_string(i).c_str()), &values[i]);
  const void* expected[] = {&values[2], &values[0], &values[3], &values[1]};
  for (int round = 0; round < 2; ++round) {
    for (const void* want : expected) EXPECT_EQ(dico.Next(), want);
  }
  dico.RemoveAll();
  EXPECT_EQ(dico.Size(), 0);
  EXPECT_EQ(dico.Next(), nullptr);
  EXPECT_EQ(dico.Locate("2"), nullptr);
  EXPECT_EQ(dico.Insert("2", &values[0]), 1);
  EXPECT_EQ(dico.Next(), &values[0]);
}

// A walk from a position visits what ValueAt gives there and after, in
// order; from past the end, nothing.
TEST(ZORHashDicoS, AWalkFromAPositionVisitsTheValuesFromThereInOrder) {
  int values[300] = {};
  ZORHashDicoS dico(0);
  for (int i = 0; i < 300; ++i) dico.InsertBytes("key" + std::to_string(i), &values[i]);
  dico.RemoveAfter(250);
  for (const int from : {0, 1, 2, 125, 250, 251}) {
    std::vector<void*> walked;
    dico.EachValueFrom(from, [&walked](void* value) { walked.push_back(value); });
    std::vector<void*> expected;
    for (int i = from < 1 ? 1 : from; i <= dico.Size(); ++i) expected.push_back(dico.ValueAt(i));
    EXPECT_EQ(walked, expected) << from;
  }
}

// Keys short and long (a block of their own, some larger than a shared
// block), empty, and with NUL bytes, over many key blocks, starting with keys
// that fill two blocks exactly and an empty key after them: a removal of the
// newest keys gives their bytes back and later keys take their place, against
// a plain model.
TEST(ZORHashDicoS, RemovingTheNewestKeysLeavesTheOthersWhole) {
  std::vector<std::string> keys;
  for (int i = 0; i < 12000; ++i) {
    std::string key = "key" + std::to_string(i);
    if (i % 1000 == 7) key += std::string(20000, 'L');
    if (i % 1500 == 11) key += std::string(70000, 'M');
    if (i % 977 == 3) key = std::string("nul\0") + std::to_string(i);
    if (i < 32) {  // sixteen to a block, exactly
      key = "key" + std::to_string(i);
      key.resize(4096, 'F');
    }
    if (i == 32) key.clear();
    keys.push_back(key);
  }
  std::vector<int> values(keys.size() + 1);
  ZORHashDicoS dico(0);
  std::vector<std::string> model;  // keys in insertion order
  const auto insert = [&](std::size_t i) {
    ASSERT_EQ(dico.Insert(ZORString(keys[i]), &values[i]), 1) << i;
    model.push_back(keys[i]);
  };
  const auto agrees = [&]() {
    ASSERT_EQ(dico.Size(), static_cast<int>(model.size()));
    for (std::size_t p = 0; p < model.size(); ++p) {
      ASSERT_EQ(dico.KeyAt(static_cast<int>(p + 1)).Bytes(), model[p]) << p;
      ASSERT_NE(dico.Locate(ZORString(model[p])), nullptr) << p;
    }
  };
  for (std::size_t i = 0; i < 8000; ++i) insert(i);
  const auto removeAfter = [&](int keep) {
    dico.RemoveAfter(keep);
    model.resize(static_cast<std::size_t>(keep));
    agrees();
    for (std::size_t i = 0; i < model.size(); ++i) EXPECT_EQ(dico.Locate(ZORString(keys[i])), &values[i]);
    EXPECT_EQ(dico.Locate(ZORString(keys[static_cast<std::size_t>(keep)])), nullptr);
  };
  for (const int keep : {7990, 5000, 5000, 1}) removeAfter(keep);
  for (std::size_t i = 8000; i < keys.size(); ++i) insert(i);
  agrees();
}

// A key larger than a shared block of keys removed, then more than a block's
// worth of short keys in its place.
TEST(ZORHashDicoS, ShortKeysAfterARemovedLongOneStayWhole) {
  int value = 0;
  ZORHashDicoS dico(0);
  dico.Insert(ZORString("first"), &value);
  dico.Insert(ZORString(std::string(100000, 'L')), &value);
  dico.RemoveAfter(1);
  std::vector<std::string> keys;
  for (int i = 0; i < 20000; ++i) keys.push_back("short" + std::to_string(i));
  for (const std::string& key : keys) ASSERT_EQ(dico.Insert(ZORString(key), &value), 1) << key;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    ASSERT_EQ(dico.KeyViewAt(static_cast<int>(i + 2)), keys[i]) << i;
    ASSERT_EQ(dico.LocateBytes(keys[i]), &value) << i;
  }
}

}  // namespace
