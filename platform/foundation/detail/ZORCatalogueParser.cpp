#include "ZORCatalogueParser.h"

#include <array>
#include <atomic>
#include <cassert>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "ZORUtf8.h"
#include "ZORWordScan.h"

namespace zor {
namespace {

// The bytes at the start of a file that decide whether it is UTF-16 text.
constexpr std::size_t kUtf16Probe = 1024;

constexpr unsigned char kCtrlZ = 0x1A;

#if defined(ZOR_READER_FAULTS)
// The test build can replace the reader's shortcuts by their slow twins at
// run time (see SetCatalogueSlowTwins).
std::atomic<unsigned> gSlowTwins{0};
bool SlowTwin(unsigned twin) noexcept { return (gSlowTwins.load(std::memory_order_relaxed) & twin) != 0; }
#endif

int ClampToInt(std::size_t value) { return value > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(value); }

// Columns as GNU tools count them: from 1, one per character (a valid UTF-8
// sequence, or each ill-formed subpart that conversion replaces by one
// U+FFFD), a tab moving to the next multiple of 8 plus 1. Counting goes on
// from the last position asked for on the same line, so that a line of many
// entries costs its length once, not once per entry.
class ColumnCounter {
 public:
  explicit ColumnCounter(const unsigned char* p) noexcept : p_(p) {}
  int At(std::size_t lineStart, std::size_t at) {
    if (lineStart != lineStart_ || at < pos_) {
      lineStart_ = lineStart;
      pos_ = lineStart;
      columns_ = 0;
    }
    while (pos_ < at) {
      const unsigned char c = p_[pos_];
      if (c == '\t') {
        columns_ = (columns_ / 8 + 1) * 8;
        ++pos_;
        continue;
      }
      ++columns_;
      if (c < 0x80) {
        ++pos_;
        continue;
      }
      std::size_t bad = 0;
      const std::size_t window = at - pos_ < 4 ? at - pos_ : 4;
      const char* const here = reinterpret_cast<const char*>(p_ + pos_);
      if (FindInvalidUtf8(here, window, 0, &bad) == 0) {
        pos_ += bad;
      } else {
        pos_ += c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      }
    }
    if (pos_ > at) pos_ = at;  // a sequence ran past at: counted as one
    return ClampToInt(columns_ + 1);
  }

 private:
  const unsigned char* p_;
  std::size_t lineStart_ = 0;
  std::size_t pos_ = 0;
  std::size_t columns_ = 0;
};

std::string HexByte(unsigned char c) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text = "byte 0x";
  text += kDigits[c >> 4];
  text += kDigits[c & 0x0F];
  return text;
}

// Thrown, in a window that is not the file's last, when a decision needs a
// byte past the window: the scanner goes back to the start of the item (the
// blanks and the entry that follow the last one completed) and is run again
// once the window holds more.
struct NeedMore {};

// Reads entries and problems from a window onto the file's bytes. For a whole
// file the window is the file (final from the start). For a file read piece
// by piece, what an item reports waits until the item is complete, so that an
// item taken back when the window ends in its middle reports nothing twice;
// an entry's key and text are views that stay valid until that moment.
class Scanner {
 public:
  explicit Scanner(CatalogueSink& sink) : sink_(sink) {}

  // The window: bytes [0, size) of what has not been dropped; final when it
  // reaches the end of the file.
  void SetWindow(const char* bytes, std::size_t size, bool final) noexcept {
    p_ = reinterpret_cast<const unsigned char*>(bytes);
    n_ = bytes != nullptr ? size : 0;
    final_ = final;
    columns_ = ColumnCounter(p_);
  }

