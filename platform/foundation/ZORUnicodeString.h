// ZORUnicodeString: a user-visible text held as UTF-16 code units.
//
// Built from 8-bit text, it decodes UTF-8 and replaces every ill-formed sequence
// by U+FFFD; its 8-bit views encode UTF-8. Names from the system are the
// exception on POSIX systems, where a name is bytes that need not be UTF-8:
// FromNativeBytes keeps each byte of an ill-formed sequence as the lone
// surrogate U+DC00 + byte, and the 8-bit views give such a surrogate back as
// its byte, so that the name survives the round trip (ZORUtf8.h).
// Positions and lengths count UTF-16 code units, are 0-based, and are clamped
// as those of ZORString; a search that finds nothing gives -1.
//
// Thread safety: const operations may run on several threads at once, except
// c_str(), which fills a cache inside the object; ConvertToChar() has no such
// cache and is safe to call concurrently.
#pragma once

#include <string>

#include "ZORFoundationExport.h"
#include "ZORString.h"

class ZOR_FOUNDATION_API ZORUnicodeString {
 public:
  ZORUnicodeString() = default;
  // 8-bit text, decoded as UTF-8; a null pointer gives the empty string.
  ZORUnicodeString(const char* utf8);  // NOLINT: implicit by design
  explicit ZORUnicodeString(const ZORString& utf8);
  explicit ZORUnicodeString(std::u16string units) : units_(std::move(units)) {}
  // A name as the system gives it (an environment value, a folder name): on
  // POSIX systems its bytes, each byte that is not part of UTF-8 kept so
  // that the 8-bit views give it back; on Windows UTF-8, as above. A null
  // pointer gives the empty string.
  static ZORUnicodeString FromNativeBytes(const char* bytes);

  ZORUnicodeString(const ZORUnicodeString& other) : units_(other.units_) {}
  // The moved-from string is left empty, its 8-bit view included.
  ZORUnicodeString(ZORUnicodeString&& other) noexcept : units_(std::move(other.units_)) {
    other.units_.clear();
    other.Changed();
  }
  ZORUnicodeString& operator=(const ZORUnicodeString& other);
  ZORUnicodeString& operator=(ZORUnicodeString&& other) noexcept;
  ZORUnicodeString& operator=(const char* utf8);
  ~ZORUnicodeString() = default;

  // Builds from 8-bit text (UTF-8), replacing the current content.
  void BuildFromChar(const char* utf8);

  // UTF-8 view, null-terminated, valid until the string next changes or goes.
  const char* c_str() const;
  const char* ConvertToChar(ZORString& out) const;  // also returns out.c_str()
  ZORString ConvertToChar() const;

  const std::u16string& Units() const noexcept { return units_; }
  int GetLengthInChar() const noexcept { return static_cast<int>(units_.size()); }
  bool IsEmpty() const noexcept { return units_.empty(); }

  ZORUnicodeString SubString(int start, int length) const;
  int FindPosition(const ZORUnicodeString& text, int from = 0) const noexcept;
  int SearchSubString(const ZORUnicodeString& text, int from = 0,
                      ZORSearchMode mode = ZORSearchMode::Forward) const noexcept;
  // Replaces every occurrence, as ZORString::ReplaceSubString; returns the count.
  int ReplaceSubString(const ZORUnicodeString& oldText, const ZORUnicodeString& newText);

  ZORUnicodeString& operator+=(const ZORUnicodeString& other);
  friend ZORUnicodeString operator+(const ZORUnicodeString& a, const ZORUnicodeString& b) {
    ZORUnicodeString joined(a);
    joined += b;
    return joined;
  }

  friend bool operator==(const ZORUnicodeString& a, const ZORUnicodeString& b) noexcept {
    return a.units_ == b.units_;
  }
  friend bool operator!=(const ZORUnicodeString& a, const ZORUnicodeString& b) noexcept {
    return a.units_ != b.units_;
  }
  // Compares with 8-bit text decoded as UTF-8.
  friend bool operator==(const ZORUnicodeString& a, const char* b) { return a.EqualsUtf8(b); }
  friend bool operator!=(const ZORUnicodeString& a, const char* b) { return !a.EqualsUtf8(b); }
  friend bool operator==(const char* a, const ZORUnicodeString& b) { return b.EqualsUtf8(a); }
  friend bool operator!=(const char* a, const ZORUnicodeString& b) { return !b.EqualsUtf8(a); }
  friend bool operator<(const ZORUnicodeString& a, const ZORUnicodeString& b) noexcept {
    return a.units_ < b.units_;
  }

 private:
  bool EqualsUtf8(const char* utf8) const;
  void Changed() noexcept { utf8Valid_ = false; }

  std::u16string units_;
  mutable std::string utf8_;
  mutable bool utf8Valid_ = false;
};
