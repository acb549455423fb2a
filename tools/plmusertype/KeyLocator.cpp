#include "KeyLocator.h"

#include <filesystem>

#include "ZORHostModel.h"

namespace plmusertype {

namespace {

std::vector<std::string> SplitLines(std::string text) {
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);  // columns count after a byte-order mark
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

void KeyLocator::Provide(const std::string& file, const std::string& text) { files_[file] = SplitLines(text); }

const std::vector<std::string>& KeyLocator::Lines(const std::string& file) {
  auto found = files_.find(file);
  if (found != files_.end()) return found->second;
  std::vector<std::string>& lines = files_[file];
  std::string text;
  if (ZORReadModelFile(std::filesystem::u8path(file), text).Status == ZORModelFileStatus::Read) {
    lines = SplitLines(std::move(text));
  }
  return lines;
}

int KeyLocator::Column(const std::string& file, int line, const std::string& key) {
  const std::vector<std::string>& lines = Lines(file);
  if (line < 1 || static_cast<std::size_t>(line) > lines.size() || key.empty()) return 1;
  const std::string& text = lines[static_cast<std::size_t>(line - 1)];
  const std::size_t at = text.find(key);
  if (at == std::string::npos) return 1;
  return static_cast<int>(at > 0 && text[at - 1] == '"' ? at : at + 1);
}

}  // namespace plmusertype
