// plmusertype: entry point. Takes the arguments as UTF-8 (on Windows from the
// wide command line, so that roots outside the ANSI code page survive) and
// writes plain "\n" line ends on every system, so outputs compare equal.
//
// A command's output goes to stdout through a buffer of the tool's own that
// writes it in large pieces as it grows (a snapshot is larger than anything
// the tool holds), and keeps the first write that fails (a full disk, a
// closed standard output, a pipe whose reader went, with SIGPIPE ignored):
// nothing more is written after it, and the failure is said once, on one
// line, with exit status 2.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <streambuf>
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

// Collects output and hands it to stdout 64 KiB at a time; after the first
// failure it drops the rest and remembers errno.
class StdoutBuffer : public std::streambuf {
 public:
  StdoutBuffer() { setp(buffer_, buffer_ + sizeof buffer_); }
  // Writes what is left; false (Error() set) when any write failed.
  bool Finish() {
    Drain();
    if (error_ == 0 && (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)) error_ = errno != 0 ? errno : EIO;
    return error_ == 0;
  }
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override {
    Drain();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override {
    Drain();
    return 0;
  }

 private:
  void Drain() {
    const auto size = static_cast<std::size_t>(pptr() - pbase());
    if (size > 0 && error_ == 0) {
      errno = 0;
      if (std::fwrite(pbase(), 1, size, stdout) != size) error_ = errno != 0 ? errno : EIO;
    }
    setp(buffer_, buffer_ + sizeof buffer_);
  }

  char buffer_[65536];
  int error_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  StdoutBuffer buffer;
  std::ostream out(&buffer);
  const int status = plmusertype::RunTool(Arguments(argc, argv), out, std::cerr);
  if (!buffer.Finish()) {
    std::cerr << "plmusertype: cannot write the output: " << std::strerror(buffer.Error()) << "\n";
    return 2;
  }
  return status;
}
