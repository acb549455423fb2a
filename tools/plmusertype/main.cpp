// plmusertype: entry point. Takes the arguments as UTF-8 (on Windows from the
// wide command line, so that roots outside the ANSI code page survive) and
// writes plain "\n" line ends on every system, so outputs compare equal.
//
// A command's output is gathered whole and written at the end, so that a
// write that fails (a full disk, a closed standard output, a pipe whose reader
// went, with SIGPIPE ignored) is seen once, said on one line and ends with
// exit status 2 instead of a truncated output that looks complete.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "ToolCommandLine.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>

// clang-format off
#include "ZORResult.h"  // windows.h, which shellapi.h needs first
#include "ZORUtf8.h"
#include <shellapi.h>
// clang-format on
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

// Writes the whole output to stdout; false (errno set) when it failed.
bool WriteAll(const std::string& output) {
  errno = 0;
  if (!output.empty() && std::fwrite(output.data(), 1, output.size(), stdout) != output.size()) return false;
  return std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::ostringstream out;
  const int status = plmusertype::RunTool(Arguments(argc, argv), out, std::cerr);
  if (!WriteAll(out.str())) {
    const int error = errno;
    std::cerr << "plmusertype: cannot write the output: " << (error != 0 ? std::strerror(error) : "write error")
              << "\n";
    return 2;
  }
  return status;
}
