#include "ZORNativePath.h"

namespace zor {
namespace {

#if defined(_WIN32)
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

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

}  // namespace zor