  // Reads items until the window ends. True when the file is done; false
  // when the window ended inside an item, or an item would begin in its last
  // sixteenth (see NearWindowEnd), which then starts again at RetainFrom
  // once the window holds more (see Drop).
  bool Run() {
    try {
      if (!started_) {
        if (HasBomAt(0)) {
          pos_ = 3;
          lineStart_ = 3;
          markAllowedAt_ = 3;
          nonAscii_ = true;
        }
        started_ = true;
        Commit();
      }
      while (!NearWindowEnd() && SkipBlanks() && Has(pos_)) {
        ParseEntry();
        Commit();
      }
      if (NearWindowEnd()) return false;
      Commit();
      return true;
    } catch (const NeedMore&) {
      Restore();
      return false;
    }
  }

  // The first byte that the scanner may read again: the start of the item
  // under way, or of its line, which the column count starts from.
  std::size_t RetainFrom() const noexcept { return saved_.lineStart < saved_.pos ? saved_.lineStart : saved_.pos; }

  // An item that begins in the last sixteenth of a window that is not the
  // file's last is left to the next window, once the bytes before it are
  // dropped, rather than begun: one that ran past the window's end would be
  // taken back by an exception, which costs far more than moving what is
  // left of the window down. Only where something before the item's line can
  // be dropped: a line that holds the whole window is read on, and makes the
  // window grow as before.
  // Its slow twin begins every item (ZOR_WORDSCAN_SLOW=window).
  // Pays, a little: the whole process (scripts/bench-process.py, one core,
  // median of 20 alternating runs), texts of about 500 bytes, 100,000
  // entries, 98.5 ms against 100.5 ms when every window ends in an
  // exception, 3.7 % fewer instructions (callgrind); the standard shape at
  // 1,000,000 entries shows no difference.
  bool NearWindowEnd() const noexcept {
#if defined(ZOR_WORDSCAN_SLOW_WINDOW)
    return false;
#else
#  if defined(ZOR_READER_FAULTS)
    if (SlowTwin(kSlowWindow)) return false;
#  endif
    return !final_ && n_ - pos_ < n_ / 16 && RetainFrom() > 0;
#endif
  }

  // The first count bytes of the window are gone: every position moves down.
  void Drop(std::size_t count) noexcept {
    pos_ -= count;
    lineStart_ -= count;
    markAllowedAt_ = markAllowedAt_ >= count ? markAllowedAt_ - count : SIZE_MAX;
    saved_ = Saved{pos_, line_, lineStart_, markAllowedAt_};
    columns_ = ColumnCounter(nullptr);
  }

 private:
  struct Saved {
    std::size_t pos, line, lineStart, markAllowedAt;
  };
  struct PendingDiagnostic {
    int line, column;
    ZORRscSeverity severity;
    const char* code;
    std::string message;
  };

  // True when the byte at `at` is there; false past the end of the file;
  // past the end of a window that is not the last, the item starts again.
  bool Has(std::size_t at) const {
    if (at < n_) return true;
    if (!final_) throw NeedMore{};
    return false;
  }
  bool HasBomAt(std::size_t at) const {
    return Has(at) && p_[at] == 0xEF && Has(at + 1) && p_[at + 1] == 0xBB && Has(at + 2) && p_[at + 2] == 0xBF;
  }

