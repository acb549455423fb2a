// The catalogue scanner read piece by piece, through windows of every small
// size and reads of every small length, against the scanner over the whole
// file at once: both must tell the sink the same things in the same order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "detail/ZORCatalogueParser.h"

namespace {

// Every call a sink receives, as one line of text.
class Recorder final : public zor::CatalogueSink {
 public:
  void Entry(std::string_view key, std::string_view text, int line, int column) override {
    calls.push_back("entry [" + std::string(key) + "] [" + std::string(text) + "] " + std::to_string(line) + ":" +
                    std::to_string(column));
  }
  void Diagnostic(int line, int column, ZORRscSeverity severity, const char* code, std::string message) override {
    calls.push_back(std::string(severity == ZORRscSeverity::Error ? "error " : "warning ") + code + " " +
                    std::to_string(line) + ":" + std::to_string(column) + " " + message);
  }
  std::vector<std::string> calls;
};

// A file in memory that hands out at most `most` bytes per read.
class Pieces final : public zor::CatalogueSource {
 public:
  Pieces(const std::string& bytes, std::size_t most) : bytes_(bytes), most_(most) {}
  std::size_t Read(char* into, std::size_t room) override {
    const std::size_t n = std::min({room, most_, bytes_.size() - at_});
    std::memcpy(into, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }

 private:
  const std::string& bytes_;
  std::size_t most_;
  std::size_t at_ = 0;
};

std::vector<std::string> Whole(const std::string& bytes) {
  Recorder sink;
  zor::ParseCatalogue(bytes.data(), bytes.size(), sink);
  return sink.calls;
}

std::vector<std::string> Streamed(const std::string& bytes, std::size_t window, std::size_t most) {
  Recorder sink;
  Pieces source(bytes, most);
  zor::ParseCatalogueStream(source, window, sink);
  return sink.calls;
}

const std::string kLong(1500, 'k');

// Inputs whose items, line ends, marks and UTF-8 sequences fall on every side
// of a window's end at one window size or another.
const std::vector<std::string> kInputs = {
    "",
    "a",
    "/",
    "\xEF\xBB",
    "\xEF\xBB\xBF",
    "\xEF\xBB\xBFk = \"v\";\n",
    "k = \"v\";",
    "k = \"v\";\nk2=\"v2\";\r\nk3 = \"v3\";\rk4 = \"v4\";\r",
    "a = \"1\";\n\xEF\xBB\xBF" "b = \"2\";\n\x1A" "c = \"3\";\n\x1A",
    "a = \"1\";\x1A",
    "\x1A",
    "bad\nk = \"v\";\r\rbad2 = ;\rk2 = \"v2\";\r",
    "// comment\n/* block\n comment */ k = \"v\"; // tail\n/* unclosed\n k2 = \"v2\";",
    "// nul \0 here\n/* and \0 here */k=\"v\";",
    "\"quoted key\" = \"text with \\\"quotes\\\", \\\\ \\n \\t \\r \\q \\\x01\";\n",
    "k = \"unclosed\nk2 = \"v2\"\nk3 = \"v3\";\nk4 \"v4\";\nk5 = v5;\n",
    "k = \"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\";\nbad\xFF = \"\xC3\";\n\xE2\x82 = \"x\xF0\x9F\";\n",
    "k\0 = \"v\";\nk2 = \"v\0\";\nk3 = \"v\\\0\";\n",
    "k\t=\t\"v\"\t;\t\tk2 = \"v2\" ; k3\n=\n\"v3\"\n;\n",
    "dup = \"1\";\ndup = \"2\";\n",
    kLong + " = \"" + kLong + "\";\n" + "short = \"s\";\n",
    "/* " + kLong + " */ k = \"v\";\n// " + kLong + "\nk2 = \"v2\";",
    "\xFF\xFE" "k\0=\0\"\0v\0\"\0;\0",
    "\xFF\xFE" "k = \"v\";\n",
    "k\0=\0\"\0v\0\"\0;\0\n\0",
    "\xFE\xFF\0k\0=\0\"\0v\0\"\0;",
    "k = \"v\" \nk2 = \"v2\";\n= \"x\";\n;\n\"\" = \"empty key\";\n",
    "k = \"v\\",
    "k = \"v\\\n\";\n",
    "k =",
    "k = \"v\"",
    "k\r\n= \"v\"\r\n;\r\n",
};

TEST(RscStream, EveryWindowAndReadSizeTellsWhatTheWholeFileTells) {
  for (std::size_t input = 0; input < kInputs.size(); ++input) {
    const std::string& bytes = kInputs[input];
    const std::vector<std::string> whole = Whole(bytes);
    for (const std::size_t window : {1, 2, 3, 4, 5, 7, 8, 13, 64, 1000, 4096}) {
      for (const std::size_t most : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 20}) {
        EXPECT_EQ(Streamed(bytes, window, most), whole) << "input " << input << ", window " << window
                                                       << ", reads of at most " << most;
      }
    }
  }
}

// Inputs made of the syntax's pieces in random order: what a table of
// hand-made cases misses.
TEST(RscStream, GeneratedInputsReadAlikeThroughSmallWindows) {
  const std::vector<std::string> pieces = {
      "k",   "key.a.b", "\"q k\"", " ",      "\t",    "\n",    "\r",   "\r\n", "=",     "\"",  "\"text\"",
      ";",   "//c",     "/*",      "*/",     "\\",    "\\\"",  "\\n",  "\\x",  "\0",    "\x1A", "\xEF\xBB\xBF",
      "\xC3", "\xA9",   "\xE2\x82\xAC", "\xF0", "\xFF", "k = \"v\";\n", "/",  "*",     "\xFF\xFE"};
  std::mt19937 random(20270104);
  for (int round = 0; round < 400; ++round) {
    std::string bytes;
    const int count = static_cast<int>(random() % 60);
    for (int i = 0; i < count; ++i) bytes += pieces[random() % pieces.size()];
    const std::vector<std::string> whole = Whole(bytes);
    for (const std::size_t window : {1, 2, 5, 16}) {
      EXPECT_EQ(Streamed(bytes, window, 1 + random() % 7), whole) << "round " << round << ", window " << window;
    }
  }
}

// Files of many entries, each window ending among them again and again: an
// item that would begin near a window's end waits for the next window, one
// that runs past it is taken back; both must tell what the whole file tells.
TEST(RscStream, ManyWindowsOfManyEntriesReadAlike) {
  const std::vector<std::string> pieces = {
      "k = \"v\";\n", "key.a.b = \"text\"; ", "\"q k\" = \"t\\\"x\";\r\n", "// comment\n", "/* c */",
      "bad\n", "k = \"caf\xC3\xA9\";\r", "\xFF = \"x\";\n", "\xEF\xBB\xBFj = \"b\";\n", "\t\n"};
  std::mt19937 random(64);
  for (int round = 0; round < 40; ++round) {
    std::string bytes;
    while (bytes.size() < 6000) {
      bytes += pieces[random() % pieces.size()];
      if (random() % 50 == 0) bytes += std::string(random() % 300, 'x') + " = \"" + std::string(random() % 300, 'y') + "\";\n";
    }
    const std::vector<std::string> whole = Whole(bytes);
    for (const std::size_t window : {48, 64, 100, 256, 1000}) {
      const std::size_t most = 1 + random() % 200;
      EXPECT_EQ(Streamed(bytes, window, most), whole) << "round " << round << ", window " << window;
      zor::SetCatalogueSlowTwins(zor::kSlowWindow);
      EXPECT_EQ(Streamed(bytes, window, most), whole) << "round " << round << ", window " << window << ", slow twin";
      zor::SetCatalogueSlowTwins(0);
    }
  }
}

// The reader checks for ill-formed UTF-8 only the items in which a scan saw a
// byte from 0x80 up, and reads entries written the usual way by shortcuts:
// their slow twins (every item checked, the general code) must tell the sink
// exactly the same.
TEST(RscStream, TheReadersShortcutsTellWhatTheirSlowTwinsTell) {
  const std::vector<std::string> pieces = {
      "k",    "key.a.b", "\"q k\"", " ",    "\n",   "\r\n", "=",    "\"",   "\"text\"", ";",
      "//c",  "/*",      "*/",      "\\",  "\\\"", "\\x",  "\0",   "\x1A", "\xEF\xBB\xBF", "\xC3",
      "\xA9", "\xC3\xA9", "\xE2\x82\xAC", "\xE2\x82", "\xF0\x9F\x98\x80", "\xF0", "\xFF", "\xC0\xAF",
      "\xED\xA0\x80", "\\\xC3", "\\\xFF", "k = \"v\";\n", "k = \"caf\xC3\xA9\";\n", "k = \"\xFF\";\n", "/"};
  std::vector<std::string> inputs = kInputs;
  // Bytes from 0x80 up only in a text, plain or after a backslash.
  for (const char* only : {"k = \"\xC3\";\n", "k = \"a\xFF\";\nk2 = \"\xE2\x82\";", "k = \"a\\\xC3\";\n",
                           "k = \"\\\xFF\";", "k = \"a\\\xE2\x82\xAC\\\xF0\";\n"}) {
    inputs.push_back(only);
  }
  std::mt19937 random(1701);
  for (int round = 0; round < 600; ++round) {
    std::string bytes;
    const int count = static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) bytes += pieces[random() % pieces.size()];
    inputs.push_back(bytes);
  }
  for (std::size_t input = 0; input < inputs.size(); ++input) {
    const std::string& bytes = inputs[input];
    zor::SetCatalogueSlowTwins(zor::kSlowUtf8 | zor::kSlowEntry);
    const std::vector<std::string> slow = Whole(bytes);
    const std::vector<std::string> slowStreamed = Streamed(bytes, 3, 2);
    for (const unsigned twins : {0u, zor::kSlowUtf8, zor::kSlowEntry}) {
      zor::SetCatalogueSlowTwins(twins);
      EXPECT_EQ(Whole(bytes), slow) << "input " << input << ", slow twins " << twins;
      EXPECT_EQ(Streamed(bytes, 3, 2), slowStreamed) << "input " << input << ", slow twins " << twins;
    }
    zor::SetCatalogueSlowTwins(0);
  }
}

}  // namespace
