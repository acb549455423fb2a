// ZORToken: runs of separators are skipped; an empty token means the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZORToken.h"

namespace {

// Splits a text by draining a tokenizer into a vector, so that a whole split can be compared with
// one table row; the last test reads the delimiter out-parameter directly. The first empty token
// ends the loop, and one further call checks that the end repeats.
std::vector<std::string> Tokens(const char* text, const char* separators) {
  ZORToken token(ZORUnicodeString(text), 0);
  std::vector<std::string> tokens;
  for (;;) {
    const ZORUnicodeString next = token.GetNextToken(ZORUnicodeString(separators));
    if (next.IsEmpty()) break;
    tokens.push_back(next.ConvertToChar().Bytes());
    // Up to 17 tokens get in; the check after the loop then fails if the tokenizer still yields
    // text.
    if (tokens.size() > 16) break;  // a tokenizer that never ends must not hang the suite
  }
  EXPECT_TRUE(token.GetNextToken(ZORUnicodeString(separators)).IsEmpty()) << "the end stays the end";
  return tokens;
}

struct TokenCase {
  const char* text;
  const char* separators;
  std::vector<std::string> tokens;
};

TEST(ZORToken, Table) {
  const TokenCase cases[] = {
      {"NotDefined_A_B_M_N", "_", {"NotDefined", "A", "B", "M", "N"}},
      {"a__b_", "_", {"a", "b"}},
      {"__a", "_", {"a"}},
      {"", "_", {}},
      {"___", "_", {}},
      {"abc", "_", {"abc"}},
      {"a;b,c", ";,", {"a", "b", "c"}},
      {"\xC3\xA9_\xE2\x82\xAC", "_", {"\xC3\xA9", "\xE2\x82\xAC"}},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Tokens(c.text, c.separators), c.tokens);
  }
}

TEST(ZORToken, DelimiterTellsWhatEndedTheToken) {
  ZORToken token(ZORUnicodeString("a;b"), 0);
  // The preset shows that the first call writes, and the ";" left behind that the last one clears.
  ZORUnicodeString delimiter("unset");
  EXPECT_EQ(token.GetNextToken(ZORUnicodeString(";,"), &delimiter), "a");
  EXPECT_EQ(delimiter, ";");
  EXPECT_EQ(token.GetNextToken(ZORUnicodeString(";,"), &delimiter), "b");
  EXPECT_TRUE(delimiter.IsEmpty());
}

}  // namespace