  // The item that just ended is final: what it reported goes on, with a
  // warning for each ill-formed UTF-8 sequence in its bytes (an item always
  // ends after an ASCII byte, so no sequence spans two items). Only an item
  // that holds a byte from 0x80 up (nonAscii_) is read again for them.
  // Pays: the whole process (bench/process/process_library, one core,
  // hyperfine, mean of 30 runs) with texts of about 500 bytes, 100,000
  // entries, takes 112.3 ms against 117.5 ms when every item is read again
  // (ZOR_WORDSCAN_SLOW=utf8), 8 % fewer instructions (callgrind); the
  // standard shape at 1,000,000 entries 404.0 ms against 408.7 ms.
  void Commit() {
    for (PendingDiagnostic& d : diagnostics_) {
      sink_.Diagnostic(d.line, d.column, d.severity, d.code, std::move(d.message));
    }
    diagnostics_.clear();
    if (entryWaiting_) {
      entryWaiting_ = false;
      sink_.Entry(entry_.key, entry_.text, entry_.line, entry_.column);
    }
    const std::size_t to = pos_ < n_ ? pos_ : n_;
#if defined(ZOR_WORDSCAN_SLOW_UTF8)
    nonAscii_ = true;
#endif
#if defined(ZOR_READER_FAULTS)
    if (SlowTwin(kSlowUtf8)) nonAscii_ = true;
#endif
    if (nonAscii_) {
      ReportInvalidUtf8(saved_.pos, to);
    } else {
      assert(p_ == nullptr || saved_.pos >= to || wordscan::SlowAsciiEnd(p_, saved_.pos, to) == to);
    }
    nonAscii_ = false;
    saved_ = Saved{pos_, line_, lineStart_, markAllowedAt_};
  }
  void Restore() {
    diagnostics_.clear();
    entryWaiting_ = false;
    nonAscii_ = false;  // as when the item began
    pos_ = saved_.pos;
    line_ = saved_.line;
    lineStart_ = saved_.lineStart;
    markAllowedAt_ = saved_.markAllowedAt;
  }
  void Diagnostic(int line, int column, ZORRscSeverity severity, const char* code, std::string message) {
    if (final_) {
      sink_.Diagnostic(line, column, severity, code, std::move(message));
    } else {
      diagnostics_.push_back(PendingDiagnostic{line, column, severity, code, std::move(message)});
    }
  }

  // One warning per ill-formed UTF-8 sequence in [from, to) (each maximal
  // ill-formed subpart, the bytes that conversion to Unicode text replaces by
  // one U+FFFD); from is where the last item ended, on line saved_.line.
  void ReportInvalidUtf8(std::size_t from, std::size_t to) {
    if (p_ == nullptr || from >= to) return;
    const char* const bytes = reinterpret_cast<const char*>(p_);
    std::size_t length = 0;
    std::size_t at = FindInvalidUtf8(bytes, to, from, &length);
    if (at >= to) return;
    ColumnCounter columns(p_);
    std::size_t line = saved_.line;
    std::size_t lineStart = saved_.lineStart;
    std::size_t counted = from;  // line ends before this offset are counted
    for (; at < to; at = FindInvalidUtf8(bytes, to, at + length, &length)) {
      while (counted < at) {
        const void* lf = std::memchr(p_ + counted, '\n', at - counted);
        const std::size_t lfAt =
            lf != nullptr ? static_cast<std::size_t>(static_cast<const unsigned char*>(lf) - p_) : at;
        const void* cr = std::memchr(p_ + counted, '\r', lfAt - counted);
        const std::size_t end =
            cr != nullptr ? static_cast<std::size_t>(static_cast<const unsigned char*>(cr) - p_) : lfAt;
        if (end >= at) break;
        counted = end + 1;
        if (p_[end] == '\r' && end + 1 < to && p_[end + 1] == '\n') continue;  // the LF ends that line
        ++line;
        lineStart = end + 1;
      }
      counted = at;
      std::string shown;
      for (std::size_t k = 0; k < length; ++k) shown += (k == 0 ? "" : " ") + HexByte(p_[at + k]).substr(5);
      sink_.Diagnostic(ClampToInt(line), columns.At(lineStart, at), ZORRscSeverity::Warning, "utf8-invalid",
                       "bytes that are not valid UTF-8 (" + shown +
                           "): the 8-bit text keeps them as they are; converted to Unicode text, they become one "
                           "U+FFFD");
    }
  }

