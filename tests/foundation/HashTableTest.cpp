// The foundation's one hash table (ZOROpenTable) against a plain map over
// generated operations, and the two structures built on it: the hash
// dictionary's undo of its newest keys, and the compact key-to-text map.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "ZORHashDicoS.h"
#include "ZORHashTable.h"
#include "ZORTextMap.h"

namespace {

// Values are positions + 1 in a list of keys that the test keeps.
struct KeyOfPosition {
  const std::vector<std::string>* keys;
  std::string_view operator()(std::uint32_t value) const { return (*keys)[value - 1]; }
};

std::string RandomKey(std::mt19937& random) {
  // Short keys over a small alphabet, so that keys repeat and share prefixes.
  std::string key(1 + random() % 6, 'a');
  for (char& c : key) c = static_cast<char>('a' + random() % 3);
  return key;
}

// Every byte counts, at every length: whether it is taken eight at a time,
// by the lanes that take long input 32 at a time, or in the last word.
// Flipping any one bit of a key, or dropping its last byte, changes the hash.
TEST(HashBytes, EveryByteOfAKeyOfAnyLengthChangesTheHash) {
  std::mt19937 random(5);
  for (std::size_t length = 0; length <= 200; ++length) {
    std::string key(length, '\0');
    for (char& c : key) c = static_cast<char>(random());
    const std::uint32_t hash = ZORHashBytes(key);
    if (length > 0) {
      EXPECT_NE(ZORHashBytes(std::string_view(key).substr(0, length - 1)), hash) << length;
    }
    for (std::size_t at = 0; at < length; ++at) {
      for (const int bit : {0, 7}) {
        std::string flipped = key;
        flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
        ASSERT_NE(ZORHashBytes(flipped), hash) << "length " << length << ", byte " << at << ", bit " << bit;
      }
    }
  }
}

TEST(OpenTable, AgreesWithAPlainMapThroughAddsRetainsAndResizes) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::vector<std::string> keys;
    ZOROpenTable<std::uint32_t, KeyOfPosition> table(KeyOfPosition{&keys});
    std::map<std::string, std::uint32_t> model;
    for (int step = 0; step < 600; ++step) {
      const std::string key = RandomKey(random);
      const unsigned what = random() % 10;
      if (what < 6) {
        keys.push_back(key);
        const auto value = static_cast<std::uint32_t>(keys.size());
        const bool added = table.AddIfAbsent(value);
        EXPECT_EQ(added, model.emplace(key, value).second);
      } else if (what < 7) {
        // Keep the values of the older half of the keys, as an undo does.
        const auto limit = static_cast<std::uint32_t>(keys.size() / 2);
        table.Retain([limit](std::uint32_t value) { return value <= limit; });
        for (auto it = model.begin(); it != model.end();) it = it->second > limit ? model.erase(it) : std::next(it);
      } else if (what < 8) {
        table.Reserve(table.Size(), true);
      }
      ASSERT_EQ(table.Size(), model.size());
    }
    for (const char* probe : {"", "a", "b", "abc", "cccccc", "abcabca", "zzz"}) {
      const auto found = model.find(probe);
      EXPECT_EQ(table.Find(probe), found == model.end() ? 0u : found->second) << probe;
    }
    for (const auto& entry : model) EXPECT_EQ(table.Find(entry.first), entry.second) << entry.first;
  }
}

TEST(OpenTable, ExactReserveHoldsEveryValueAtMostThreeQuartersFull) {
  std::vector<std::string> keys;
  ZOROpenTable<std::uint32_t, KeyOfPosition> table(KeyOfPosition{&keys});
  for (int i = 0; i < 1000; ++i) keys.push_back("key" + std::to_string(i));
  table.Reserve(keys.size(), true);
  const std::size_t room = table.Room();
  EXPECT_GE(room, keys.size());
  EXPECT_LE(room, keys.size() + 2) << "an exact reserve holds no spare slots";
  for (std::uint32_t i = 1; i <= keys.size(); ++i) table.Add(i);
  EXPECT_EQ(table.Room(), room) << "the adds grew the slots";
  for (std::uint32_t i = 1; i <= keys.size(); ++i) EXPECT_EQ(table.Find(keys[i - 1]), i);
  EXPECT_EQ(table.Find("key1000"), 0u);
}

// Built in one go, the home slots read ahead: the first value of each key
// stays, with fewer values than are read ahead, and many more.
TEST(OpenTable, AddAllIfAbsentKeepsTheFirstValueOfEveryKey) {
  for (const std::size_t count : {0u, 1u, 5u, 8u, 9u, 16u, 17u, 25u, 3000u}) {
    SCOPED_TRACE("count " + std::to_string(count));
    std::mt19937 random(static_cast<unsigned>(count));
    std::vector<std::string> keys;
    std::map<std::string, std::uint32_t> model;
    for (std::size_t i = 0; i < count; ++i) {
      keys.push_back(count > 100 ? "k" + std::to_string(random() % 2000) : RandomKey(random));
      model.emplace(keys.back(), static_cast<std::uint32_t>(i + 1));
    }
    ZOROpenTable<std::uint32_t, KeyOfPosition> table(KeyOfPosition{&keys});
    table.Reserve(keys.size(), true);
    table.AddAllIfAbsent([&](auto add) {
      for (std::uint32_t i = 1; i <= keys.size(); ++i) add(i);
    });
    ASSERT_EQ(table.Size(), model.size());
    for (const auto& entry : model) EXPECT_EQ(table.Find(entry.first), entry.second) << entry.first;
    EXPECT_EQ(table.Find("absent"), 0u);
  }
}

