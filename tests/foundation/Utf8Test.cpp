// UTF-8 to UTF-16 and back, with ill-formed and truncated input.
#include <gtest/gtest.h>

#include <string>

#include "ZORUnicodeString.h"
#include "ZORUtf8.h"

namespace {

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u16string units;
  std::size_t firstInvalid;  // std::string::npos when well-formed
};

const std::size_t kValid = std::string::npos;

const DecodeCase kDecodeCases[] = {
    {"Ascii", "abc", u"abc", kValid},
    {"TwoBytes", "\xC3\xA9", u"\u00E9", kValid},
    {"ThreeBytes", "\xE2\x82\xAC", u"\u20AC", kValid},
    {"FourBytesGiveAPair", "\xF0\x9F\x98\x80", u"\U0001F600", kValid},
    {"LargestCodePoint", "\xF4\x8F\xBF\xBF", u"\U0010FFFF", kValid},
    {"StrayContinuation", "a\x80" "b", u"a\uFFFDb", 1},
    {"InvalidLeadBytes", "\xC0\xC1\xF5\xFF", u"\uFFFD\uFFFD\uFFFD\uFFFD", 0},
    {"OverlongTwoBytes", "\xC0\xAF", u"\uFFFD\uFFFD", 0},
    {"OverlongThreeBytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", 0},
    {"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", 0},
    {"AboveLargestCodePoint", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", 0},
    {"TruncatedThreeBytesAtEnd", "a\xE2\x82", u"a\uFFFD", 1},
    {"TruncatedThreeBytesThenAscii", "\xE2\x82" "A", u"\uFFFDA", 0},
    {"TruncatedFourBytesAtEnd", "\xF0\x9F\x98", u"\uFFFD", 0},
    {"TruncatedTwoBytesBeforeValid", "\xC3\xC3\xA9", u"\uFFFD\u00E9", 0},
    {"ValidThenInvalid", "\xC3\xA9\xFF", u"\u00E9\uFFFD", 2},
    {"EmbeddedNul", std::string("a\0b", 3), std::u16string(u"a\0b", 3), kValid},
};

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, ReplacesEachMaximalIllFormedSubpart) {
  const DecodeCase& c = GetParam();
  EXPECT_EQ(zor::DecodeUtf8(c.bytes.data(), c.bytes.size()), c.units);
  EXPECT_EQ(zor::IsValidUtf8(c.bytes.data(), c.bytes.size()), c.firstInvalid == kValid);
  const std::size_t found = zor::FindInvalidUtf8(c.bytes.data(), c.bytes.size());
  EXPECT_EQ(found, c.firstInvalid == kValid ? c.bytes.size() : c.firstInvalid);
  if (c.firstInvalid == kValid) {
    EXPECT_EQ(zor::EncodeUtf8(c.units.data(), c.units.size()), c.bytes);  // well-formed text goes round
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Utf8Decode, ::testing::ValuesIn(kDecodeCases),
                         [](const ::testing::TestParamInfo<DecodeCase>& item) { return std::string(item.param.name); });

TEST(Utf8, FindInvalidGivesTheSubpartLengthAndResumes) {
  const std::string bytes = "ok\xE2\x82 then \xFF";
  std::size_t length = 0;
  const std::size_t first = zor::FindInvalidUtf8(bytes.data(), bytes.size(), 0, &length);
  EXPECT_EQ(first, 2u);
  EXPECT_EQ(length, 2u);
  const std::size_t second = zor::FindInvalidUtf8(bytes.data(), bytes.size(), first + length, &length);
  EXPECT_EQ(second, bytes.size() - 1);
  EXPECT_EQ(length, 1u);
  EXPECT_EQ(zor::FindInvalidUtf8(bytes.data(), bytes.size(), second + 1), bytes.size());
}

struct EncodeCase {
  const char* name;
  std::u16string units;
  std::string bytes;
};

TEST(Utf8, EncodingWritesUnpairedSurrogatesAsReplacement) {
  const EncodeCase cases[] = {
      {"Pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"LoneHigh", std::u16string(1, char16_t(0xD800)), "\xEF\xBF\xBD"},
      {"LoneLow", std::u16string(1, char16_t(0xDC00)), "\xEF\xBF\xBD"},
      {"HighThenAscii", std::u16string({char16_t(0xD83D), u'a'}), "\xEF\xBF\xBD" "a"},
      {"ReversedPair", std::u16string({char16_t(0xDE00), char16_t(0xD83D)}), "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(zor::EncodeUtf8(c.units.data(), c.units.size()), c.bytes);
  }
}

TEST(Utf8, UnicodeStringConvertsBothWays) {
  const ZORUnicodeString text("x\xFF\xC3\xA9");
  EXPECT_EQ(text.Units(), std::u16string(u"x\uFFFD\u00E9"));
  EXPECT_EQ(text.ConvertToChar(), "x\xEF\xBF\xBD\xC3\xA9");
  ZORString out;
  EXPECT_STREQ(text.ConvertToChar(out), "x\xEF\xBF\xBD\xC3\xA9");
  EXPECT_TRUE(text == "x\xEF\xBF\xBD\xC3\xA9");
}

}  // namespace