  void NewLineAt(std::size_t newline) {
    ++line_;
    lineStart_ = newline + 1;
    markAllowedAt_ = lineStart_;
  }
  // A line ends with LF, CR LF, or a CR alone (files written with CR line
  // ends): true at the byte that ends it (the LF of CR LF).
  bool IsLineEnd(std::size_t at) const {
    return p_[at] == '\n' || (p_[at] == '\r' && (!Has(at + 1) || p_[at + 1] != '\n'));
  }
  // Where the line that holds from ends (the byte IsLineEnd names), or n_.
  std::size_t LineEnd(std::size_t from) const {
    if (!Has(from)) return n_;
    const void* newline = std::memchr(p_ + from, '\n', n_ - from);
    if (newline == nullptr) Has(n_);  // a CR alone may end the line only once what follows it is known
    const std::size_t lf =
        newline != nullptr ? static_cast<std::size_t>(static_cast<const unsigned char*>(newline) - p_) : n_;
    const void* cr = std::memchr(p_ + from, '\r', lf - from);
    if (cr == nullptr) return lf;
    const auto at = static_cast<std::size_t>(static_cast<const unsigned char*>(cr) - p_);
    return Has(at + 1) && p_[at + 1] == '\n' ? at + 1 : at;
  }
  int Column(std::size_t at) { return columns_.At(lineStart_, at); }
  void Report(std::size_t at, ZORRscSeverity severity, const char* code, std::string message) {
    Diagnostic(ClampToInt(line_), Column(at), severity, code, std::move(message));
  }

  std::string Describe(std::size_t at) const {
    if (!Has(at)) return "end of file";
    const unsigned char c = p_[at];
    if (c == '\n' || c == '\r') return "end of line";
    if (c == kCtrlZ) return "a Ctrl-Z (0x1A)";
    if (c == '\0') return "a NUL byte";
    if (c == '"') return "a double quote";
    if (c > 0x20 && c < 0x7F) return std::string("\"") + static_cast<char>(c) + "\"";
    return HexByte(c);
  }

  // Reports what was expected at `at`, then resumes at the start of the next line.
  void Fail(std::size_t at, const char* code, const char* expected) {
    Report(at, ZORRscSeverity::Error, code, std::string("expected ") + expected + ", found " + Describe(at));
    nonAscii_ = true;  // the rest of the line is skipped unread
    const std::size_t end = LineEnd(at);
    if (!Has(end)) {
      pos_ = n_;
      return;
    }
    NewLineAt(end);
    pos_ = end + 1;
  }

  // Skips blanks and comments. False when an unclosed block comment ends the file.
  bool SkipBlanks() {
    for (;;) {
      while (Has(pos_)) {
        const unsigned char c = p_[pos_];
        if (c == '\n' || (c == '\r' && IsLineEnd(pos_))) {
          NewLineAt(pos_);
        } else if (c == 0xEF && pos_ == markAllowedAt_ && HasBomAt(pos_)) {
          // Where two files were joined, the second one's byte-order mark
          // begins a line: read as blank space, so that the key after it is
          // the one written, and reported.
          Report(pos_, ZORRscSeverity::Warning, "joined-bom",
                 "a byte-order mark (U+FEFF) begins this line, as where two files were joined: it is read as "
                 "blank space");
          pos_ += 3;
          markAllowedAt_ = pos_;
          nonAscii_ = true;
          continue;
        } else if (c == kCtrlZ && (pos_ == markAllowedAt_ || !Has(pos_ + 1))) {
          // The end-of-file mark of old editors, left between two files
          // joined byte for byte (before the second one's first key, or its
          // byte-order mark) or at the very end.
          Report(pos_, ZORRscSeverity::Warning, "ctrl-z",
                 !Has(pos_ + 1) ? "a Ctrl-Z (0x1A), an old end-of-file mark, ends the file: it is read as blank space"
                                : "a Ctrl-Z (0x1A), an old end-of-file mark, begins this line, as where two files "
                                  "were joined: it is read as blank space");
          ++pos_;
          markAllowedAt_ = pos_;
          continue;
        } else if (c != ' ' && c != '\t' && c != '\r') {
          break;
        }
        ++pos_;
      }
      if (!Has(pos_) || p_[pos_] != '/' || !Has(pos_ + 1)) return true;
      if (p_[pos_ + 1] == '/') {
        SkipLineComment();
      } else if (p_[pos_ + 1] == '*') {
        if (!SkipBlockComment()) return false;
      } else {
        return true;
      }
    }
  }

