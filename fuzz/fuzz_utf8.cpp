// UTF-8 to UTF-16 conversion on arbitrary bytes, and back. Invariants: no
// crash on anything; well-formed UTF-8 (zor::IsValidUtf8) survives a round
// trip exactly and decodes without a replacement it did not hold itself;
// ill-formed input decodes with at least one U+FFFD; any UTF-16 (the same
// bytes read as code units) encodes to well-formed UTF-8 whose decoding gives
// the units back, unpaired surrogates replaced by U+FFFD; the pair that keeps
// bytes gives any bytes back. ZORUnicodeString agrees with the free functions
// and keeps the bytes of names from the system.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "ZORFuzzCheck.h"
#include "ZORUnicodeString.h"
#include "ZORUtf8.h"

namespace {

std::u16string WithoutLoneSurrogates(const std::u16string& units) {
  std::u16string out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    const bool high = u >= 0xD800 && u <= 0xDBFF;
    const bool low = u >= 0xDC00 && u <= 0xDFFF;
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      out += u;
      out += units[++i];
    } else {
      out += (high || low) ? char16_t(0xFFFD) : u;
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  const std::string input(bytes, size);

  const std::u16string decoded = zor::DecodeUtf8(bytes, size);
  const std::string encoded = zor::EncodeUtf8(decoded.data(), decoded.size());
  ZOR_FUZZ_CHECK(zor::IsValidUtf8(encoded.data(), encoded.size()));
  ZOR_FUZZ_CHECK(zor::DecodeUtf8(encoded.data(), encoded.size()) == decoded);
  if (zor::IsValidUtf8(bytes, size)) {
    ZOR_FUZZ_CHECK(encoded == input);
    ZOR_FUZZ_CHECK(decoded.find(char16_t(0xFFFD)) == std::u16string::npos || input.find("\xEF\xBF\xBD") != std::string::npos);
  } else {
    ZOR_FUZZ_CHECK(decoded.find(char16_t(0xFFFD)) != std::u16string::npos);
  }

  std::u16string units(size / 2, u'\0');
  if (!units.empty()) std::memcpy(&units[0], data, units.size() * 2);
  const std::string fromUnits = zor::EncodeUtf8(units.data(), units.size());
  ZOR_FUZZ_CHECK(zor::IsValidUtf8(fromUnits.data(), fromUnits.size()));
  ZOR_FUZZ_CHECK(zor::DecodeUtf8(fromUnits.data(), fromUnits.size()) == WithoutLoneSurrogates(units));

  // The pair that keeps bytes gives any bytes back exactly, and differs from
  // the plain pair only where the bytes are not UTF-8.
  const std::u16string kept = zor::DecodeUtf8KeepingBytes(bytes, size);
  ZOR_FUZZ_CHECK(zor::EncodeUtf8KeepingBytes(kept.data(), kept.size()) == input);
  if (zor::IsValidUtf8(bytes, size)) ZOR_FUZZ_CHECK(kept == decoded);

  // Strings built from text stop at its first NUL, as C text does.
  const std::string text = input.substr(0, input.find('\0'));
  const ZORUnicodeString unicode(text.c_str());
  ZOR_FUZZ_CHECK(unicode.Units() == zor::DecodeUtf8(text.data(), text.size()));
  ZOR_FUZZ_CHECK(unicode.ConvertToChar().Bytes() == zor::EncodeUtf8(unicode.Units().data(), unicode.Units().size()));
#if !defined(_WIN32)
  // A name from the system keeps its bytes through ZORUnicodeString.
  ZOR_FUZZ_CHECK(ZORUnicodeString::FromNativeBytes(text.c_str()).ConvertToChar().Bytes() == text);
#endif
  return 0;
}
