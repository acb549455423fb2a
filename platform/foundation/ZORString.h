// ZORString: an 8-bit text value (bytes, UTF-8 by convention).
//
// Positions and lengths count bytes and are 0-based; a search that finds nothing
// gives -1. Operations that take a position or a length clamp it to the string
// instead of failing: a start past the end gives the empty text, a length that
// runs past the end stops at the end, a negative length gives the empty text.
// Nothing here reinterprets the bytes; ZORUnicodeString does the decoding.
//
// A ZORString is a plain value: copies are independent, and one object may be
// read from several threads at once as long as none of them changes it.
#pragma once

#include <cstddef>
#include <string>

#include "ZORFoundationExport.h"

enum class ZORSearchMode { Forward, Backward };

class ZOR_FOUNDATION_API ZORString {
 public:
  ZORString() = default;
  // A null pointer gives the empty string.
  ZORString(const char* text) : bytes_(text != nullptr ? text : "") {}  // NOLINT: implicit by design
  ZORString(const char* bytes, int length);
  explicit ZORString(std::string bytes) : bytes_(std::move(bytes)) {}

  // Null-terminated view, valid until this string next changes or goes.
  const char* c_str() const noexcept { return bytes_.c_str(); }
  const char* CastToCharPtr() const noexcept { return bytes_.c_str(); }
  const std::string& Bytes() const noexcept { return bytes_; }

  int GetLengthInChar() const noexcept { return static_cast<int>(bytes_.size()); }
  int GetLengthInByte() const noexcept { return static_cast<int>(bytes_.size()); }
  bool IsEmpty() const noexcept { return bytes_.empty(); }

  ZORString SubString(int start, int length) const;

  // 0-based position of the first occurrence of text at or after from, or -1.
  int FindPosition(const ZORString& text, int from = 0) const noexcept;
  // Forward: as FindPosition. Backward: the last occurrence that starts at or
  // before from (from < 0 means the end of the string).
  int SearchSubString(const ZORString& text, int from = 0,
                      ZORSearchMode mode = ZORSearchMode::Forward) const noexcept;

  // Replaces every occurrence of oldText by newText, scanning left to right
  // without rescanning what was inserted; an empty oldText replaces nothing.
  // Returns the number of replacements made.
  int ReplaceSubString(const ZORString& oldText, const ZORString& newText);

  ZORString& operator+=(const ZORString& other) {
    bytes_ += other.bytes_;
    return *this;
  }
  ZORString& operator+=(const char* text) {
    if (text != nullptr) bytes_ += text;
    return *this;
  }

  friend ZORString operator+(const ZORString& a, const ZORString& b) {
    std::string joined;
    joined.reserve(a.bytes_.size() + b.bytes_.size());
    joined += a.bytes_;
    joined += b.bytes_;
    return ZORString(std::move(joined));
  }
  friend ZORString operator+(const ZORString& a, const char* b) { return a + ZORString(b); }
  friend ZORString operator+(const char* a, const ZORString& b) { return ZORString(a) + b; }

  friend bool operator==(const ZORString& a, const ZORString& b) noexcept { return a.bytes_ == b.bytes_; }
  friend bool operator!=(const ZORString& a, const ZORString& b) noexcept { return a.bytes_ != b.bytes_; }
  friend bool operator==(const ZORString& a, const char* b) noexcept { return a.bytes_ == (b != nullptr ? b : ""); }
  friend bool operator!=(const ZORString& a, const char* b) noexcept { return !(a == b); }
  friend bool operator==(const char* a, const ZORString& b) noexcept { return b == a; }
  friend bool operator!=(const char* a, const ZORString& b) noexcept { return !(b == a); }
  friend bool operator<(const ZORString& a, const ZORString& b) noexcept { return a.bytes_ < b.bytes_; }

 private:
  std::string bytes_;
};