  void SkipLineComment() {
    nonAscii_ = true;  // comments are skipped unread: their bytes are checked with the item
    const std::size_t start = pos_;
    const std::size_t end = LineEnd(pos_);
    if (std::memchr(p_ + start, '\0', end - start) != nullptr) {
      Report(start, ZORRscSeverity::Warning, "nul-in-comment", "a NUL byte in a comment");
    }
    pos_ = end;  // the line break itself is a blank
  }

  bool SkipBlockComment() {
    nonAscii_ = true;
    const std::size_t start = pos_;
    const std::size_t startLine = line_;
    const int startColumn = Column(start);
    bool nulSeen = false;
    for (std::size_t i = start + 2; Has(i); ++i) {
      const unsigned char c = p_[i];
      if (c == '*' && Has(i + 1) && p_[i + 1] == '/') {
        pos_ = i + 2;
        return true;
      }
      if (c == '\n' || (c == '\r' && IsLineEnd(i))) {
        NewLineAt(i);
      } else if (c == '\0' && !nulSeen) {
        nulSeen = true;
        Diagnostic(ClampToInt(line_), Column(i), ZORRscSeverity::Warning, "nul-in-comment",
                   "a NUL byte in a comment");
      }
    }
    Diagnostic(ClampToInt(startLine), startColumn, ZORRscSeverity::Error, "unclosed-comment",
               "unclosed block comment: expected \"*/\", found end of file");
    pos_ = n_;
    return false;
  }

  void ParseEntry() {
    const int line = ClampToInt(line_);
    const int column = Column(pos_);
    std::string_view key;
    const unsigned char first = p_[pos_];
    if (first == '"') {
      if (!ParseQuoted(keyScratch_, &key)) return;
    } else if (wordscan::IsKeyStop(first)) {
      Fail(pos_, "expected-key", "a key");
      return;
    } else {
      // On locals: a byte read through p_ might alias pos_ for the compiler,
      // which would then store and reload it on every byte.
      const std::size_t start = pos_;
      const unsigned char* const p = p_;
      const std::size_t n = n_;
      bool nonAscii = false;
      const std::size_t i = wordscan::KeyEnd(p, start, n, &nonAscii);
      if (i == n) Has(i);  // the key may go on in the next window
      pos_ = i;
      nonAscii_ = nonAscii_ || nonAscii;
      key = std::string_view(reinterpret_cast<const char*>(p_ + start), pos_ - start);
    }
    if (!Next('=') && !SkipToNext('=', "expected-equals", "\"=\" after the key")) return;
    ++pos_;
    if (!Next('"') && !SkipToNext('"', "expected-text", "a text in double quotes after \"=\"")) return;
    std::string_view text;
    if (!PlainText(&text) && !ParseQuoted(textScratch_, &text)) return;
    if (!Next(';') && !SkipToNext(';', "expected-semicolon", "\";\" after the text")) return;
    ++pos_;
    if (final_) {
      sink_.Entry(key, text, line, column);
    } else {
      entry_ = WaitingEntry{key, text, line, column};
      entryWaiting_ = true;
    }
  }

  static bool EntryShortcutsOff() noexcept {
#if defined(ZOR_WORDSCAN_SLOW_ENTRY)
    return true;
#elif defined(ZOR_READER_FAULTS)
    return SlowTwin(kSlowEntry);
#else
    return false;
#endif
  }

