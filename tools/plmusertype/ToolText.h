// Text helpers shared by the commands: how a value is shown in text output,
// how a result code is written, aligned columns and JSON output.
//
// Text output quotes a value only when it would otherwise be ambiguous (empty,
// blanks, quotes, control characters or bytes that are not UTF-8), so that
// ordinary names read plainly and every line can still be split reliably.
// A byte that is not part of well-formed UTF-8 (a POSIX file name is bytes)
// is written "\xE9", in text and, as a text holding that escape, in JSON, so
// that the name is shown as the bytes it is rather than as U+FFFD.
// Plain functions without state (but for the terminal width, which main sets
// once before a command runs); any thread.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "ZORResult.h"
#include "ZORString.h"
#include "ZORUnicodeString.h"

namespace plmusertype {

// Objects keep their fields in the order written.
using Json = nlohmann::ordered_json;

// The value as it stands when that is unambiguous, else as a JSON string.
std::string Shown(const std::string& value);
// "0x80004005": the result code as eight hexadecimal digits.
std::string ResultCode(HRESULT code);
// "S_OK", "S_FALSE", "E_FAIL", "E_INVALIDARG", "E_OUTOFMEMORY"; null for any other code.
const char* ResultName(HRESULT code);
// The text with every control character written as an escape ("\n", "\t",
// "\r", "\x1b") and every byte that is not part of well-formed UTF-8 as
// "\xE9", for echoing arguments, environment values and file names in
// messages and in unquoted output. Other bytes, "\" included, stay.
std::string Escaped(const std::string& text);
// The text as a JSON document holds it: unchanged when it is UTF-8, else with
// each byte that is not part of well-formed UTF-8 written "\xE9".
std::string JsonText(const std::string& text);

inline std::string Text(const ZORString& value) { return value.Bytes(); }
inline std::string Text(const ZORUnicodeString& value) { return value.ConvertToChar().Bytes(); }

// Rows of cells printed in columns two blanks apart; the last column is not
// padded, so no line ends in blanks. Widths count UTF-8 characters. With a
// maxWidth (not 0), the widest columns are narrowed until a line fits, and a
// cell cut short ends in "…"; a column is never narrowed below six
// characters, so a line may still be longer on a very narrow terminal.
// The layout of such columns for rows too many to hold: every row is
// measured first, then the widths are fitted once, then each row is printed
// as Columns prints it.
class ColumnLayout {
 public:
  void Measure(const std::vector<std::string>& row);
  void Fit(const std::string& indent, std::size_t maxWidth);
  void PrintRow(std::ostream& out, const std::string& indent, const std::vector<std::string>& row) const;

 private:
  std::vector<std::size_t> widths_;
  std::size_t maxWidth_ = 0;
};

class Columns {
 public:
  void Add(std::vector<std::string> row) { rows_.push_back(std::move(row)); }
  bool IsEmpty() const { return rows_.empty(); }
  void Print(std::ostream& out, const std::string& indent = std::string(), std::size_t maxWidth = 0) const;

 private:
  std::vector<std::vector<std::string>> rows_;
};

// The width of the terminal that standard output is, in columns; 0 (the
// default) when it is no terminal, and text is never cut. Set once by main.
void SetTerminalWidth(std::size_t columns);
std::size_t TerminalWidth();

// The value as JSON text (indent as nlohmann's dump: -1 for one line), every
// text and member name passed through JsonText.
std::string DumpJson(const Json& value, int indent);
// Two-space indented JSON and a final line break.
void PrintJson(std::ostream& out, const Json& value);

// The JSON document shapes (JSON.md): every document begins with
// {"format": 1, "command": NAME}.
constexpr int kJsonFormat = 1;
Json NewDocument(const std::string& command);
// {"hex": "0x80004005", "name": "E_FAIL"}; name is null for a code without one.
Json ResultJson(HRESULT code);
// {"name": ..., "value": ...}
Json AttributeJson(const std::string& name, const std::string& value);
// A cell of text output for a JSON value: "-" for null, "yes"/"no" for a
// boolean, Shown for a text, the number as written otherwise.
std::string Cell(const Json& value);
// An attribute as the item it was read from, "name.value", for text output.
std::string AttributeText(const Json& attribute);

}  // namespace plmusertype
