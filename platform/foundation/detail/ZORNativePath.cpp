#include "ZORNativePath.h"

#if defined(_WIN32)
#  ifndef WIN32_LEAN_AND_MEAN
#    define WIN32_LEAN_AND_MEAN
#  endif
#  include <windows.h>

#  include "ZORUtf8.h"
#endif

namespace zor {
namespace {

#if defined(_WIN32)
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

constexpr std::string_view kExtendedPrefix = "\\\\?\\";

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

#if defined(_WIN32)

// "C:\..." or "\\server\...": a path that does not depend on the current
// folder or drive (the common case, which needs no call to the system).
bool IsFullPath(std::string_view path) {
  if (path.size() >= 3 && path[1] == ':' && IsSeparator(path[2])) return true;
  return path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
}

// The full path of path as the system resolves it (current drive and folder,
// "." and ".."), or "" when the system cannot tell.
std::u16string FullPath(const std::u16string& path) {
  const std::wstring wide(path.begin(), path.end());
  std::wstring full(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 3; ++attempt) {
    const DWORD needed = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
    if (needed == 0) return std::u16string();
    if (needed < full.size()) return std::u16string(full.begin(), full.begin() + needed);
    full.assign(needed, L'\0');  // the size asked for includes the terminating NUL
  }
  return std::u16string();
}

// path itself when the system opens it as it stands, else the extended-length
// form of its full path (\\server\share becomes \\?\UNC\server\share).
std::string OpenableForm(const std::string& path) {
  if (StartsWith(path, kExtendedPrefix)) return NormalisedWindowsPath(path);
  if (StartsWith(path, "\\\\.\\")) return path;  // a device: left to the system
  const std::u16string units = DecodeUtf8(path.data(), path.size());
  if (units.size() <= kMaxOrdinaryPath && IsFullPath(path)) return path;
  const std::u16string full = FullPath(units);
  // When the system cannot tell the full path, a long path that is full
  // already still takes the extended-length form.
  if (full.empty() ? units.size() <= kMaxOrdinaryPath || !IsFullPath(path) : full.size() <= kMaxOrdinaryPath) {
    return path;
  }
  std::string extended = full.empty() ? path : EncodeUtf8(full.data(), full.size());
  if (StartsWith(extended, kExtendedPrefix) || StartsWith(extended, "\\\\.\\")) return extended;
  if (extended.size() >= 2 && IsSeparator(extended[0]) && IsSeparator(extended[1])) {
    extended = "\\\\?\\UNC\\" + extended.substr(2);
  } else {
    extended = std::string(kExtendedPrefix) + extended;
  }
  return NormalisedWindowsPath(extended);
}

#endif

}  // namespace

std::string NormalisedWindowsPath(std::string_view path) {
  if (!StartsWith(path, kExtendedPrefix)) {
    // What the system does itself; done here too, because Wine does not
    // for \\server\share\\folder.
    std::string collapsed;
    collapsed.reserve(path.size());
    for (const char c : path) {
      if (IsSeparator(c) && collapsed.size() > 2 && IsSeparator(collapsed.back())) continue;
      collapsed += c;
    }
    return collapsed;
  }
  std::string normal(kExtendedPrefix);
  normal.reserve(path.size());
  for (const char c : path.substr(kExtendedPrefix.size())) {
    if (!IsSeparator(c)) {
      normal += c;
    } else if (normal.size() > kExtendedPrefix.size() && normal.back() != '\\') {
      normal += '\\';
    }
  }
  // A drive root keeps its separator: \\?\C: names the volume, not its root folder.
  const bool driveRoot = normal.size() == kExtendedPrefix.size() + 3 && normal[kExtendedPrefix.size() + 1] == ':';
  if (normal.size() > kExtendedPrefix.size() && normal.back() == '\\' && !driveRoot) normal.pop_back();
  return normal;
}

std::string NativeFolder(std::string_view folder) {
#if defined(_WIN32)
  return NormalisedWindowsPath(folder);
#else
  std::string native(folder);
  for (char& c : native) {
    if (c == '\\') c = '/';
  }
  return native;
#endif
}

bool IsTooLongForSystem(std::string_view path) {
#if defined(_WIN32)
  // The UTF-16 length without building the text: one unit per byte that does
  // not continue a sequence, two for a four-byte sequence.
  std::size_t units = 0;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) ++units;
    if (byte >= 0xF0) ++units;
  }
  return units > kMaxExtendedPath;
#else
  (void)path;
  return false;
#endif
}

std::string FileInFolder(const std::string& nativeFolder, const std::string& fileName) {
  std::string path = nativeFolder;
  if (!path.empty() && !IsSeparator(path.back())) path += kSeparator;
  path += fileName;
#if defined(_WIN32)
  return OpenableForm(path);
#else
  return path;
#endif
}

}  // namespace zor
