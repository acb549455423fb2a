// Scanner of the catalogue syntax shared by resource (.rsc) and message (.msg)
// catalogues. Internal to the foundation.
//
// ParseCatalogue walks the bytes of one file once and reports, in file order,
// every well-formed entry and every problem to a sink. It never stops early:
// a malformed entry is reported and skipped up to the start of the next line,
// an unclosed block comment ends the file. When an entry breaks off at the end
// of a line (say its ";" is missing) and the next line starts something else,
// the problem is reported at the end of the last element read and scanning
// goes on with that next line, so the entry there is not lost. A line ends
// with LF, CR LF or a CR alone (CR-only files recover as the others do).
// Lines and columns count from 1; columns count characters, tab stops every
// 8 columns (see ZORRscDiagnostic), from after a byte-order mark on the first
// line. It
// keeps no state between calls and allocates only the buffers for keys and
// texts that hold escapes, reused from one entry to the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ZORRscCatalog.h"  // ZORRscSeverity

namespace zor {

class CatalogueSink {
 public:
  virtual ~CatalogueSink() = default;
  // key and text (escapes resolved) are valid only during the call; line and
  // column are those of the key's first byte.
  virtual void Entry(std::string_view key, std::string_view text, int line, int column) = 0;
  // code is the finding's stable short name (a literal, see CATALOGUES.md).
  virtual void Diagnostic(int line, int column, ZORRscSeverity severity, const char* code, std::string message) = 0;
};

// Reports entries and syntax problems, then one warning for every ill-formed
// UTF-8 sequence (the bytes are kept as they are; converted to Unicode text,
// each such sequence becomes one U+FFFD). A
// byte-order mark that begins a later line (two files joined) is read as blank
// space, with a warning; so is a Ctrl-Z (0x1A) that begins a later line or
// ends the file. A UTF-16 file gives one error that says so, and no
// entry; it is taken for UTF-16 only on evidence (a UTF-16 byte-order mark
// followed by text that reads as UTF-16 entries, or ASCII with a NUL byte beside
// every character across the first kilobyte): a UTF-8 file that merely begins
// with such bytes is read as UTF-8, with its usual diagnostics.
void ParseCatalogue(const char* bytes, std::size_t size, CatalogueSink& sink);

// The bytes of one file, read piece by piece.
class CatalogueSource {
 public:
  virtual ~CatalogueSource() = default;
  // Reads up to room (at least 1) bytes into into and returns how many; 0
  // only at the end. May throw: the parse then ends with that exception.
  virtual std::size_t Read(char* into, std::size_t room) = 0;
  // The size the file claimed when opened, 0 when unknown, and how many
  // bytes Read has given so far: hints for sizing what is built from it.
  virtual std::uint64_t ClaimedSize() const noexcept { return 0; }
  virtual std::uint64_t BytesGiven() const noexcept { return 0; }
};

// The window that ParseCatalogueStream reads a file through, unless a line
// needs more.
constexpr std::size_t kCatalogueWindowBytes = std::size_t{64} * 1024;

// ParseCatalogue for a file read as it is parsed, through a window of
// windowBytes (and a copy of the first kilobyte, which decides UTF-16). The
// window grows only for an entry, comment or line longer than it, to twice
// the longest such item (with the line it begins on) at most; what is read
// is never kept beyond the window. The sink is told exactly what
// ParseCatalogue tells it for the whole file at once, in the same order; the
// views it is handed stay valid only during each call. Throws std::bad_alloc
// when the window cannot be had.
void ParseCatalogueStream(CatalogueSource& source, std::size_t windowBytes, CatalogueSink& sink);

#if defined(ZOR_READER_FAULTS)
// Test build only: the reader's shortcuts named in twins are replaced by
// their slow twins, which must tell the sink exactly the same. kSlowUtf8:
// every item's bytes are checked for ill-formed UTF-8, not only those a scan
// saw a byte from 0x80 up in. kSlowEntry: the blanks and texts of entries
// written the usual way are read by the general code, not by the shortcuts
// for them. kSlowWindow: a file read piece by piece begins every item, also
// near a window's end, and takes it back when it runs past. 0 restores the
// shortcuts. Any thread; takes effect from the next item.
constexpr unsigned kSlowUtf8 = 1;
constexpr unsigned kSlowEntry = 2;
constexpr unsigned kSlowWindow = 4;
void SetCatalogueSlowTwins(unsigned twins) noexcept;
#endif

}  // namespace zor
