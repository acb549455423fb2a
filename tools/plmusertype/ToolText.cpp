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

void Columns::Print(std::ostream& out, const std::string& indent) const {
  std::vector<std::size_t> widths;
  for (const auto& row : rows_) {
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], Width(row[i]));
  }
  for (const auto& row : rows_) {
    std::string line = indent;
    for (std::size_t i = 0; i < row.size(); ++i) {
      line += row[i];
      if (i + 1 < row.size()) line.append(widths[i] - Width(row[i]) + 2, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << '\n';
  }
}

void PrintJson(std::ostream& out, const Json& value) {
  out << value.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

}  // namespace plmusertype