  // Most entries read "key = "text";". Next and PlainText read such an entry
  // with no call: they are small enough to be compiled into ParseEntry, which
  // SkipToNext and ParseQuoted are not, and leave everything else to them.
  // Their slow twins are SkipToNext and ParseQuoted alone
  // (ZOR_WORDSCAN_SLOW=entry).
  // Pays: the whole process (scripts/bench-process.py, one core, median of
  // 15 alternating runs), the standard shape, takes 34.2 ms against 35.4 ms
  // at 100,000 entries and 355.7 ms against 364.7 ms at 1,000,000 (the
  // reader's instructions 20 % fewer, callgrind); texts of about 500 bytes,
  // 100,000 entries: 97.0 ms against 98.5 ms.
  //
  // True, with pos_ at wanted, when wanted comes next or after one space;
  // false, with nothing changed, otherwise.
  bool Next(unsigned char wanted) noexcept {
    if (EntryShortcutsOff()) return false;
    if (n_ - pos_ < 2) return false;  // Has() decides, in SkipToNext
    if (p_[pos_] == wanted) return true;
    if (p_[pos_] != ' ' || p_[pos_ + 1] != wanted) return false;
    ++pos_;
    return true;
  }
  // pos_ is at the opening quote. True, with pos_ past the closing quote and
  // *out viewing the content, when the text holds no escape and ends within
  // the window; false, with pos_ unchanged, otherwise.
  bool PlainText(std::string_view* out) noexcept {
    if (EntryShortcutsOff()) return false;
    const std::size_t start = pos_ + 1;
    bool nonAscii = false;
    const std::size_t i = wordscan::TextEnd(p_, start, n_, &nonAscii);
    if (i >= n_ || p_[i] != '"') return false;
    if (nonAscii) nonAscii_ = true;
    *out = std::string_view(reinterpret_cast<const char*>(p_ + start), i - start);
    pos_ = i + 1;
    return true;
  }

  // Skips the blanks after an element and checks that wanted comes next. When
  // something else comes on a later line, the entry is taken to end with that
  // line: the problem is reported at the end of the element, and scanning goes
  // on with what stands on the later line, so a forgotten ";" costs no more
  // than its own entry.
  bool SkipToNext(unsigned char wanted, const char* code, const char* expected) {
    // Most entries read "key = "text";": wanted comes next, or after one
    // space, which SkipBlanks would only step over.
    if (Has(pos_)) {
      if (p_[pos_] == wanted) return true;
      if (p_[pos_] == ' ' && Has(pos_ + 1) && p_[pos_ + 1] == wanted) {
        ++pos_;
        return true;
      }
    }
    const std::size_t end = pos_;
    const std::size_t endLine = line_;
    const std::size_t endLineStart = lineStart_;
    if (!SkipBlanks()) return false;
    if (Has(pos_) && p_[pos_] == wanted) return true;
    if (line_ == endLine) {
      Fail(pos_, code, expected);
      return false;
    }
    ColumnCounter earlier(p_);
    Diagnostic(ClampToInt(endLine), earlier.At(endLineStart, end), ZORRscSeverity::Error, code,
               std::string("expected ") + expected + ", found " + (pos_ >= n_ ? "end of file" : "end of line"));
    return false;
  }

  // pos_ is at the opening quote. On success pos_ is past the closing quote and
  // *out views the content: the file's bytes when there is no escape, else scratch.
  bool ParseQuoted(std::string& scratch, std::string_view* out) {
    const std::size_t start = pos_ + 1;
    bool nonAscii = false;
    std::size_t i = wordscan::TextEnd(p_, start, n_, &nonAscii);
    if (nonAscii) nonAscii_ = true;
    if (Has(i) && p_[i] == '"') {
      *out = std::string_view(reinterpret_cast<const char*>(p_ + start), i - start);
      pos_ = i + 1;
      return true;
    }
    scratch.assign(reinterpret_cast<const char*>(p_ + start), i - start);
    while (Has(i)) {
      const unsigned char c = p_[i];
      if (c == '"') {
        *out = scratch;
        pos_ = i + 1;
        return true;
      }
      if (c == '\n' || c == '\r' || c == '\0') break;
      if (c == '\\') {
        if (!Has(i + 1) || p_[i + 1] == '\n' || p_[i + 1] == '\r') {  // the text is cut by the line end: reported below
          ++i;
          continue;
        }
        const unsigned char next = p_[i + 1];
        if (next >= 0x80) nonAscii_ = true;  // kept after the backslash, unscanned
        if (next == '\0') {
          ++i;
          break;
        }
        switch (next) {
          case '"': scratch += '"'; break;
          case '\\': scratch += '\\'; break;
          case 'n': scratch += '\n'; break;
          case 't': scratch += '\t'; break;
          case 'r': scratch += '\r'; break;
          default:
            Report(i, ZORRscSeverity::Warning, "unknown-escape",
                   "unknown escape " +
                       (next > 0x20 && next < 0x7F ? std::string("\"\\") + static_cast<char>(next) + "\""
                                                   : "\"\\\" before " + HexByte(next)) +
                       ": both characters are kept");
            scratch += '\\';
            scratch += static_cast<char>(next);
        }
        i += 2;
        continue;
      }
      const std::size_t run = i;
      nonAscii = false;
      i = wordscan::TextEnd(p_, i, n_, &nonAscii);
      if (nonAscii) nonAscii_ = true;
      scratch.append(reinterpret_cast<const char*>(p_ + run), i - run);
    }
    // The line ends at its CR, for the column, also for CR LF.
    const std::size_t at = i;
    Fail(at, "unclosed-text", "a closing double quote");
    return false;
  }

