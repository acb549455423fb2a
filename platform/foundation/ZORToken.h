// ZORToken: splits a text into tokens separated by any of a set of characters.
//
// GetNextToken skips every separator in front of the next token, then returns
// the characters up to the next separator or the end. Runs of separators
// therefore never produce an empty token: the empty string means that no token
// is left (and stays the answer for every later call).
#pragma once

#include <cstddef>

#include "ZORFoundationExport.h"
#include "ZORUnicodeString.h"

class ZOR_FOUNDATION_API ZORToken {
 public:
  // The text is copied; flags are reserved and must be 0.
  explicit ZORToken(const ZORUnicodeString& text, int flags = 0);

  // separators: every code unit of it is a separator. When delimiter is not
  // null it receives the separator that ended the token (empty at the end).
  ZORUnicodeString GetNextToken(const ZORUnicodeString& separators, ZORUnicodeString* delimiter = nullptr);

 private:
  ZORUnicodeString text_;
  std::size_t position_ = 0;
};
