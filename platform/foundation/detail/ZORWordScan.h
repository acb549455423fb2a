// ZORWordScan: the reader's scans eight bytes at a time, with their slow twins.
// Private to the project (the foundation, and the key parser and the user
// type index of the library, which include it as "detail/ZORWordScan.h"); the
// one place for word loads,
// byte masks, prefetch hints and any compiler builtin or byte order test.
//
// A word is eight bytes loaded with memcpy (no alignment needed, no aliasing
// question). The masks say only whether a word holds a byte of a class, which
// does not depend on the byte order: the scans find the exact byte one at a
// time from the first word that holds one, so no byte order test and no
// count-trailing-zeros builtin is needed. The one compiler builtin, the
// prefetch hint, is used only where the build found it (ZOR_HAVE_BUILTIN_PREFETCH,
// set by a CMake check in platform/foundation/CMakeLists.txt; every target
// that compiles a user of this header takes ${ZOR_FOUNDATION_DEFINITIONS}).
//
// Every scan reads bytes [from, end) only: never a byte at or past end, so a
// scan that ends right before an unreadable page is safe. Each fast scan has
// a slow twin (Slow*) that gives the same answer on every input; the unit
// test RscWordScanTest compares them. The CMake setting ZOR_WORDSCAN_SLOW
// (say "key;text"; the names are key, text, ascii and dot, and two of the
// reader's own: utf8, which makes it check every item for ill-formed UTF-8,
// not only those a scan saw a byte from 0x80 up in, entry, which turns off
// its shortcuts for entries written the usual way, and window, which makes it
// begin every item of a window, also near its end) makes the scans it names
// their twins, for measuring what each is worth.
//
// Pure functions: any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(ZOR_HAVE_SSE2) && ZOR_HAVE_SSE2
#  include <emmintrin.h>
#endif

