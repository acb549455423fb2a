/*
 * Runs the out-of-line string operations through the shared clamp, search and replace templates
 * over the raw bytes, so a position or cut can fall inside a multi-byte UTF-8 character.
 */
#include "ZORString.h"

#include "ZORTextSearch.h"

// Takes exactly length bytes, embedded zeros included; a null pointer or a length of zero or less
// leaves the string empty.
ZORString::ZORString(const char* bytes, int length) {
  if (bytes != nullptr && length > 0) bytes_.assign(bytes, static_cast<std::size_t>(length));
}

ZORString ZORString::SubString(int start, int length) const {
  const auto range = zor::ClampRange(start, length, bytes_.size());
  return ZORString(bytes_.substr(range.first, range.second));
}

int ZORString::FindPosition(const ZORString& text, int from) const noexcept {
  return zor::FindForward(bytes_, text.bytes_, from);
}

int ZORString::SearchSubString(const ZORString& text, int from, ZORSearchMode mode) const noexcept {
  return mode == ZORSearchMode::Forward ? zor::FindForward(bytes_, text.bytes_, from)
                                        : zor::FindBackward(bytes_, text.bytes_, from);
}

int ZORString::ReplaceSubString(const ZORString& oldText, const ZORString& newText) {
  return zor::ReplaceAll(bytes_, oldText.bytes_, newText.bytes_);
}
