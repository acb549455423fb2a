#include "ToolText.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "ZORUtf8.h"

namespace plmusertype {

namespace {

bool NeedsQuotes(const std::string& value) {
  if (value.empty()) return true;
  for (unsigned char c : value) {
    if (c <= 0x20 || c == '"' || c == '\\' || c == 0x7F) return true;
  }
  return !zor::IsValidUtf8(value.data(), value.size());
}

std::size_t Width(const std::string& text) {
  std::size_t width = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++width;
  }
  return width;
}

}  // namespace

std::string Shown(const std::string& value) {
  if (!NeedsQuotes(value)) return value;
  return Json(value).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string ResultCode(HRESULT code) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(static_cast<std::uint32_t>(code)));
  return text;
}

const char* ResultName(HRESULT code) {
  switch (static_cast<std::uint32_t>(code)) {
    case 0x00000000u:
      return "S_OK";
    case 0x00000001u:
      return "S_FALSE";
    case 0x80004005u:
      return "E_FAIL";
    case 0x80070057u:
      return "E_INVALIDARG";
    case 0x8007000Eu:
      return "E_OUTOFMEMORY";
    default:
      return nullptr;
  }
}

std::string Escaped(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (unsigned char c : text) {
    if (c >= 0x20 && c != 0x7F) {
      escaped += static_cast<char>(c);
      continue;
    }
    switch (c) {
      case '\n':
        escaped += "\\n";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case '\r':
        escaped += "\\r";
        break;
      default: {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(c));
        escaped += hex;
      }
    }
  }
  return escaped;
}

Json NewDocument(const std::string& command) { return Json{{"format", kJsonFormat}, {"command", command}}; }

Json ResultJson(HRESULT code) {
  const char* name = ResultName(code);
  return Json{{"hex", ResultCode(code)}, {"name", name != nullptr ? Json(name) : Json(nullptr)}};
}

Json AttributeJson(const std::string& name, const std::string& value) { return Json{{"name", name}, {"value", value}}; }

std::string Cell(const Json& value) {
  if (value.is_null()) return "-";
  if (value.is_boolean()) return value.get<bool>() ? "yes" : "no";
  if (value.is_string()) return Shown(value.get<std::string>());
  return value.dump();
}

std::string AttributeText(const Json& attribute) {
  return Shown(attribute["name"].get<std::string>() + "." + attribute["value"].get<std::string>());
}

namespace {

// The first width characters of text, the last of them "…" when text is longer.
std::string Fitted(const std::string& text, std::size_t width) {
  if (Width(text) <= width) return text;
  if (width == 0) return std::string();
  std::size_t kept = 0;
  std::size_t end = 0;
  while (end < text.size()) {
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80) {
      if (kept == width - 1) break;
      ++kept;
    }
    ++end;
  }
  return text.substr(0, end) + "\xE2\x80\xA6";
}

// The widths, the widest columns narrowed one character at a time (none below
// kNarrowest, nor below its natural width) until the line fits maxWidth.
constexpr std::size_t kNarrowest = 6;

void Narrow(std::vector<std::size_t>& widths, std::size_t indent, std::size_t maxWidth) {
  if (widths.empty()) return;
  std::size_t total = indent + 2 * (widths.size() - 1);
  for (std::size_t width : widths) total += width;
  while (total > maxWidth) {
    std::size_t widest = widths.size();
    for (std::size_t i = 0; i < widths.size(); ++i) {
      if (widths[i] > kNarrowest && (widest == widths.size() || widths[i] >= widths[widest])) widest = i;
    }
    if (widest == widths.size()) return;
    --widths[widest];
    --total;
  }
}

}  // namespace

void Columns::Print(std::ostream& out, const std::string& indent, std::size_t maxWidth) const {
  std::vector<std::size_t> widths;
  for (const auto& row : rows_) {
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], Width(row[i]));
  }
  if (maxWidth > 0) Narrow(widths, Width(indent), maxWidth);
  for (const auto& row : rows_) {
    std::string line = indent;
    for (std::size_t i = 0; i < row.size(); ++i) {
      const std::string cell = maxWidth > 0 ? Fitted(row[i], widths[i]) : row[i];
      line += cell;
      if (i + 1 < row.size()) line.append(widths[i] - Width(cell) + 2, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << '\n';
  }
}

namespace {
std::size_t terminalWidth = 0;
}  // namespace

void SetTerminalWidth(std::size_t columns) { terminalWidth = columns; }
std::size_t TerminalWidth() { return terminalWidth; }

void PrintJson(std::ostream& out, const Json& value) {
  out << value.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

}  // namespace plmusertype
