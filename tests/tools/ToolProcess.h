// Runs the plmusertype binary as a child process and captures what it writes.
//
// The child inherits the environment (tests change it with ScopedEnv first)
// and runs in the given folder, so that roots and the paths in its output can
// be relative. Its standard output and error go to two temporary files that
// are read back once it has ended. POSIX: fork and exec; Windows: CreateProcessW
// with inherited file handles (this also works under Wine). One call at a time.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zortest {

struct ToolRun {
  int Status = -1;  // the exit status; -1 when the child could not run or did not exit normally
  std::string Out;
  std::string Err;
  bool TimedOut = false;  // the guard of RunOptions ended the child
};

// What a run may add: a file for the child's standard input, and a guard that
// ends a child still running after GuardSeconds (a hang becomes a failure
// instead of a test run that never ends; not a measure of speed).
struct RunOptions {
  std::filesystem::path Input;  // empty: the child inherits the test's standard input
  int GuardSeconds = 0;         // 0: no guard
};

// A path of the build machine given at compile time, in the form this system
// opens: a Windows binary run under Wine sees the build machine's "/" as "Z:".
std::filesystem::path BuildPath(const std::string& text);

ToolRun RunTool(const std::filesystem::path& tool, const std::vector<std::string>& arguments,
                const std::filesystem::path& folder);
ToolRun RunTool(const std::filesystem::path& tool, const std::vector<std::string>& arguments,
                const std::filesystem::path& folder, const RunOptions& options);

#if !defined(_WIN32)
// The same with standard output a terminal (a pseudo-terminal) of the given
// width; Out is what the terminal received, without the "\r" that the
// terminal adds to every line end; Err is not captured.
ToolRun RunToolOnTerminal(const std::filesystem::path& tool, const std::vector<std::string>& arguments,
                          const std::filesystem::path& folder, unsigned short columns);
#endif

}  // namespace zortest
