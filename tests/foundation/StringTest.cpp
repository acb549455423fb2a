// The string operations that the library relies on: searches, clamped
// substrings, replacement of every occurrence, comparisons.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "ZORString.h"
#include "ZORUnicodeString.h"

namespace {

struct FindCase {
  const char* text;
  const char* needle;
  int from;
  int expected;
};

const FindCase kFindCases[] = {
    {"a.b.c", ".", 0, 1},   {"a.b.c", ".", 2, 3},  {"a.b.c", ".", 4, -1}, {"a.b.c", "x", 0, -1},
    {"a.b.c", ".", -5, 1},  {"a.b.c", "a", 99, -1}, {"a.b.c", "", 2, 2},  {"a.b.c", "", 5, 5},
    {"", "", 0, 0},         {"", "a", 0, -1},      {"NotDefined_A", "NotDefined_", 0, 0},
    {"M_NotDefined_A_B", "NotDefined_", 0, 2},
};

TEST(ZORString, FindPositionAndForwardSearch) {
  for (const FindCase& c : kFindCases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.needle + " from " + std::to_string(c.from));
    EXPECT_EQ(ZORString(c.text).FindPosition(c.needle, c.from), c.expected);
    EXPECT_EQ(ZORString(c.text).SearchSubString(c.needle, c.from, ZORSearchMode::Forward), c.expected);
    EXPECT_EQ(ZORUnicodeString(c.text).FindPosition(ZORUnicodeString(c.needle), c.from), c.expected);
  }
}

TEST(ZORString, BackwardSearch) {
  const ZORString text("a.b.c");
  EXPECT_EQ(text.SearchSubString(".", -1, ZORSearchMode::Backward), 3);
  EXPECT_EQ(text.SearchSubString(".", 2, ZORSearchMode::Backward), 1);
  EXPECT_EQ(text.SearchSubString(".", 0, ZORSearchMode::Backward), -1);
}

struct SubCase {
  int start;
  int length;
  const char* expected;
};

TEST(ZORString, SubStringClampsToTheString) {
  const SubCase cases[] = {
      {0, 3, "abc"}, {2, 100, "cdef"}, {-3, 2, "ab"}, {6, 1, ""}, {99, 1, ""}, {1, 0, ""}, {1, -4, ""}, {0, 6, "abcdef"},
  };
  for (const SubCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + "," + std::to_string(c.length));
    EXPECT_EQ(ZORString("abcdef").SubString(c.start, c.length), c.expected);
    EXPECT_EQ(ZORUnicodeString("abcdef").SubString(c.start, c.length), c.expected);
  }
}

struct ReplaceCase {
  const char* text;
  const char* oldText;
  const char* newText;
  const char* expected;
  int count;
};

TEST(ZORString, ReplaceSubStringReplacesEveryOccurrence) {
  const ReplaceCase cases[] = {
      {"a.b.c", ".", "\\", "a\\b\\c", 2},
      {"aaa", "aa", "b", "ba", 1},        // left to right, no overlap
      {"aXa", "a", "aa", "aaXaa", 2},     // what was inserted is not scanned again
      {"abc", "", "x", "abc", 0},         // an empty pattern replaces nothing
      {"abc", "d", "x", "abc", 0},
      {"abab", "ab", "", "", 2},
  };
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(c.text);
    ZORString bytes(c.text);
    EXPECT_EQ(bytes.ReplaceSubString(c.oldText, c.newText), c.count);
    EXPECT_EQ(bytes, c.expected);
    ZORUnicodeString units(c.text);
    EXPECT_EQ(units.ReplaceSubString(ZORUnicodeString(c.oldText), ZORUnicodeString(c.newText)), c.count);
    EXPECT_EQ(units, c.expected);
  }
}

TEST(ZORString, NullPointerGivesTheEmptyString) {
  const char* none = nullptr;
  EXPECT_TRUE(ZORString(none).IsEmpty());
  EXPECT_TRUE(ZORUnicodeString(none).IsEmpty());
  EXPECT_TRUE(ZORString("") == none);
  EXPECT_TRUE(ZORUnicodeString("") == none);
  ZORString appended("a");
  appended += none;
  EXPECT_EQ(appended, "a");
}

TEST(ZORString, ComparisonsAndConcatenation) {
  EXPECT_TRUE(ZORString("ab") == "ab");
  EXPECT_TRUE("ab" != ZORString("Ab"));
  EXPECT_EQ(ZORString("a") + "b" + ZORString("c"), "abc");
  EXPECT_EQ(ZORUnicodeString("a") + ZORUnicodeString("\xC3\xA9"), "a\xC3\xA9");
  EXPECT_EQ(ZORUnicodeString("\xC3\xA9t\xC3\xA9").GetLengthInChar(), 3);
  EXPECT_EQ(ZORString("\xC3\xA9t\xC3\xA9").GetLengthInChar(), 5);
}

// The 8-bit view is a cache: it must follow every change, moves included.
TEST(ZORUnicodeString, EightBitViewFollowsChanges) {
  ZORUnicodeString text("one");
  EXPECT_STREQ(text.c_str(), "one");
  text += ZORUnicodeString("two");
  EXPECT_STREQ(text.c_str(), "onetwo");
  text.ReplaceSubString(ZORUnicodeString("two"), ZORUnicodeString("2"));
  EXPECT_STREQ(text.c_str(), "one2");

  ZORUnicodeString moved(std::move(text));
  EXPECT_STREQ(moved.c_str(), "one2");
  EXPECT_STREQ(text.c_str(), "");  // NOLINT: the moved-from state is part of the contract
  EXPECT_TRUE(text.IsEmpty());

  ZORUnicodeString target("x");
  EXPECT_STREQ(target.c_str(), "x");
  ZORUnicodeString source("y");
  EXPECT_STREQ(source.c_str(), "y");
  target = std::move(source);
  EXPECT_STREQ(target.c_str(), "y");
  EXPECT_STREQ(source.c_str(), "");  // NOLINT
}

}  // namespace
