// What the tool does when it cannot write its output, and model files that are
// not regular files or are too large (POSIX: these need FIFOs, /dev/full and
// descriptors closed before the tool starts).
#include "ToolTest.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace zortest {
namespace {

enum class Stdout { DevFull, Closed, BrokenPipe };

// Runs the tool with its stdout made to fail; stderr is captured.
ToolRun RunWithFailingStdout(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                             Stdout how) {
  TempTree capture;
  const std::filesystem::path errFile = capture.Path("stderr");
  std::vector<std::string> argv = {BuildPath(ZOR_TOOL_FILE).string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> pointers;
  for (std::string& argument : argv) pointers.push_back(&argument[0]);
  pointers.push_back(nullptr);
  int pipeEnds[2] = {-1, -1};
  if (how == Stdout::BrokenPipe && pipe(pipeEnds) != 0) return ToolRun{};
  const pid_t child = fork();
  if (child == 0) {
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err < 0 || dup2(err, 2) < 0 || chdir(folder.c_str()) != 0) _exit(127);
    if (how == Stdout::DevFull) {
      const int full = open("/dev/full", O_WRONLY);
      if (full < 0 || dup2(full, 1) < 0) _exit(127);
    } else if (how == Stdout::Closed) {
      close(1);
    } else {
      close(pipeEnds[0]);  // nobody reads
      if (dup2(pipeEnds[1], 1) < 0) _exit(127);
      signal(SIGPIPE, SIG_IGN);
    }
    execv(pointers[0], pointers.data());
    _exit(127);
  }
  if (pipeEnds[0] >= 0) {
    close(pipeEnds[0]);
    close(pipeEnds[1]);
  }
  ToolRun run;
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.Status = WEXITSTATUS(status);
  std::ifstream in(errFile);
  std::ostringstream err;
  err << in.rdbuf();
  run.Err = err.str();
  return run;
}

class ToolOutputTest : public ToolTest {
 protected:
  void SetUp() override { CopySample(); }
};

TEST_F(ToolOutputTest, AWriteErrorEndsWithOneLineAndStatus2) {
  const struct {
    Stdout How;
    const char* Reason;
  } cases[] = {{Stdout::DevFull, "No space left on device"},
               {Stdout::Closed, "Bad file descriptor"},
               {Stdout::BrokenPipe, "Broken pipe"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Reason);
    const ToolRun run = RunWithFailingStdout(With({"list"}, SampleRoots()), tree_.Path(), c.How);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err, std::string("plmusertype: cannot write the output: ") + c.Reason + "\n");
  }
}

// A warning that cannot be written to stderr: the answer on stdout stands,
// but the status says that the run was not told whole.
TEST_F(ToolOutputTest, AMessageThatCannotBeWrittenGivesStatus2) {
  const std::vector<std::string> argv = {BuildPath(ZOR_TOOL_FILE).string(), "paths", "--root", "missing"};
  std::vector<char*> pointers;
  std::vector<std::string> copies = argv;
  for (std::string& argument : copies) pointers.push_back(&argument[0]);
  pointers.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int full = open("/dev/full", O_WRONLY);
    const int nothing = open("/dev/null", O_WRONLY);
    if (full < 0 || nothing < 0 || dup2(full, 2) < 0 || dup2(nothing, 1) < 0 || chdir(tree_.Path().c_str()) != 0)
      _exit(127);
    execv(pointers[0], pointers.data());
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

TEST_F(ToolOutputTest, AModelThatIsNoRegularFileIsRefusedWithoutBlocking) {
  ASSERT_EQ(mkfifo(tree_.Path("fifo.json").c_str(), 0600), 0);
  const struct {
    const char* Model;
    const char* Problem;
  } cases[] = {
      {"fifo.json", "plmusertype: fifo.json: not a regular file\n"},
      {"/dev/zero", "plmusertype: /dev/zero: not a regular file\n"},
      {"base", "plmusertype: base: a folder, not a model file\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Model);
    const ToolRun run = Run({"type-info", "--model", c.Model, "A"});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err, c.Problem);
  }
}

TEST_F(ToolOutputTest, AModelLargerThanTheLimitIsRefused) {
  {
    std::ofstream big(tree_.Path("big.json"), std::ios::binary);
    big.seekp(64 * 1024 * 1024);
    big.put(' ');
  }
  const ToolRun run = Run({"type-info", "--model", "big.json", "A"});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Err.rfind("plmusertype: big.json: 67108865 bytes, more than a model file may hold", 0), 0u) << run.Err;
}

}  // namespace
}  // namespace zortest
#endif
