// Reads a module's version resource the way Windows Explorer and installers
// do (GetFileVersionInfo, VerQueryValue) and compares it with what the build
// put there.
//
//   ZORVersionResourceCheck FILE MAJOR.MINOR.PATCH PRODUCT DESCRIPTION OWNER COPYRIGHT
//
// A Unix path (as CTest passes it under Wine) is read on drive Z:, which Wine
// maps to the root. Prints every value read; exits 1 on the first difference.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string WindowsPath(std::string path) {
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int failures = 0;

void Expect(const char* what, const std::string& found, const std::string& expected) {
  std::printf("%s: \"%s\"\n", what, found.c_str());
  if (found != expected) {
    std::printf("  expected \"%s\"\n", expected.c_str());
    ++failures;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: ZORVersionResourceCheck FILE VERSION PRODUCT DESCRIPTION OWNER COPYRIGHT\n");
    return 2;
  }
  const std::string file = WindowsPath(argv[1]);
  const std::string version = argv[2];
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(file.c_str(), &ignored);
  if (size == 0) {
    std::printf("%s: no version resource (error %lu)\n", file.c_str(), GetLastError());
    return 1;
  }
  std::vector<char> data(size);
  if (!GetFileVersionInfoA(file.c_str(), 0, size, data.data())) {
    std::printf("%s: the version resource cannot be read (error %lu)\n", file.c_str(), GetLastError());
    return 1;
  }

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length) || fixed == nullptr ||
      fixed->dwSignature != 0xFEEF04BD) {
    std::printf("%s: no fixed version information\n", file.c_str());
    return 1;
  }
  auto numbers = [](DWORD high, DWORD low) {
    return std::to_string(HIWORD(high)) + "." + std::to_string(LOWORD(high)) + "." + std::to_string(HIWORD(low));
  };
  Expect("file version number", numbers(fixed->dwFileVersionMS, fixed->dwFileVersionLS), version);
  Expect("product version number", numbers(fixed->dwProductVersionMS, fixed->dwProductVersionLS), version);

  auto text = [&data](const char* name) {
    const std::string key = std::string("\\StringFileInfo\\040904B0\\") + name;
    char* value = nullptr;
    UINT chars = 0;
    if (!VerQueryValueA(data.data(), key.c_str(), reinterpret_cast<void**>(&value), &chars) || value == nullptr) {
      return std::string("(missing)");
    }
    return std::string(value);
  };
  Expect("FileVersion", text("FileVersion"), version);
  Expect("ProductVersion", text("ProductVersion"), version);
  Expect("ProductName", text("ProductName"), argv[3]);
  Expect("FileDescription", text("FileDescription"), argv[4]);
  Expect("CompanyName", text("CompanyName"), argv[5]);
  Expect("LegalCopyright", text("LegalCopyright"), argv[6]);
  Expect("OriginalFilename", text("OriginalFilename"), BaseName(file));
  return failures == 0 ? 0 : 1;
}
