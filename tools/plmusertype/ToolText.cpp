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

// "\xE9": a byte that is not part of a well-formed UTF-8 sequence.
std::string ByteEscape(unsigned char byte) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(byte));
  return hex;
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
  // Each well-formed run as JSON writes it, each byte between runs as \xHH,
  // so that a name that is not UTF-8 is shown as the bytes it is.
  std::string shown = "\"";
  std::size_t from = 0;
  while (from < value.size()) {
    std::size_t length = 0;
    const std::size_t bad = zor::FindInvalidUtf8(value.data(), value.size(), from, &length);
    if (bad > from) {
      const std::string run = Json(value.substr(from, bad - from)).dump();
      shown.append(run, 1, run.size() - 2);
    }
    if (bad == value.size()) break;
    for (std::size_t i = bad; i < bad + length; ++i) shown += ByteEscape(static_cast<unsigned char>(value[i]));
    from = bad + length;
  }
  return shown + "\"";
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
  std::size_t badLength = 0;
  std::size_t bad = zor::FindInvalidUtf8(text.data(), text.size(), 0, &badLength);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (i == bad) {
      for (; i < bad + badLength; ++i) escaped += ByteEscape(static_cast<unsigned char>(text[i]));
      bad = zor::FindInvalidUtf8(text.data(), text.size(), i, &badLength);
      --i;
      continue;
    }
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

Json AttributeJson(const std::string& name, const std::string& value) {
  Json attribute = Json::object();
  attribute["name"] = name;
  attribute["value"] = value;
  return attribute;
}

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

void ColumnLayout::Measure(const std::vector<std::string>& row) {
  if (widths_.size() < row.size()) widths_.resize(row.size(), 0);
  for (std::size_t i = 0; i < row.size(); ++i) widths_[i] = std::max(widths_[i], Width(row[i]));
}

void ColumnLayout::Fit(const std::string& indent, std::size_t maxWidth) {
  maxWidth_ = maxWidth;
  if (maxWidth > 0) Narrow(widths_, Width(indent), maxWidth);
}

void ColumnLayout::PrintRow(std::ostream& out, const std::string& indent, const std::vector<std::string>& row) const {
  std::string line = indent;
  for (std::size_t i = 0; i < row.size(); ++i) {
    const std::string cell = maxWidth_ > 0 ? Fitted(row[i], widths_[i]) : row[i];
    line += cell;
    if (i + 1 < row.size()) line.append(widths_[i] - Width(cell) + 2, ' ');
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  line += '\n';
  out << line;
}

void Columns::Print(std::ostream& out, const std::string& indent, std::size_t maxWidth) const {
  ColumnLayout layout;
  for (const auto& row : rows_) layout.Measure(row);
  layout.Fit(indent, maxWidth);
  for (const auto& row : rows_) layout.PrintRow(out, indent, row);
}

namespace {
std::size_t terminalWidth = 0;
}  // namespace

void SetTerminalWidth(std::size_t columns) { terminalWidth = columns; }
std::size_t TerminalWidth() { return terminalWidth; }

std::string JsonText(const std::string& text) {
  std::string escaped;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t length = 0;
    const std::size_t bad = zor::FindInvalidUtf8(text.data(), text.size(), from, &length);
    if (bad == text.size() && from == 0) return text;
    escaped.append(text, from, bad - from);
    if (bad == text.size()) break;
    for (std::size_t i = bad; i < bad + length; ++i) escaped += ByteEscape(static_cast<unsigned char>(text[i]));
    from = bad + length;
  }
  return escaped;
}

namespace {

bool HoldsInvalidText(const Json& value) {
  if (value.is_string()) return !zor::IsValidUtf8(value.get_ref<const std::string&>().data(),
                                                  value.get_ref<const std::string&>().size());
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (!zor::IsValidUtf8(it.key().data(), it.key().size()) || HoldsInvalidText(it.value())) return true;
    }
  } else if (value.is_array()) {
    for (const Json& item : value) {
      if (HoldsInvalidText(item)) return true;
    }
  }
  return false;
}

Json EscapedCopy(const Json& value) {
  if (value.is_string()) return Json(JsonText(value.get_ref<const std::string&>()));
  if (value.is_object()) {
    Json copy = Json::object();
    for (auto it = value.begin(); it != value.end(); ++it) copy[JsonText(it.key())] = EscapedCopy(it.value());
    return copy;
  }
  if (value.is_array()) {
    Json copy = Json::array();
    for (const Json& item : value) copy.push_back(EscapedCopy(item));
    return copy;
  }
  return value;
}

}  // namespace

std::string DumpJson(const Json& value, int indent) {
  // Most documents are all UTF-8 and are written as they are; one that holds
  // a name that is not is written from a copy with those names escaped.
  if (!HoldsInvalidText(value)) return value.dump(indent, ' ', false, Json::error_handler_t::replace);
  return EscapedCopy(value).dump(indent, ' ', false, Json::error_handler_t::replace);
}

void PrintJson(std::ostream& out, const Json& value) { out << DumpJson(value, 2) << '\n'; }

}  // namespace plmusertype
