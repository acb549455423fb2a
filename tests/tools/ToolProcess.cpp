#include "ToolProcess.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "ZORTestTree.h"

#if defined(_WIN32)
#include "ZORResult.h"  // windows.h
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#endif

namespace zortest {

namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string text;
  char buffer[4096];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) text.append(buffer, static_cast<std::size_t>(in.gcount()));
  return text;
}

#if defined(_WIN32)
// One argument as CommandLineToArgvW reads it back.
std::wstring Quoted(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

HANDLE Inheritable(const std::filesystem::path& file) {
  SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &attributes, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

HANDLE InheritableInput(const std::filesystem::path& file) {
  SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, &attributes, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}
#else
// The tool and its arguments as execv takes them: texts that end in NUL, then
// a null pointer. The pointers point into Texts, so neither is copied.
struct ExecArguments {
  ExecArguments(const std::filesystem::path& tool, const std::vector<std::string>& arguments) : Texts{tool.string()} {
    Texts.insert(Texts.end(), arguments.begin(), arguments.end());
    for (std::string& argument : Texts) Pointers.push_back(&argument[0]);
    Pointers.push_back(nullptr);
  }
  ExecArguments(const ExecArguments&) = delete;
  ExecArguments& operator=(const ExecArguments&) = delete;

  std::vector<std::string> Texts;
  std::vector<char*> Pointers;
};
#endif

}  // namespace

std::filesystem::path BuildPath(const std::string& text) {
#if defined(_WIN32)
  if (!text.empty() && text[0] == '/') return std::filesystem::u8path("Z:" + text);
#endif
  return std::filesystem::u8path(text);
}

ToolRun RunTool(const std::filesystem::path& tool, const std::vector<std::string>& arguments,
                const std::filesystem::path& folder) {
  return RunTool(tool, arguments, folder, RunOptions());
}

ToolRun RunTool(const std::filesystem::path& tool, const std::vector<std::string>& arguments,
                const std::filesystem::path& folder, const RunOptions& options) {
  TempTree capture;
  const std::filesystem::path outFile = capture.Path("stdout");
  const std::filesystem::path errFile = capture.Path("stderr");
  ToolRun run;
#if defined(_WIN32)
  std::wstring commandLine = Quoted(tool.wstring());
  for (const std::string& argument : arguments)
    commandLine += L" " + Quoted(std::filesystem::u8path(argument).wstring());
  HANDLE out = Inheritable(outFile);
  HANDLE err = Inheritable(errFile);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  HANDLE in = options.Input.empty() ? INVALID_HANDLE_VALUE : InheritableInput(options.Input);
  startup.hStdInput = in != INVALID_HANDLE_VALUE ? in : GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  const std::wstring cwd = folder.wstring();
  if (CreateProcessW(tool.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, cwd.c_str(), &startup,
                     &process)) {
    const DWORD guard = options.GuardSeconds > 0 ? static_cast<DWORD>(options.GuardSeconds) * 1000 : INFINITE;
    if (WaitForSingleObject(process.hProcess, guard) == WAIT_TIMEOUT) {
      run.TimedOut = true;
      TerminateProcess(process.hProcess, 255);
      WaitForSingleObject(process.hProcess, INFINITE);
    }
    DWORD code = 0;
    if (!run.TimedOut && GetExitCodeProcess(process.hProcess, &code)) run.Status = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(out);
  CloseHandle(err);
  if (in != INVALID_HANDLE_VALUE) CloseHandle(in);
#else
  ExecArguments argv(tool, arguments);
  const pid_t child = fork();
  if (child == 0) {
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(folder.c_str()) != 0) _exit(127);
    if (!options.Input.empty()) {
      const int in = open(options.Input.c_str(), O_RDONLY);
      if (in < 0 || dup2(in, 0) < 0) _exit(127);
    }
    execv(argv.Pointers[0], argv.Pointers.data());
    _exit(127);
  }
  int status = 0;
  pid_t ended = -1;
  if (child > 0 && options.GuardSeconds > 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.GuardSeconds);
    while ((ended = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (ended == 0) {
      run.TimedOut = true;
      kill(child, SIGKILL);
      ended = waitpid(child, &status, 0);
    }
  } else if (child > 0) {
    ended = waitpid(child, &status, 0);
  }
  if (ended == child && !run.TimedOut && WIFEXITED(status)) run.Status = WEXITSTATUS(status);
#endif
  run.Out = ReadAll(outFile);
  run.Err = ReadAll(errFile);
  return run;
}

#if !defined(_WIN32)
ToolRun RunToolOnTerminal(const std::filesystem::path& tool, const std::vector<std::string>& arguments,
                          const std::filesystem::path& folder, unsigned short columns) {
  ToolRun run;
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return run;
  // The parent opens the terminal first, so that reading it ends (EIO) only
  // once the child, which inherits it, has closed it by ending.
  const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  winsize size{};
  size.ws_row = 24;
  size.ws_col = columns;
  if (terminal < 0 || ioctl(terminal, TIOCSWINSZ, &size) != 0) {
    close(master);
    return run;
  }
  ExecArguments argv(tool, arguments);
  const pid_t child = fork();
  if (child == 0) {
    const int nothing = open("/dev/null", O_WRONLY);
    if (nothing < 0 || dup2(terminal, 1) < 0 || dup2(nothing, 2) < 0 || chdir(folder.c_str()) != 0) _exit(127);
    close(master);
    execv(argv.Pointers[0], argv.Pointers.data());
    _exit(127);
  }
  close(terminal);
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got > 0) {
      for (ssize_t i = 0; i < got; ++i) {
        if (buffer[i] != '\r') run.Out += buffer[i];
      }
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    break;
  }
  close(master);
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.Status = WEXITSTATUS(status);
  return run;
}
#endif

}  // namespace zortest
