#include "ZORCatalogueFiles.h"

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <system_error>

namespace zor {
namespace {

namespace fs = std::filesystem;

#if defined(_WIN32)
constexpr char kSeparator = '\\';
fs::path ToPath(const std::string& text) { return fs::u8path(text); }  // not the ANSI code page
std::FILE* OpenForReading(const fs::path& path) { return _wfopen(path.c_str(), L"rb"); }
#else
constexpr char kSeparator = '/';
fs::path ToPath(const std::string& text) { return fs::path(text); }
std::FILE* OpenForReading(const fs::path& path) { return std::fopen(path.c_str(), "rb"); }
#endif

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

struct FileCloser {
  void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

}  // namespace

std::vector<std::string> SplitFolderList(std::string_view pathList) {
  std::vector<std::string> folders;
  std::size_t start = 0;
  while (start <= pathList.size()) {
    std::size_t end = pathList.find(';', start);
    if (end == std::string_view::npos) end = pathList.size();
    if (end > start) folders.emplace_back(pathList.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

std::string NativeFolder(std::string_view folder) {
  std::string native(folder);
#if !defined(_WIN32)
  for (char& c : native) {
    if (c == '\\') c = '/';
  }
#endif
  return native;
}

std::string FileInFolder(const std::string& nativeFolder, const std::string& fileName) {
  std::string path = nativeFolder;
  if (!path.empty() && !IsSeparator(path.back())) path += kSeparator;
  path += fileName;
  return path;
}

bool IsPlainFileName(std::string_view fileName) {
  if (fileName.empty()) return false;
  for (char c : fileName) {
    if (IsSeparator(c) || c == ':' || c == '\0') return false;
  }
  return true;
}

FileReadStatus ReadWholeFile(const std::string& path, FileBytes& out) {
  out.bytes.reset();
  out.size = 0;
  out.problem.clear();
  const fs::path native = ToPath(path);
  std::error_code error;
  const fs::file_status status = fs::status(native, error);
  if (status.type() == fs::file_type::not_found) return FileReadStatus::NotFound;
  if (error) {
    out.problem = "cannot be examined (" + error.message() + ")";
    return FileReadStatus::Unreadable;
  }
  if (status.type() == fs::file_type::directory) {
    out.problem = "is a folder, not a file";
    return FileReadStatus::Unreadable;
  }
  if (status.type() != fs::file_type::regular) {
    out.problem = "is not a regular file";
    return FileReadStatus::Unreadable;
  }
  errno = 0;
  const std::unique_ptr<std::FILE, FileCloser> file(OpenForReading(native));
  if (!file) {
    out.problem = errno == EACCES ? "cannot be opened (permission denied)" : "cannot be opened";
    return FileReadStatus::Unreadable;
  }
  // The size is only a hint: the loop below reads to the end whatever it is.
  const std::uintmax_t hint = fs::file_size(native, error);
  std::size_t capacity = 4096;
  if (!error && hint < std::numeric_limits<std::size_t>::max() / 2) capacity = static_cast<std::size_t>(hint) + 1;
  std::unique_ptr<char[]> bytes(new char[capacity]);
  std::size_t size = 0;
  for (;;) {
    size += std::fread(bytes.get() + size, 1, capacity - size, file.get());
    if (size < capacity) break;
    if (capacity > std::numeric_limits<std::size_t>::max() / 4) {
      out.problem = "is too large to read";
      return FileReadStatus::Unreadable;
    }
    std::unique_ptr<char[]> grown(new char[capacity * 2]);
    std::copy(bytes.get(), bytes.get() + size, grown.get());
    bytes.swap(grown);
    capacity *= 2;
  }
  if (std::ferror(file.get()) != 0) {
    out.problem = "cannot be read";
    return FileReadStatus::Unreadable;
  }
  out.bytes = std::move(bytes);
  out.size = size;
  return FileReadStatus::Read;
}

bool IsSameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code error;
  const bool same = fs::equivalent(ToPath(a), ToPath(b), error);
  return !error && same;
}

}  // namespace zor