  struct WaitingEntry {
    std::string_view key, text;
    int line, column;
  };

  CatalogueSink& sink_;
  const unsigned char* p_ = nullptr;
  std::size_t n_ = 0;
  bool final_ = true;
  bool started_ = false;
  std::size_t pos_ = 0;
  std::size_t line_ = 1;
  std::size_t lineStart_ = 0;
  std::size_t markAllowedAt_ = 0;  // where a join mark (a byte-order mark, a Ctrl-Z) may stand
  bool nonAscii_ = false;          // a byte from 0x80 up may stand in the item under way
  Saved saved_{0, 1, 0, 0};        // where the item under way began
  ColumnCounter columns_{nullptr};
  std::vector<PendingDiagnostic> diagnostics_;  // of the item under way, in a window that is not the last
  WaitingEntry entry_{};
  bool entryWaiting_ = false;
  std::string keyScratch_;
  std::string textScratch_;
};

// UTF-16 text is told from UTF-8 only on evidence that UTF-8 catalogue text
// cannot give: two bytes FF FE or FE FF alone may well begin a UTF-8 file with
// a stray byte or two, whose later entries must be read.
//  - With a UTF-16 byte-order mark, what follows it, up to kUtf16Probe bytes,
//    must read as UTF-16 text shaped like catalogue entries: no NUL character,
//    no control character but tab, CR and LF, no unpaired surrogate, and at
//    least half of its characters ASCII (the blanks, "=", quotes and ";" of
//    entries). UTF-8 bytes read in pairs give characters above U+00FF, never
//    ASCII ones. A mark and nothing else is an empty UTF-16 file.
//  - Without one, every pair of the first kUtf16Probe bytes (the whole file
//    when shorter, and at least two pairs) must be an ASCII character beside a
//    NUL byte, always on the same side: across the first lines, not a few
//    bytes that happen to look so.
// Returns "little-endian" or "big-endian" when the file is UTF-16 text, null
// otherwise.
const char* Utf16Order(const unsigned char* p, std::size_t n) {
  if (p == nullptr || n < 2) return nullptr;
  const bool littleMark = p[0] == 0xFF && p[1] == 0xFE;
  const bool bigMark = p[0] == 0xFE && p[1] == 0xFF;
  if (littleMark || bigMark) {
    const std::size_t end = 2 + ((n - 2 < kUtf16Probe ? n - 2 : kUtf16Probe) & ~std::size_t{1});
    std::size_t units = 0, ascii = 0;
    bool highSurrogate = false;
    for (std::size_t i = 2; i < end; i += 2) {
      const unsigned unit = littleMark ? p[i] | (p[i + 1] << 8) : (p[i] << 8) | p[i + 1];
      ++units;
      const bool isHigh = unit >= 0xD800 && unit < 0xDC00;
      const bool isLow = unit >= 0xDC00 && unit < 0xE000;
      if (isLow != highSurrogate) return nullptr;
      highSurrogate = isHigh;
      if (unit == 0 || (unit < 0x20 && unit != '\t' && unit != '\r' && unit != '\n') || unit == 0x7F) return nullptr;
      if (unit < 0x80) ++ascii;
    }
    if (units > 0 && ascii * 2 < units) return nullptr;
    return littleMark ? "little-endian" : "big-endian";
  }
  const std::size_t probe = (n < kUtf16Probe ? n : kUtf16Probe) & ~std::size_t{1};
  if (probe < 4) return nullptr;
  bool little = true, big = true;
  for (std::size_t i = 0; i < probe && (little || big); i += 2) {
    little = little && p[i] != 0 && p[i] < 0x80 && p[i + 1] == 0;
    big = big && p[i] == 0 && p[i + 1] != 0 && p[i + 1] < 0x80;
  }
  return little ? "little-endian" : big ? "big-endian" : nullptr;
}

}  // namespace

