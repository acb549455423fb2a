// The reader's word scans against their slow twins: every byte value at every
// position of a word and at every alignment, generated inputs, and inputs
// that end right before a page that cannot be read.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#if !defined(_WIN32)
#  include <sys/mman.h>
#  include <unistd.h>
#endif

#include "detail/ZORWordScan.h"

namespace {

using namespace zor::wordscan;

// The dots that DotCount and its twin count.
std::size_t FastDots(const unsigned char* p, std::size_t from, std::size_t end) { return DotCount(p, from, end); }
std::size_t SlowDots(const unsigned char* p, std::size_t from, std::size_t end) { return SlowDotCount(p, from, end); }

// The scans that also tell whether they passed a byte from 0x80 up, as one
// number: the stop, doubled, plus 1 when they did. Each is run twice, with
// the flag false and true beforehand: a scan may only ever set it.
template <std::size_t (*kScan)(const unsigned char*, std::size_t, std::size_t, bool*)>
std::size_t Noting(const unsigned char* p, std::size_t from, std::size_t end) {
  bool nonAscii = false;
  const std::size_t stop = kScan(p, from, end, &nonAscii);
  bool already = true;
  if (kScan(p, from, end, &already) != stop || !already) return SIZE_MAX;
  return stop * 2 + (nonAscii ? 1 : 0);
}

struct Scan {
  const char* name;
  std::size_t (*fast)(const unsigned char*, std::size_t, std::size_t);
  std::size_t (*slow)(const unsigned char*, std::size_t, std::size_t);
  unsigned char trap;  // a byte that stops the scan, put right past the end
};
const Scan kScans[] = {
    {"key", Noting<KeyEnd>, Noting<SlowKeyEnd>, ';'},
    {"key, a byte from 0x80 up past the end", Noting<KeyEnd>, Noting<SlowKeyEnd>, 0xC3},
    {"key by words", Noting<WordKeyEnd>, Noting<SlowKeyEnd>, ';'},
    {"text", Noting<TextEnd>, Noting<SlowTextEnd>, '"'},
    {"text, a byte from 0x80 up past the end", Noting<TextEnd>, Noting<SlowTextEnd>, 0xFF},
    {"text by words", Noting<WordTextEnd>, Noting<SlowTextEnd>, '"'},
    {"ascii", AsciiEnd, SlowAsciiEnd, 0x80},
    {"dots", FastDots, SlowDots, '.'},
};

TEST(RscWordScan, MasksMarkExactlyTheBytesOfTheirClass) {
  for (unsigned value = 0; value < 256; ++value) {
    const auto byte = static_cast<unsigned char>(value);
    for (std::size_t at = 0; at < kWordBytes; ++at) {
      for (const unsigned char filler : {static_cast<unsigned char>(0x00), static_cast<unsigned char>('a'),
                                         static_cast<unsigned char>(0xFF), static_cast<unsigned char>(0x7F)}) {
        unsigned char bytes[kWordBytes];
        for (unsigned char& b : bytes) b = filler;
        bytes[at] = byte;
        const Word word = Load(bytes);
        for (std::size_t k = 0; k < kWordBytes; ++k) {
          const unsigned char here = bytes[k];
          // Which bit of the mask belongs to byte k depends on the byte order:
          // find it by loading a word that has only byte k set.
          unsigned char only[kWordBytes] = {};
          only[k] = 0x80;
          const Word bit = Load(only);
          EXPECT_EQ((ZeroBytes(word) & bit) != 0, here == 0);
          EXPECT_EQ((BytesEqual(word, '=') & bit) != 0, here == '=');
          EXPECT_EQ((NonAsciiBytes(word) & bit) != 0, here >= 0x80);
          for (const unsigned char limit : {static_cast<unsigned char>(1), static_cast<unsigned char>(0x0E),
                                            static_cast<unsigned char>(0x23), static_cast<unsigned char>(0x80)}) {
            EXPECT_EQ((BytesBelow(word, limit) & bit) != 0, here < limit) << value << " " << k << " " << +limit;
          }
        }
      }
    }
  }
}

// The widest step a scan takes: sixteen bytes where the build has SSE2.
constexpr std::size_t kWidest = 2 * kWordBytes;

TEST(RscWordScan, EveryByteAtEveryPositionAndAlignmentStopsWhereTheSlowTwinStops) {
  std::vector<unsigned char> buffer(4 * kWidest, static_cast<unsigned char>('k'));
  for (unsigned value = 0; value < 256; ++value) {
    // Loads need no alignment: where a stop stands in a word or block (at) is
    // what each step decides on, and from moves the words against memory.
    for (std::size_t from = 0; from < kWordBytes; ++from) {
      for (std::size_t length = 0; length <= 2 * kWidest + kWordBytes; ++length) {
        for (std::size_t at = 0; at <= length; ++at) {
          if (at < length) buffer[from + at] = static_cast<unsigned char>(value);
          for (const Scan& scan : kScans) {
            buffer[from + length] = scan.trap;  // past the end: must not be seen
            ASSERT_EQ(scan.fast(buffer.data(), from, from + length), scan.slow(buffer.data(), from, from + length))
                << scan.name << ": byte " << value << " at " << at << " of " << length << " from " << from;
          }
          buffer[from + at] = 'k';
          buffer[from + length] = 'k';
        }
      }
    }
  }
}

// A byte from 0x80 up before, at or after a stop, or a byte that a word or
// block takes for a possible stop (a tab, "!") that is none: the scans must
// tell the same stop and whether they passed such a byte.
TEST(RscWordScan, AByteFrom0x80UpIsToldOnlyWhenItStandsBeforeTheStop) {
  std::vector<unsigned char> buffer(4 * kWidest);
  const std::size_t length = 2 * kWidest + kWordBytes;
  for (const unsigned char stop : {static_cast<unsigned char>('"'), static_cast<unsigned char>('='),
                                   static_cast<unsigned char>('\n'), static_cast<unsigned char>('\t'),
                                   static_cast<unsigned char>('!')}) {
    for (std::size_t from = 0; from < kWordBytes; ++from) {
      for (std::size_t stopAt = 0; stopAt <= length; ++stopAt) {
        for (std::size_t highAt = 0; highAt <= length; ++highAt) {
          std::fill(buffer.begin(), buffer.end(), static_cast<unsigned char>('k'));
          if (highAt < length) buffer[from + highAt] = 0xE9;
          if (stopAt < length) buffer[from + stopAt] = stop;
          for (const Scan& scan : kScans) {
            ASSERT_EQ(scan.fast(buffer.data(), from, from + length), scan.slow(buffer.data(), from, from + length))
                << scan.name << ": stop " << +stop << " at " << stopAt << ", 0xE9 at " << highAt << " from " << from;
          }
        }
      }
    }
  }
}

TEST(RscWordScan, GeneratedInputsStopWhereTheSlowTwinStops) {
  // Keys with long dotted tails, texts with tabs and escapes, UTF-8.
  const std::string alphabet = "abcXYZ019._-...........\t \"\\=;\r\n\x01\x1A!#\xC3\xA9\xE2\x82\xAC\x7F\x80\xFF";
  std::mt19937 random(17);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes;
    const std::size_t length = random() % 100;
    const bool sparse = round % 2 == 0;  // mostly plain bytes, now and then one of the alphabet
    for (std::size_t i = 0; i < length; ++i) {
      bytes += sparse && random() % 16 != 0 ? 'k' : alphabet[random() % alphabet.size()];
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t from = length > 0 ? random() % (length + 1) : 0;
    for (const Scan& scan : kScans) {
      ASSERT_EQ(scan.fast(p, from, length), scan.slow(p, from, length)) << scan.name << ": " << bytes;
    }
  }
}

TEST(RscWordScan, KeyTailsOfManyDotsRunToTheirEnd) {
  for (const std::size_t dots : {31, 32, 33, 64, 100}) {
    std::string key = "Vehicle__Car";
    for (std::size_t i = 0; i < dots; ++i) key += ".x";
    const std::string line = key + " = \"v\";";
    const auto* p = reinterpret_cast<const unsigned char*>(line.data());
    bool nonAscii = false;
    EXPECT_EQ(KeyEnd(p, 0, line.size(), &nonAscii), key.size());
    EXPECT_EQ(SlowKeyEnd(p, 0, line.size(), &nonAscii), key.size());
    EXPECT_FALSE(nonAscii);
  }
}

#if !defined(_WIN32)
// An input that ends where readable memory ends: a scan that read one byte
// too far would fault.
TEST(RscWordScan, InputsEndingBeforeAnUnreadablePageAreScannedSafely) {
  const long page = sysconf(_SC_PAGESIZE);
  ASSERT_GT(page, 0);
  const auto size = static_cast<std::size_t>(page);
  void* memory = mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(memory, MAP_FAILED);
  auto* bytes = static_cast<unsigned char*>(memory);
  ASSERT_EQ(mprotect(bytes + size, size, PROT_NONE), 0);
  for (std::size_t length = 0; length <= 3 * kWidest; ++length) {
    for (const unsigned char fill :
         {static_cast<unsigned char>('k'), static_cast<unsigned char>(';'), static_cast<unsigned char>('.'),
          static_cast<unsigned char>(0xE2)}) {
      unsigned char* const start = bytes + size - length;
      for (std::size_t i = 0; i < length; ++i) start[i] = fill;
      for (const Scan& scan : kScans) {
        EXPECT_EQ(scan.fast(start, 0, length), scan.slow(start, 0, length)) << scan.name << " " << length;
      }
    }
  }
  munmap(memory, 2 * size);
}
#endif

}  // namespace
