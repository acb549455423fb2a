#include "ZORUtf8.h"

#include "detail/ZORWordScan.h"

#include <cstdint>
#include <cstring>

namespace zor {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
// A byte b kept by the KeepingBytes pair is the lone surrogate kByteEscape + b.
constexpr char32_t kByteEscape = 0xDC00;

// Length of the well-formed sequence that starts at bytes[i], or 0 when the
// bytes there are ill-formed; *consumed receives how many bytes the ill-formed
// subpart spans (at least 1), *code the decoded code point on success.
std::size_t DecodeOne(const unsigned char* s, std::size_t n, std::size_t i, char32_t* code,
                      std::size_t* consumed) {
  const unsigned char b0 = s[i];
  *consumed = 1;
  if (b0 < 0x80) {
    *code = b0;
    return 1;
  }
  std::size_t len;
  char32_t cp;
  unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
  // C0 and C1 could only begin overlong forms of ASCII, and 80 to BF are continuation bytes, so
  // all of them fall to the last branch as one-byte errors.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
    cp = b0 & 0x1Fu;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    cp = b0 & 0x0Fu;
    if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    cp = b0 & 0x07u;
    if (b0 == 0xF0) lo = 0x90;  // no overlong forms
    if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  // The consumed count grows only after a byte is accepted, so the offending byte is decoded
  // afresh: E2 82 41 fails with 2 consumed, and 41 is then read as "A".
  for (std::size_t k = 1; k < len; ++k) {
    if (i + k >= n) return 0;
    const unsigned char b = s[i + k];
    const unsigned char min = k == 1 ? lo : 0x80;
    const unsigned char max = k == 1 ? hi : 0xBF;
    if (b < min || b > max) return 0;
    cp = (cp << 6) | (b & 0x3Fu);
    *consumed = k + 1;
  }
  *code = cp;
  return len;
}

template <bool kKeepBytes>
std::u16string Decode(const char* bytes, std::size_t size) {
  std::u16string out;
  if (bytes == nullptr) return out;
  out.reserve(size);
  const auto* s = reinterpret_cast<const unsigned char*>(bytes);
  std::size_t i = 0;
  while (i < size) {
    if (s[i] < 0x80) {  // fast path for ASCII runs
      out.push_back(static_cast<char16_t>(s[i]));
      ++i;
      continue;
    }
    char32_t cp = 0;
    std::size_t consumed = 1;
    const std::size_t len = DecodeOne(s, size, i, &cp, &consumed);
    if (len == 0) {
      if constexpr (kKeepBytes) {
        // Byte by byte: every byte of an ill-formed subpart is 0x80 or above.
        out.push_back(static_cast<char16_t>(kByteEscape + s[i]));
        ++i;
      } else {
        out.push_back(kReplacement);
        i += consumed;
      }
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

}  // namespace

std::u16string DecodeUtf8(const char* bytes, std::size_t size) { return Decode<false>(bytes, size); }

std::u16string DecodeUtf8KeepingBytes(const char* bytes, std::size_t size) { return Decode<true>(bytes, size); }

std::size_t FindInvalidUtf8(const char* bytes, std::size_t size, std::size_t from, std::size_t* length) {
  if (bytes == nullptr) return size;
  const auto* s = reinterpret_cast<const unsigned char*>(bytes);
  std::size_t i = from;
  while (i < size) {
    // Catalogue files are mostly ASCII: skip it eight bytes at a time.
    i = wordscan::AsciiEnd(s, i, size);
    if (i >= size) break;
    if (s[i] < 0x80) {
      ++i;
      continue;
    }
    char32_t cp = 0;
    std::size_t consumed = 1;
    const std::size_t len = DecodeOne(s, size, i, &cp, &consumed);
    if (len == 0) {
      if (length != nullptr) *length = consumed;
      return i;
    }
    i += len;
  }
  return size;
}

bool IsValidUtf8(const char* bytes, std::size_t size) { return FindInvalidUtf8(bytes, size, 0, nullptr) == size; }

namespace {

template <bool kKeepBytes>
std::string Encode(const char16_t* units, std::size_t size) {
  std::string out;
  if (units == nullptr) return out;
  out.reserve(size);
  for (std::size_t i = 0; i < size; ++i) {
    char32_t cp = units[i];
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < size && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(units[i + 1]) - 0xDC00);
      ++i;
    } else if (kKeepBytes && cp >= kByteEscape + 0x80 && cp <= kByteEscape + 0xFF) {
      out.push_back(static_cast<char>(cp - kByteEscape));
      continue;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace

std::string EncodeUtf8(const char16_t* units, std::size_t size) { return Encode<false>(units, size); }

std::string EncodeUtf8KeepingBytes(const char16_t* units, std::size_t size) { return Encode<true>(units, size); }

}  // namespace zor
