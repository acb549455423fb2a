#include "InstalledFiles.h"

#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#include "ZORResult.h"  // windows.h
#endif

namespace plmusertype {

namespace {

namespace fs = std::filesystem;

// The folder that holds the running program; empty when it cannot be told.
fs::path ProgramFolder() {
  std::error_code error;
#if defined(_WIN32)
  wchar_t name[32768];
  const DWORD length = GetModuleFileNameW(nullptr, name, static_cast<DWORD>(sizeof name / sizeof name[0]));
  if (length == 0 || length >= sizeof name / sizeof name[0]) return fs::path();
  return fs::path(std::wstring(name, length)).parent_path();
#elif defined(__linux__)
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : program.parent_path();
#else
  return fs::path();
#endif
}

// PREFIX: the program's folder less the configured bin folder.
fs::path Prefix() {
  fs::path folder = ProgramFolder();
  if (folder.empty()) return fs::u8path("PREFIX");
  for (const fs::path& part : fs::u8path(ZOR_INSTALL_BINDIR)) {
    (void)part;
    folder = folder.parent_path();
  }
  return folder;
}

fs::path Under(const char* configured) {
  const fs::path folder = fs::u8path(configured);
  return folder.is_absolute() ? folder : Prefix() / folder;
}

}  // namespace

std::string InstalledFile(InstalledDoc which) {
  fs::path file;
  switch (which) {
    case InstalledDoc::JsonReference:
      file = Under(ZOR_INSTALL_DOCDIR) / "plmusertype" / "JSON.md";
      break;
    case InstalledDoc::ToolManual:
      file = Under(ZOR_INSTALL_MANDIR) / "man1" / "plmusertype.1";
      break;
    case InstalledDoc::CatalogueManual:
      file = Under(ZOR_INSTALL_MANDIR) / "man5" / "plmusertype-catalogues.5";
      break;
    case InstalledDoc::HostGuide:
      file = Under(ZOR_INSTALL_DOCDIR) / "host-guide.md";
      break;
  }
  return file.lexically_normal().u8string();
}

std::string InstalledFilesText() {
  struct Line {
    InstalledDoc Which;
    const char* What;
  };
  const Line lines[] = {
      {InstalledDoc::JsonReference, "the JSON documents of --json"},
      {InstalledDoc::CatalogueManual, "the catalogue files: format, key rules, diagnostic codes (man 5)"},
      {InstalledDoc::ToolManual, "this tool's manual page (man 1)"},
      {InstalledDoc::HostGuide, "the guide for a host application that loads the library"},
  };
  std::string text = "files:\n";
  for (const Line& line : lines) {
    const std::string path = InstalledFile(line.Which);
    std::error_code error;
    const bool there = fs::exists(fs::u8path(path), error);
    text += "  " + path + (there ? "" : " (not installed)") + "\n      " + line.What + "\n";
  }
  return text;
}

}  // namespace plmusertype