// Tables of many pieces of slots: probes that run from one piece into the
// next and from the last slot back to the first, growth, an exact rebuild
// and an undo, against a plain map.
TEST(OpenTable, AgreesWithAPlainMapAcrossManyPiecesOfSlots) {
  using Table = ZOROpenTable<std::uint32_t, KeyOfPosition>;
  constexpr std::size_t kPieceSlots = Table::kPieceBytes / sizeof(std::uint32_t);
  std::mt19937 random(11);
  std::vector<std::string> keys;
  Table table(KeyOfPosition{&keys});
  std::map<std::string, std::uint32_t> model;
  const std::size_t count = 5 * kPieceSlots;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string key = "k" + std::to_string(random() % (4 * kPieceSlots));
    keys.push_back(key);
    const auto value = static_cast<std::uint32_t>(keys.size());
    bool added = false;
    const std::uint32_t held = table.FindOrAdd(key, [value](std::uint32_t) { return value; }, added);
    const auto placed = model.emplace(key, value);
    EXPECT_EQ(added, placed.second) << key;
    EXPECT_EQ(held, placed.first->second) << key;
    if (i == count / 2) {
      table.Rebuild(table.Size(), [&](auto visit) {
        for (const auto& entry : model) visit(entry.second);
      });
    }
  }
  ASSERT_GT(table.Room(), 2 * kPieceSlots) << "the slots span several pieces";
  ASSERT_EQ(table.Size(), model.size());
  for (const auto& entry : model) ASSERT_EQ(table.Find(entry.first), entry.second) << entry.first;
  const auto limit = static_cast<std::uint32_t>(keys.size() / 3);
  table.Retain([limit](std::uint32_t value) { return value <= limit; });
  for (auto it = model.begin(); it != model.end();) it = it->second > limit ? model.erase(it) : std::next(it);
  ASSERT_EQ(table.Size(), model.size());
  for (const auto& entry : model) ASSERT_EQ(table.Find(entry.first), entry.second) << entry.first;
  for (std::size_t i = limit; i < keys.size(); ++i) {
    if (model.count(keys[i]) == 0) {
      ASSERT_EQ(table.Find(keys[i]), 0u) << keys[i];
    }
  }
}

TEST(HashDicoS, RemoveAfterForgetsTheNewestKeysOnly) {
  ZORHashDicoS dictionary(10);
  int values[300];
  for (int i = 0; i < 300; ++i) {
    ASSERT_EQ(dictionary.Insert(ZORString(("key" + std::to_string(i)).c_str()), &values[i]), 1);
  }
  dictionary.Insert("key5", &values[299]);  // replaced, keeps its place
  dictionary.RemoveAfter(120);
  ASSERT_EQ(dictionary.Size(), 120);
  for (int i = 0; i < 300; ++i) {
    void* expected = i >= 120 ? nullptr : i == 5 ? &values[299] : &values[i];
    EXPECT_EQ(dictionary.LocateBytes("key" + std::to_string(i)), expected) << i;
  }
  EXPECT_STREQ(dictionary.KeyAt(120).c_str(), "key119");
  // Keys come back as new ones, at the end.
  EXPECT_EQ(dictionary.Insert("key200", &values[0]), 1);
  EXPECT_EQ(dictionary.Size(), 121);
  EXPECT_EQ(dictionary.ValueAt(121), &values[0]);
}

TEST(TextMap, FirstDefinitionWinsAndEveryEntrySurvivesBlocksAndFinish) {
  ZORTextMap map;
  std::map<std::string, std::string> model;
  std::mt19937 random(7);
  for (int i = 0; i < 20000; ++i) {
    std::string key = "K" + std::to_string(random() % 15000);
    // Now and then a text longer than a block's share, and an empty one.
    std::string text = i % 997 == 0 ? std::string(40000 + i, 'x') : i % 101 == 0 ? "" : "T" + std::to_string(i);
    EXPECT_EQ(map.Add(key, text), model.emplace(key, text).second);
    // Room made while it fills (a reader's hint), too little, or absurd.
    if (i == 3000) map.ExpectEntries(12000);
    if (i == 9000) map.ExpectEntries(1);
    if (i == 9001) map.ExpectEntries(SIZE_MAX);
  }
  EXPECT_TRUE(map.Add("", "empty key"));
  model.emplace("", "empty key");
  map.Finish();
  ASSERT_EQ(map.Size(), model.size());
  for (const auto& entry : model) {
    std::string_view text;
    ASSERT_TRUE(map.Find(entry.first, text)) << entry.first;
    EXPECT_EQ(text, entry.second) << entry.first;
  }
  std::string_view untouched = "before";
  EXPECT_FALSE(map.Find("absent", untouched));
  EXPECT_EQ(untouched, "before");

  ZORTextMap other;
  other.Swap(map);
  std::string_view text;
  EXPECT_TRUE(other.Find("", text));
  EXPECT_EQ(text, "empty key");
  EXPECT_FALSE(map.Find("", text));
  EXPECT_EQ(map.Size(), 0u);
}

}  // namespace
