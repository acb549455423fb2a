#include "ZORUnicodeString.h"

#include <cstring>

#include "ZORTextSearch.h"
#include "ZORUtf8.h"

ZORUnicodeString::ZORUnicodeString(const char* utf8) {
  if (utf8 != nullptr) units_ = zor::DecodeUtf8(utf8, std::strlen(utf8));
}

ZORUnicodeString::ZORUnicodeString(const ZORString& utf8)
    : units_(zor::DecodeUtf8(utf8.Bytes().data(), utf8.Bytes().size())) {}

ZORUnicodeString& ZORUnicodeString::operator=(const ZORUnicodeString& other) {
  if (this != &other) {
    units_ = other.units_;
    Changed();
  }
  return *this;
}

ZORUnicodeString& ZORUnicodeString::operator=(ZORUnicodeString&& other) noexcept {
  // Without this test a self-move would reach the clear() below and lose the text.
  if (this != &other) {
    units_ = std::move(other.units_);
    // The standard leaves a moved-from string with an unspecified value, so it is emptied
    // explicitly and its cached view dropped with it.
    other.units_.clear();
    other.Changed();
    Changed();
  }
  return *this;
}

ZORUnicodeString& ZORUnicodeString::operator=(const char* utf8) {
  BuildFromChar(utf8);
  return *this;
}

void ZORUnicodeString::BuildFromChar(const char* utf8) {
  units_ = utf8 != nullptr ? zor::DecodeUtf8(utf8, std::strlen(utf8)) : std::u16string();
  Changed();
}

namespace {

// The 8-bit view. On POSIX systems a name's bytes that are not UTF-8, kept as
// lone surrogates (FromNativeBytes), come back as they were: a folder named
// so is then opened under its own name.
std::string EightBit(const std::u16string& units) {
#if defined(_WIN32)
  return zor::EncodeUtf8(units.data(), units.size());
#else
  return zor::EncodeUtf8KeepingBytes(units.data(), units.size());
#endif
}

}  // namespace

ZORUnicodeString ZORUnicodeString::FromNativeBytes(const char* bytes) {
  if (bytes == nullptr) return ZORUnicodeString();
#if defined(_WIN32)
  return ZORUnicodeString(bytes);
#else
  return ZORUnicodeString(zor::DecodeUtf8KeepingBytes(bytes, std::strlen(bytes)));
#endif
}

const char* ZORUnicodeString::c_str() const {
  if (!utf8Valid_) {
    utf8_ = EightBit(units_);
    utf8Valid_ = true;
  }
  return utf8_.c_str();
}

ZORString ZORUnicodeString::ConvertToChar() const { return ZORString(EightBit(units_)); }

const char* ZORUnicodeString::ConvertToChar(ZORString& out) const {
  out = ConvertToChar();
  return out.c_str();
}

ZORUnicodeString ZORUnicodeString::SubString(int start, int length) const {
  const auto range = zor::ClampRange(start, length, units_.size());
  return ZORUnicodeString(units_.substr(range.first, range.second));
}

int ZORUnicodeString::FindPosition(const ZORUnicodeString& text, int from) const noexcept {
  return zor::FindForward(units_, text.units_, from);
}

int ZORUnicodeString::SearchSubString(const ZORUnicodeString& text, int from,
                                      ZORSearchMode mode) const noexcept {
  return mode == ZORSearchMode::Forward ? zor::FindForward(units_, text.units_, from)
                                        : zor::FindBackward(units_, text.units_, from);
}

int ZORUnicodeString::ReplaceSubString(const ZORUnicodeString& oldText, const ZORUnicodeString& newText) {
  const int count = zor::ReplaceAll(units_, oldText.units_, newText.units_);
  // With no match the units are untouched, so the cached view stays valid.
  if (count > 0) Changed();
  return count;
}

ZORUnicodeString& ZORUnicodeString::operator+=(const ZORUnicodeString& other) {
  units_ += other.units_;
  Changed();
  return *this;
}

// The 8-bit side is decoded first, so an ill-formed sequence in it equals a U+FFFD here.
bool ZORUnicodeString::EqualsUtf8(const char* utf8) const {
  if (utf8 == nullptr) return units_.empty();
  return units_ == zor::DecodeUtf8(utf8, std::strlen(utf8));
}
