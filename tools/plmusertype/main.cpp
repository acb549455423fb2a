// plmusertype: entry point. Takes the arguments as UTF-8 (on Windows from the
// wide command line, so that roots outside the ANSI code page survive) and
// writes plain "\n" line ends on every system, so outputs compare equal.
//
// A command's output is gathered whole and written at the end, so that a
// write that fails (a full disk, a closed standard output) is seen once, said
// on one line and ends with exit status 2 instead of a truncated output that
// looks complete. A reader of a pipe that goes away ends the tool through
// SIGPIPE, as it ends any filter; with SIGPIPE ignored the failed write is
// exit status 2 like any other. Memory that runs out anywhere, the gathering
// of the output included, is "out of memory" and exit status 2: the streams
// get fixed buffers first, so that saying so allocates nothing. Where memory
// is so short that even unwinding cannot get any (JSON values allocate while
// they are destroyed), std::terminate is reached: its handler says "out of
// memory" the same way and ends with exit status 2 instead of an abort.
// The exception is a command that streams its answer (snapshot, and list and
// paths, whose answers grow with the catalogue and the roots): it is written
// as it is made, in pieces of 64 KiB, so a failure after the first piece
// leaves what was written, and still ends with the one line and exit status 2.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <streambuf>
#include <string>
#include <vector>

#include "Commands.h"
#include "ToolCommandLine.h"

#include "ToolText.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>

// clang-format off
#include "ZORResult.h"  // windows.h, which shellapi.h needs first
#include "ZORUtf8.h"
#include <shellapi.h>
// clang-format on
#else
#include <sys/ioctl.h>
#include <unistd.h>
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

// The output, gathered in one string that main writes without copying it. A
// growth that fails makes the stream bad instead of throwing through it.
// A command that streams its answer (a snapshot, larger than anything the
// tool holds) sets info.Streaming: from then on the output goes to stdout in
// pieces of 64 KiB as it grows, and the first write that fails is kept
// (nothing more is written after it).
class OutputBuffer : public std::streambuf {
 public:
  explicit OutputBuffer(const plmusertype::ToolRunInfo& info) : info_(info) {}
  const std::string& Text() const { return text_; }
  int WriteError() const { return writeError_; }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    try {
      text_.push_back(traits_type::to_char_type(c));
    } catch (const std::bad_alloc&) {
      return traits_type::eof();
    }
    DrainWhenStreaming();
    return c;
  }
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    try {
      text_.append(bytes, static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
      return 0;
    }
    DrainWhenStreaming();
    return count;
  }

 private:
  static constexpr std::size_t kPiece = 65536;

  void DrainWhenStreaming() {
    if (!info_.Streaming || text_.size() < kPiece) return;
    if (writeError_ == 0) {
      errno = 0;
      if (std::fwrite(text_.data(), 1, text_.size(), stdout) != text_.size()) writeError_ = errno != 0 ? errno : EIO;
    }
    text_.clear();
  }

  const plmusertype::ToolRunInfo& info_;
  std::string text_;
  int writeError_ = 0;
};

// Writes the whole output to stdout; false (errno set) when it failed.
bool WriteAll(const std::string& output) {
  errno = 0;
  if (!output.empty() && std::fwrite(output.data(), 1, output.size(), stdout) != output.size()) return false;
  return std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
}

// The width of the terminal that stdout is, or 0 when it is none (a file, a
// pipe): text is cut to a terminal's width only.
std::size_t StdoutTerminalWidth() {
#if defined(_WIN32)
  if (!_isatty(_fileno(stdout))) return 0;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) return 0;
  return static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1);
#else
  if (!isatty(STDOUT_FILENO)) return 0;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 0;
#endif
}

#if defined(ZOR_TOOL_ALLOCATION_HOOK)
}  // namespace
// The test build's allocation hook (ToolAllocation.cpp): the allocations that
// it may fail begin here.
void ZORToolAllocationsFromHere();
namespace {
#endif

char stdoutBuffer[BUFSIZ];
char stderrBuffer[BUFSIZ];
plmusertype::ToolRunInfo runInfo;

bool EndingForMemory() noexcept {
  if (plmusertype::MemoryRanOut()) return true;
  try {
    if (const std::exception_ptr error = std::current_exception()) std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return true;
  } catch (...) {
  }
  return false;
}

[[noreturn]] void Terminate() noexcept {
  if (EndingForMemory()) {
    plmusertype::WriteOutOfMemory(runInfo, stdout, stderr);
    std::fflush(stdout);
    std::_Exit(plmusertype::kExitFailure);
  }
  std::fputs("plmusertype: internal error\n", stderr);
  std::fflush(stderr);
  std::abort();
}

}  // namespace

int main(int argc, char** argv) {
#if defined(ZOR_TOOL_ALLOCATION_HOOK)
  ZORToolAllocationsFromHere();
#endif
  std::setvbuf(stdout, stdoutBuffer, _IOFBF, sizeof stdoutBuffer);
  std::setvbuf(stderr, stderrBuffer, _IOLBF, sizeof stderrBuffer);
  std::set_terminate(Terminate);
  plmusertype::SetTerminalWidth(StdoutTerminalWidth());
  plmusertype::ToolRunInfo& info = runInfo;
  // Known before anything is allocated, so that even the copy of the
  // arguments failing gives the error document.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--json") == 0) info.Json = true;
  }
  OutputBuffer buffer(info);
  std::ostream out(&buffer);
  int status = plmusertype::kExitFailure;
  try {
    status = plmusertype::RunTool(Arguments(argc, argv), out, std::cerr, info);
  } catch (const std::bad_alloc&) {
    // The arguments could not be copied.
    info.OutOfMemory = true;
  }
  if (plmusertype::MemoryRanOut()) info.OutOfMemory = true;
  if (info.OutOfMemory || out.bad()) status = plmusertype::WriteOutOfMemory(info, stdout, stderr);
  const bool written = buffer.WriteError() == 0 &&
                       (info.OutOfMemory || out.bad() ? std::fflush(stdout) == 0 && std::ferror(stdout) == 0
                                                      : WriteAll(buffer.Text()));
  std::cerr.flush();
  if (!written) {
    const int error = buffer.WriteError() != 0 ? buffer.WriteError() : errno;
    std::fputs("plmusertype: cannot write the output: ", stderr);
    std::fputs(error != 0 ? std::strerror(error) : "write error", stderr);
    std::fputs("\n", stderr);
    return plmusertype::kExitFailure;
  }
  // A message that could not be written (stderr full or closed): nothing can
  // say so, but the status does not pass for a run that was told whole.
  if (std::cerr.bad() || std::fflush(stderr) != 0 || std::ferror(stderr) != 0) return plmusertype::kExitFailure;
  return status;
}
