// plmusertype: entry point. Takes the arguments as UTF-8 (on Windows from the
// wide command line, so that roots outside the ANSI code page survive) and
// writes plain "\n" line ends on every system, so outputs compare equal.
#include <iostream>
#include <string>
#include <vector>

#include "ToolCommandLine.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>

#include "ZORResult.h"  // windows.h
#include "ZORUtf8.h"
#include <shellapi.h>
#endif

namespace {

std::vector<std::string> Arguments(int argc, char** argv) {
  std::vector<std::string> arguments;
#if defined(_WIN32)
  (void)argc;
  (void)argv;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; wide != nullptr && i < count; ++i) {
    const std::wstring argument(wide[i]);
    const std::u16string units(argument.begin(), argument.end());
    arguments.push_back(zor::EncodeUtf8(units.data(), units.size()));
  }
  LocalFree(wide);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#else
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
#endif
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  const int status = plmusertype::RunTool(Arguments(argc, argv), std::cout, std::cerr);
  std::cout.flush();
  return status;
}