namespace zor {
namespace wordscan {

using Word = std::uint64_t;
constexpr std::size_t kWordBytes = sizeof(Word);

constexpr Word Repeat(unsigned char byte) noexcept { return 0x0101010101010101ULL * byte; }
constexpr Word kLow7 = Repeat(0x7F);
constexpr Word kHigh = Repeat(0x80);

inline Word Load(const unsigned char* p) noexcept {
  Word word;
  std::memcpy(&word, p, sizeof word);
  return word;
}
inline Word Load(const char* p) noexcept { return Load(reinterpret_cast<const unsigned char*>(p)); }

// The high bit of every byte of word that is 0, and no other bit.
constexpr Word ZeroBytes(Word word) noexcept { return ~(((word & kLow7) + kLow7) | word | kLow7); }
// The high bit of every byte of word equal to byte.
constexpr Word BytesEqual(Word word, unsigned char byte) noexcept { return ZeroBytes(word ^ Repeat(byte)); }
// The high bit of every byte of word below limit (1 to 0x80): adding 0x80 -
// limit to the low seven bits leaves the high bit clear exactly for those,
// with no carry into the next byte.
constexpr Word BytesBelow(Word word, unsigned char limit) noexcept {
  return ~((word & kLow7) + Repeat(static_cast<unsigned char>(0x80 - limit))) & ~word & kHigh;
}
// The high bit of every byte of word from 0x80 up.
constexpr Word NonAsciiBytes(Word word) noexcept { return word & kHigh; }

// A hint that p is read soon; does nothing where the build has no prefetch.
inline void Prefetch(const void* p) noexcept {
#if defined(ZOR_HAVE_BUILTIN_PREFETCH) && ZOR_HAVE_BUILTIN_PREFETCH
  __builtin_prefetch(p);
#else
  (void)p;
#endif
}

// What ends a bare key: blanks, line ends, "=", ";", the double quote, NUL.
constexpr bool IsKeyStop(unsigned char c) noexcept {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '=' || c == ';' || c == '"' || c == '\0';
}
// What ends the plain run of a quoted text: the quote, a backslash, line
// ends, NUL.
constexpr bool IsTextStop(unsigned char c) noexcept {
  return c == '"' || c == '\\' || c == '\n' || c == '\r' || c == '\0';
}

// KeyEnd and TextEnd also tell whether a byte from 0x80 up stands before the
// stop: *nonAscii becomes true when one does and is left as it was otherwise,
// so that the reader checks UTF-8 only where such a byte was passed (most
// catalogues are ASCII throughout) instead of reading every item again.
inline std::size_t SlowKeyEnd(const unsigned char* p, std::size_t from, std::size_t end, bool* nonAscii) noexcept {
  for (; from < end && !IsKeyStop(p[from]); ++from) {
    if (p[from] >= 0x80) *nonAscii = true;
  }
  return from;
}
inline std::size_t SlowTextEnd(const unsigned char* p, std::size_t from, std::size_t end, bool* nonAscii) noexcept {
  for (; from < end && !IsTextStop(p[from]); ++from) {
    if (p[from] >= 0x80) *nonAscii = true;
  }
  return from;
}
inline std::size_t SlowAsciiEnd(const unsigned char* p, std::size_t from, std::size_t end) noexcept {
  while (from < end && p[from] < 0x80) ++from;
  return from;
}

// The first stop of Stops in [from, end), or end, eight bytes at a time:
// Stops::InWord(word) marks the bytes of a word that may be stops (some that
// Stops::Is then passes), and Stops::Slow goes on from the last whole word.
template <class Stops>
inline std::size_t WordStopEnd(const unsigned char* p, std::size_t from, std::size_t end, bool* nonAscii) noexcept {
  Word seen = 0;  // every byte passed, folded: its high bits tell a byte from 0x80 up
  for (; end - from >= kWordBytes; from += kWordBytes) {
    const Word word = Load(p + from);
    if (Stops::InWord(word) == 0) {
      seen |= word;
      continue;
    }
    for (std::size_t k = 0; k < kWordBytes; ++k) {
      if (Stops::Is(p[from + k])) {
        if ((seen & kHigh) != 0) *nonAscii = true;
        return from + k;
      }
      seen |= p[from + k];
    }
  }
  if ((seen & kHigh) != 0) *nonAscii = true;
  return Stops::Slow(p, from, end, nonAscii);
}

// A word holds a key stop when it holds a byte below 0x23 (blanks, line
// ends, NUL and the double quote are all there, with "!" and a few control
// bytes, which the byte loop passes), "=" or ";".
struct KeyStops {
  static Word InWord(Word word) noexcept { return BytesBelow(word, 0x23) | BytesEqual(word, '=') | BytesEqual(word, ';'); }
  static bool Is(unsigned char c) noexcept { return IsKeyStop(c); }
#if defined(ZOR_HAVE_SSE2) && ZOR_HAVE_SSE2
  static __m128i InBlock(__m128i block) noexcept;  // the same for sixteen bytes
#endif
  static std::size_t Slow(const unsigned char* p, std::size_t from, std::size_t end, bool* nonAscii) noexcept {
    return SlowKeyEnd(p, from, end, nonAscii);
  }
};
// A word holds a text stop when it holds a byte below 0x0E (NUL, LF, CR, and
// tab and a few control bytes, which the byte loop passes), "\"" or "\\".
struct TextStops {
  static Word InWord(Word word) noexcept {
    return BytesBelow(word, 0x0E) | BytesEqual(word, '"') | BytesEqual(word, '\\');
  }
  static bool Is(unsigned char c) noexcept { return IsTextStop(c); }
#if defined(ZOR_HAVE_SSE2) && ZOR_HAVE_SSE2
  static __m128i InBlock(__m128i block) noexcept;  // the same for sixteen bytes
#endif
  static std::size_t Slow(const unsigned char* p, std::size_t from, std::size_t end, bool* nonAscii) noexcept {
    return SlowTextEnd(p, from, end, nonAscii);
  }
};

// The first key stop in [from, end), or end, eight bytes at a time.
// Pays: the whole process (bench/process/process_library, 200,000 entries,
// one core, hyperfine, mean of 15 runs) takes 63.1 ms against 68.9 ms with
// the slow twin (ZOR_WORDSCAN_SLOW=key), the standard catalogue shape.
inline std::size_t WordKeyEnd(const unsigned char* p, std::size_t from, std::size_t end, bool* nonAscii) noexcept {
  return WordStopEnd<KeyStops>(p, from, end, nonAscii);
}

// The first text stop in [from, end), or end, eight bytes at a time.
// Pays: as above, with texts of about 500 bytes, 179.1 ms against 235.4 ms
// with the slow twin (ZOR_WORDSCAN_SLOW=text); on the standard shape 63.1 ms
// against 65.1 ms.
inline std::size_t WordTextEnd(const unsigned char* p, std::size_t from, std::size_t end, bool* nonAscii) noexcept {
  return WordStopEnd<TextStops>(p, from, end, nonAscii);
}

#if defined(ZOR_HAVE_SSE2) && ZOR_HAVE_SSE2
// Sixteen bytes at a time, where the build found SSE2 (ZOR_HAVE_SSE2: every
// x86-64 build; a 32-bit x86 build only when its flags allow SSE2). A block's
// byte masks have bit k for byte k, whatever the byte order.
constexpr std::size_t kBlockBytes = 16;

inline __m128i LoadBlock(const unsigned char* p) noexcept {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
// The bytes of block that are at most limit (unsigned).
inline __m128i BlockAtMost(__m128i block, unsigned char limit) noexcept {
  return _mm_cmpeq_epi8(_mm_min_epu8(block, _mm_set1_epi8(static_cast<char>(limit))), block);
}
inline __m128i BlockEqual(__m128i block, unsigned char byte) noexcept {
  return _mm_cmpeq_epi8(block, _mm_set1_epi8(static_cast<char>(byte)));
}
inline unsigned BlockMask(__m128i marks) noexcept { return static_cast<unsigned>(_mm_movemask_epi8(marks)); }

// The position of the lowest set bit of mask (not 0).
inline unsigned LowestBit(unsigned mask) noexcept {
#  if defined(ZOR_HAVE_BUILTIN_CTZLL) && ZOR_HAVE_BUILTIN_CTZLL
  return static_cast<unsigned>(__builtin_ctzll(mask));
#  else
  unsigned at = 0;
  for (; (mask & 1u) == 0; mask >>= 1) ++at;
  return at;
#  endif
}

inline __m128i KeyStops::InBlock(__m128i block) noexcept {
  return _mm_or_si128(_mm_or_si128(BlockAtMost(block, 0x22), BlockEqual(block, '=')), BlockEqual(block, ';'));
}
inline __m128i TextStops::InBlock(__m128i block) noexcept {
  return _mm_or_si128(_mm_or_si128(BlockAtMost(block, 0x0D), BlockEqual(block, '"')), BlockEqual(block, '\\'));
}

// The first byte of the block at from whose mask bit is set in candidates and
// that Stops::Is accepts, with its offset in *at; false when there is none.
// The bytes before it that are from 0x80 up set *nonAscii.
template <class Stops>
inline bool StopInBlock(const unsigned char* p, std::size_t from, unsigned candidates, unsigned high,
                        unsigned* at, bool* nonAscii) noexcept {
  for (; candidates != 0; candidates &= candidates - 1) {
    const unsigned k = LowestBit(candidates);
    if (Stops::Is(p[from + k])) {
      if ((high & ((1u << k) - 1)) != 0) *nonAscii = true;
      *at = k;
      return true;
    }
  }
  return false;
}
#endif

// KeyEnd and TextEnd: sixteen bytes at a time where the build has SSE2, then
// (and elsewhere) eight at a time, then byte by byte.
// Pays: the whole process (bench/process/process_library, one core,
// hyperfine, mean of 30 runs), texts of about 500 bytes, 100,000 entries:
// 97.9 ms against 110.4 ms by words (a build with ZOR_HAVE_SSE2=0), 27 %
// fewer instructions (callgrind); the standard shape at 100,000 entries
// 40.2 ms against 42.6 ms, 8 % fewer instructions (at 1,000,000 entries the
// difference was within the noise of a shared machine).
// The first stop of Stops in [from, end), or end: sixteen bytes at a time
// where the build has SSE2, then eight at a time (WordStopEnd).
template <class Stops>
inline std::size_t BlockStopEnd(const unsigned char* p, std::size_t from, std::size_t end, bool* nonAscii) noexcept {
#if defined(ZOR_HAVE_SSE2) && ZOR_HAVE_SSE2
  __m128i seen = _mm_setzero_si128();
  for (; end - from >= kBlockBytes; from += kBlockBytes) {
    const __m128i block = LoadBlock(p + from);
    const unsigned candidates = BlockMask(Stops::InBlock(block));
    if (candidates != 0) {
      unsigned at = 0;
      if (StopInBlock<Stops>(p, from, candidates, BlockMask(block), &at, nonAscii)) {
        if (BlockMask(seen) != 0) *nonAscii = true;
        return from + at;
      }
    }
    seen = _mm_or_si128(seen, block);
  }
  if (BlockMask(seen) != 0) *nonAscii = true;
#endif
  return WordStopEnd<Stops>(p, from, end, nonAscii);
}

inline std::size_t KeyEnd(const unsigned char* p, std::size_t from, std::size_t end, bool* nonAscii) noexcept {
#if defined(ZOR_WORDSCAN_SLOW_KEY)
  return SlowKeyEnd(p, from, end, nonAscii);
#else
  return BlockStopEnd<KeyStops>(p, from, end, nonAscii);
#endif
}

inline std::size_t TextEnd(const unsigned char* p, std::size_t from, std::size_t end, bool* nonAscii) noexcept {
#if defined(ZOR_WORDSCAN_SLOW_TEXT)
  return SlowTextEnd(p, from, end, nonAscii);
#else
  return BlockStopEnd<TextStops>(p, from, end, nonAscii);
#endif
}

// The first byte from 0x80 up in [from, end), or end.
// Pays: as above, 63.1 ms against 66.1 ms with the slow twin
// (ZOR_WORDSCAN_SLOW=ascii) on the standard shape, 179.1 ms against 211.3 ms
// with texts of about 500 bytes.
inline std::size_t AsciiEnd(const unsigned char* p, std::size_t from, std::size_t end) noexcept {
#if !defined(ZOR_WORDSCAN_SLOW_ASCII)
  for (; end - from >= kWordBytes; from += kWordBytes) {
    if (NonAsciiBytes(Load(p + from)) != 0) break;  // the byte loop finds it within this word
  }
#endif
  return SlowAsciiEnd(p, from, end);
}

// How many "." lie in [from, end): for the key parser, which needs only the
// count of a tail's dots and then the place of one of its last three. A
// word's mask holds one bit per dot, at the top of its byte; shifted down
// and multiplied by 0x0101..., its bytes sum into the top byte.
// Pays: noting every dot's place instead, a word at a time, took 8 % more
// instructions for a load of long keys (27 dots each), 1.5 % for the
// standard shape (callgrind, 100,000 entries: 469.1 M against 433.1 M, and
// 243.9 M against 240.2 M).
inline std::size_t SlowDotCount(const unsigned char* p, std::size_t from, std::size_t end) noexcept {
  std::size_t count = 0;
  for (; from < end; ++from) count += p[from] == '.' ? 1 : 0;
  return count;
}
inline std::size_t DotCount(const unsigned char* p, std::size_t from, std::size_t end) noexcept {
  std::size_t count = 0;
#if !defined(ZOR_WORDSCAN_SLOW_DOT)
  for (; end - from >= kWordBytes; from += kWordBytes) {
    const Word found = BytesEqual(Load(p + from), '.');
    count += static_cast<std::size_t>(((found >> 7) * Repeat(1)) >> 56);
  }
#endif
  return count + SlowDotCount(p, from, end);
}

}  // namespace wordscan
}  // namespace zor
