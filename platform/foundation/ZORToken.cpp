/*
 * Cuts a private copy of the text into tokens by moving one cursor forward; the separators are
 * given per call and may differ between calls.
 */
#include "ZORToken.h"

ZORToken::ZORToken(const ZORUnicodeString& text, int /*flags*/) : text_(text) {}

ZORUnicodeString ZORToken::GetNextToken(const ZORUnicodeString& separators, ZORUnicodeString* delimiter) {
  const std::u16string& units = text_.Units();
  const std::u16string& seps = separators.Units();
  const auto isSeparator = [&seps](char16_t c) { return seps.find(c) != std::u16string::npos; };
  while (position_ < units.size() && isSeparator(units[position_])) ++position_;
  const std::size_t start = position_;
  while (position_ < units.size() && !isSeparator(units[position_])) ++position_;
  // The cursor stays on this separator. The next call skips it, unless its own set lacks that
  // character, which then begins the next token.
  if (delimiter != nullptr) {
    *delimiter = position_ < units.size() ? ZORUnicodeString(std::u16string(1, units[position_]))
                                          : ZORUnicodeString();
  }
  return ZORUnicodeString(units.substr(start, position_ - start));
}
