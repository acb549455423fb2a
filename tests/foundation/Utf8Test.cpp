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

// Names that are not UTF-8 survive the pair that keeps bytes: each byte of an
// ill-formed sequence is the lone surrogate U+DC00 + byte, and comes back.
TEST(Utf8, KeepingBytesRoundTripsAnyBytes) {
  const struct {
    const char* name;
    std::string bytes;
    std::u16string units;
  } cases[] = {
      {"Latin1", "caf\xE9", u"caf\xDCE9"},
      {"Utf8", "caf\xC3\xA9\xF0\x9F\x98\x80", u"caf\u00E9\U0001F600"},
      {"CutShort", "\xE2\x82" "a", std::u16string({char16_t(0xDCE2), char16_t(0xDC82), u'a'})},
      {"EncodedSurrogate", "\xED\xA0\x80", std::u16string({char16_t(0xDCED), char16_t(0xDCA0), char16_t(0xDC80)})},
      {"Overlong", "\xC0\xAF", std::u16string({char16_t(0xDCC0), char16_t(0xDCAF)})},
      {"StrayThenValid", "\x80\xC3\xA9", u"\xDC80\u00E9"},
      {"HighBytes", "\xFE\xFF", std::u16string({char16_t(0xDCFE), char16_t(0xDCFF)})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string units = zor::DecodeUtf8KeepingBytes(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(units, c.units);
    EXPECT_EQ(zor::EncodeUtf8KeepingBytes(units.data(), units.size()), c.bytes);
  }
  // Other lone surrogates are still written as U+FFFD; the plain pair never
  // gives a byte that is not UTF-8.
  const std::u16string others({char16_t(0xDC00), char16_t(0xDC7F), char16_t(0xD800), u'a', char16_t(0xDD00)});
  EXPECT_EQ(zor::EncodeUtf8KeepingBytes(others.data(), others.size()),
            "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "a" "\xEF\xBF\xBD");
  const std::u16string kept(1, char16_t(0xDCE9));
  EXPECT_EQ(zor::EncodeUtf8(kept.data(), kept.size()), "\xEF\xBF\xBD");
}

TEST(Utf8, UnicodeStringKeepsTheBytesOfNativeNames) {
  const ZORUnicodeString name = ZORUnicodeString::FromNativeBytes("caf\xE9");
#if defined(_WIN32)
  EXPECT_EQ(name.Units(), std::u16string(u"caf\uFFFD"));  // Windows names are UTF-8 here
  EXPECT_EQ(name.ConvertToChar(), "caf\xEF\xBF\xBD");
#else
  EXPECT_EQ(name.Units(), std::u16string(u"caf\xDCE9"));
  EXPECT_EQ(name.ConvertToChar(), "caf\xE9");
  EXPECT_STREQ((name + ZORUnicodeString("/x")).c_str(), "caf\xE9/x");
#endif
  EXPECT_TRUE(ZORUnicodeString::FromNativeBytes(nullptr).IsEmpty());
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
