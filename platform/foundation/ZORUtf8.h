// UTF-8 <-> UTF-16 conversion used by ZORUnicodeString.
//
// Decoding replaces every ill-formed sequence by U+FFFD, one replacement per
// maximal ill-formed subpart (the practice Unicode recommends): overlong forms,
// encoded surrogates, code points above U+10FFFF, stray continuation bytes and
// sequences cut short all count as ill-formed. Encoding writes an unpaired
// surrogate as U+FFFD. Both functions are pure and thread-safe.
#pragma once

#include <cstddef>
#include <string>

#include "ZORFoundationExport.h"

namespace zor {

ZOR_FOUNDATION_API std::u16string DecodeUtf8(const char* bytes, std::size_t size);
ZOR_FOUNDATION_API std::string EncodeUtf8(const char16_t* units, std::size_t size);
// Names on POSIX systems are bytes, not always UTF-8. DecodeUtf8KeepingBytes
// decodes as DecodeUtf8, except that each byte of an ill-formed sequence
// becomes the lone surrogate U+DC00 + byte (U+DC80 to U+DCFF) instead of a
// U+FFFD; EncodeUtf8KeepingBytes encodes as EncodeUtf8, except that such a lone
// surrogate gives its byte back. Through the pair any bytes come back exactly
// as they were. (Well-formed UTF-8 never decodes to a lone surrogate, so the
// two kinds of text cannot be confused.)
ZOR_FOUNDATION_API std::u16string DecodeUtf8KeepingBytes(const char* bytes, std::size_t size);
ZOR_FOUNDATION_API std::string EncodeUtf8KeepingBytes(const char16_t* units, std::size_t size);
// True when the bytes are well-formed UTF-8 (what DecodeUtf8 takes without a U+FFFD).
ZOR_FOUNDATION_API bool IsValidUtf8(const char* bytes, std::size_t size);
// Offset of the first ill-formed sequence at or after from, or size when the
// rest is well-formed. *length (when not null) receives how many bytes that
// ill-formed subpart spans, the amount DecodeUtf8 replaces by one U+FFFD.
ZOR_FOUNDATION_API std::size_t FindInvalidUtf8(const char* bytes, std::size_t size, std::size_t from = 0,
                                               std::size_t* length = nullptr);

}  // namespace zor
