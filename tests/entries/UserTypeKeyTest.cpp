// How a user type catalogue key is read into qualifier, name, suffix and
// attribute items.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ZORPLMUserTypeKey.h"

namespace {

struct KeyCase {
  const char* key;
  const char* qualifier;
  const char* name;
  const char* suffix;
  std::vector<std::string> attributes;
};

// Shown in test names and failure messages.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << '"' << c.key << '"'; }

std::vector<std::string> Items(const ZORListValZORString& list) {
  std::vector<std::string> items;
  for (const ZORString& item : list) items.push_back(item.c_str());
  return items;
}

const KeyCase kCases[] = {
    // The worked results of the key syntax.
    {"N__S.a.1.b.2.T.X", "", "N", "S", {"a.1", "b.2"}},
    {"N__S.a.1.b.2.e.f.T.X", "", "N", "S", {"a.1", "b.2", "e.f"}},
    {"Q__N__S.a.1.b.2.e.T.X", "Q", "N", "S", {"a.1", "b.2"}},
    {"N__S.a.1.X", "", "N", "S", {}},
    {"N__S.a", "", "N", "S", {}},
    {"N__S", "", "", "", {}},
    {"N.a.1.T.X", "", "", "", {"a.1"}},
    {"A__B__C__D.a.1.T.X", "", "", "", {"a.1"}},
    {"N___S.a.1.T.X", "N", "", "", {"a.1"}},
    {"__S.a.1.T.X", "", "", "S", {"a.1"}},
    {"N__S.aType.1.b.2.T.X", "", "N", "S", {"a.1", "b.2"}},
    {"N__S.a.1.b.2.MyType.X", "", "N", "S", {"a.1", "b.2"}},
    {"N__S.Type.a.1.T.X", "", "N", "S", {".a"}},
    {".a.b.e", "", "", "", {}},
    // Further edges.
    {"N__S__.a.1.T.X", "N", "S", "", {"a.1"}},         // "__" at the end: empty suffix
    {"N____S.a.1.T.X", "", "", "", {"a.1"}},           // four underscores count three
    {"N__A__B__S", "", "", "", {}},                     // no "." at all: nothing, even with "__"
    {"N__S.a.b", "", "N", "S", {}},                     // two segments
    {"N__S.a.b.c", "", "N", "S", {}},                   // three segments
    {"N__S.a.1.b.T.X", "", "N", "S", {"a.1"}},          // the unpaired b is dropped
    {"N__S.a.PartType.T.X", "", "N", "S", {"a.Part"}},  // "Type" removed inside a value
    {"N__S.a.MyType.T.X", "", "N", "S", {"a.My"}},
    {"N__S..x", "", "N", "S", {}},                      // tail ".x": empty discarded part
    {"N__S.a..T.X", "", "N", "S", {"a."}},              // empty value
    {"N__S..1.T.X", "", "N", "S", {".1"}},              // empty name
    {"N__S.TypeType.T.X", "", "N", "S", {}},            // every "Type" goes
    // The discarded part also stands earlier in the tail: only the one at
    // its own place goes.
    {"N__S.x.1.a.1.X", "", "N", "S", {"x.1"}},
    {"N__S.a.1.b.2.Type.X", "", "N", "S", {"a.1", "b.2"}},  // "Type" as the discarded segment
    {"Vehicle__Car.Color.Red.Type.X", "", "Vehicle", "Car", {"Color.Red"}},
    {"N__S.Type.Type.X", "", "N", "S", {}},
    {"N__S.a.b.a.X", "", "N", "S", {"a.b"}},  // the discarded ".a" also ends the first segment
    {"ab__cd.AdditionnalPropagation.1.T.X", "", "ab", "cd", {"AdditionnalPropagation.1"}},
};

class KeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, ReadsEveryPart) {
  const KeyCase& c = GetParam();
  const ZORPLMUserTypeKey key(c.key);
  ZORString qualifier("sentinel"), name("sentinel"), suffix("sentinel");
  key.GetQualifier(qualifier);
  key.GetName(name);
  key.GetSuffix(suffix);
  ZORListValZORString attributes;
  key.GetAttributes(attributes);
  EXPECT_EQ(qualifier, c.qualifier);
  EXPECT_EQ(name, c.name);
  EXPECT_EQ(suffix, c.suffix);
  EXPECT_EQ(Items(attributes), c.attributes);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTable, ::testing::ValuesIn(kCases));

// A tail of n segments keeps its first 2k, k = (n - 2) / 2 (the last two are
// the discarded and the ignored one), whatever n, past 32 dots as well.
TEST(ZORPLMUserTypeKey, TailsOfEveryLengthKeepTheirLeadingPairs) {
  std::string scratch;
  for (std::size_t n = 0; n <= 80; ++n) {
    std::vector<std::string> segments;
    for (std::size_t i = 0; i < n; ++i) segments.push_back((i % 2 == 0 ? "name" : "v") + std::to_string(i));
    std::string key = "N__S";
    for (const std::string& segment : segments) key += "." + segment;
    std::string items;
    for (std::size_t i = 0; n >= 2 && i < (n - 2) / 2 * 2; ++i) items += (i > 0 ? "." : "") + segments[i];
    ZORPLMUserTypeKey::PartViews parts;
    ZORPLMUserTypeKey::ReadParts(key, scratch, parts);
    EXPECT_EQ(std::string(parts.Items), items) << key;
    // The same with "Type" in every segment, taken out before the pairing.
    std::string typed = "N__S";
    for (const std::string& segment : segments) typed += ".Type" + segment;
    ZORPLMUserTypeKey::ReadParts(typed, scratch, parts);
    EXPECT_EQ(std::string(parts.Items), items) << typed;
  }
}

TEST(ZORPLMUserTypeKey, GetAttributesReplacesWhatTheListHeld) {
  const ZORPLMUserTypeKey key("N__S.a.1.T.X");
  ZORListValZORString out;
  out.Append("old");
  out.Append("older");
  key.GetAttributes(out);
  EXPECT_EQ(Items(out), std::vector<std::string>{"a.1"});
}

TEST(ZORPLMUserTypeKey, SplitLeavesHeadAndTailAloneWithoutDot) {
  const ZORPLMUserTypeKey key("N__S");
  ZORString head("h"), tail("t");
  key.Split(head, tail);
  EXPECT_EQ(head, "h");
  EXPECT_EQ(tail, "t");
}

TEST(ZORPLMUserTypeKey, ExplainsTheTailSteps) {
  const auto steps = ZORPLMUserTypeKey::ReadTail("a.1.bType.2.T.X", nullptr);
  EXPECT_EQ(steps.WorkingCopy, "a.1.b.2.T.X");
  EXPECT_EQ(steps.Discarded, ".T");
  EXPECT_EQ(steps.Paired, "a.1.b.2.X");
  EXPECT_EQ(ZORPLMUserTypeKey::CountSeparators("a___b"), 2);
}

}  // namespace