#if defined(ZOR_READER_FAULTS)
void SetCatalogueSlowTwins(unsigned twins) noexcept { gSlowTwins.store(twins, std::memory_order_relaxed); }
#endif

void ParseCatalogue(const char* bytes, std::size_t size, CatalogueSink& sink) {
  if (const char* order = Utf16Order(reinterpret_cast<const unsigned char*>(bytes), size)) {
    // Read as UTF-8 it would give a NUL byte error on every line and no entry.
    sink.Diagnostic(1, 1, ZORRscSeverity::Error, "utf16-file",
                    std::string("the file is UTF-16 text (") + order +
                        "), not UTF-8: none of its entries is read; save it as UTF-8");
    return;
  }
  Scanner scanner(sink);
  scanner.SetWindow(bytes, size, true);
  scanner.Run();
}

void ParseCatalogueStream(CatalogueSource& source, std::size_t windowBytes, CatalogueSink& sink) {
  // The first bytes decide whether the file is UTF-16 text; they are then
  // read again from this copy, as if from the file.
  char probe[kUtf16Probe + 2];
  std::size_t probed = 0;
  bool ended = false;
  while (probed < sizeof probe) {
    const std::size_t got = source.Read(probe + probed, sizeof probe - probed);
    if (got == 0) {
      ended = true;
      break;
    }
    probed += got;
  }
  if (const char* order = Utf16Order(reinterpret_cast<const unsigned char*>(probe), probed)) {
    sink.Diagnostic(1, 1, ZORRscSeverity::Error, "utf16-file",
                    std::string("the file is UTF-16 text (") + order +
                        "), not UTF-8: none of its entries is read; save it as UTF-8");
    return;
  }
  std::size_t capacity = windowBytes > 0 ? windowBytes : 1;
  std::unique_ptr<char[]> window(new char[capacity]);
  std::size_t size = 0;
  std::size_t fromProbe = 0;
  Scanner scanner(sink);
  for (;;) {
    while (size < capacity) {
      std::size_t got;
      if (fromProbe < probed) {
        got = probed - fromProbe < capacity - size ? probed - fromProbe : capacity - size;
        std::memcpy(window.get() + size, probe + fromProbe, got);
        fromProbe += got;
      } else {
        if (ended) break;
        got = source.Read(window.get() + size, capacity - size);
        if (got == 0) {
          ended = true;
          break;
        }
      }
      size += got;
    }
    const bool last = ended && fromProbe == probed;
    scanner.SetWindow(window.get(), size, last);
    if (scanner.Run()) return;
    // What the item under way needs stays; the rest of the window is free
    // for what follows. An item (with the line it begins on) that fills the
    // whole window makes it twice as large.
    const std::size_t keep = scanner.RetainFrom();
    if (keep > 0) {
      std::memmove(window.get(), window.get() + keep, size - keep);
      size -= keep;
      scanner.Drop(keep);
    } else {
      const std::size_t larger = capacity * 2;
      std::unique_ptr<char[]> grown(new char[larger]);
      std::memcpy(grown.get(), window.get(), size);
      window.swap(grown);
      capacity = larger;
    }
  }
}


}  // namespace zor
