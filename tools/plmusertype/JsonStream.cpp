#include "JsonStream.h"

namespace plmusertype {

namespace {

// Each line of a member's JSON text indented by prefix, as it stands inside
// its document (JSON text holds no line break but between its tokens).
void WriteIndented(std::ostream& out, const std::string& text, const char* prefix) {
  out << prefix;
  std::size_t from = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', from)) {
    out.write(text.data() + from, static_cast<std::streamsize>(end + 1 - from));
    out << prefix;
    from = end + 1;
  }
  out.write(text.data() + from, static_cast<std::streamsize>(text.size() - from));
}

}  // namespace

void JsonArrayStream::Begin(Json head, const std::string& arrayName) {
  head[arrayName] = Json::array();
  std::string text = DumpJson(head, 2);  // ends in "[]\n}"
  text.resize(text.size() - 3);
  out_ << text;
}

void JsonArrayStream::Item(const Json& item) {
  out_ << (any_ ? ",\n" : "\n");
  any_ = true;
  // Items stand two levels deep: inside the document and inside the array.
  WriteIndented(out_, DumpJson(item, 2), "    ");
}

void JsonArrayStream::End(const Json& tail) {
  out_ << (any_ ? "\n  ]" : "]");
  if (tail.empty()) {
    out_ << "\n}\n";
    return;
  }
  // "{\n  ...\n}": the members follow the array's.
  const std::string text = DumpJson(tail, 2);
  out_ << ',' << text.substr(1) << '\n';
}

}  // namespace plmusertype
