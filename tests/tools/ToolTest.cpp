#include "ToolTest.h"

#include <fstream>

namespace zortest {

namespace {
const char* const kSteeringVariables[] = {"ZORInstallPath", "ADL_ODT_IN", "LANGUAGE",          "LC_ALL",
                                          "LC_MESSAGES",    "LANG",       "PLM_UserTypeDebug", "Exposed_No_Hardcoding"};
}

ToolTest::ToolTest() {
  for (const char* name : kSteeringVariables) env_.push_back(std::make_unique<ScopedEnv>(name, std::nullopt));
}

void ToolTest::CopySample() const {
  std::filesystem::copy(BuildPath(ZOR_SAMPLE_DIR), tree_.Path(), std::filesystem::copy_options::recursive);
}

std::vector<std::string> ToolTest::SampleRoots() { return {"--override", "customer", "--root", "base"}; }

std::vector<std::string> ToolTest::With(std::vector<std::string> first, const std::vector<std::string>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

std::vector<std::string> ToolTest::Commands() const {
  const std::string usage = Run({"--help"}).Out;
  std::vector<std::string> commands;
  std::size_t at = usage.find("\ncommands:\n");
  if (at == std::string::npos) return commands;
  at += 11;
  // "  name  summary" lines, up to the blank line that ends the list.
  while (at < usage.size() && usage.compare(at, 2, "  ") == 0) {
    const std::size_t end = usage.find(' ', at + 2);
    commands.push_back(usage.substr(at + 2, end - at - 2));
    at = usage.find('\n', at) + 1;
  }
  return commands;
}

std::string ToolTest::Native(const std::string& relative) {
  return std::filesystem::u8path(relative).make_preferred().u8string();
}

void ToolTest::SetEnv(const std::string& name, const std::string& value) {
  env_.push_back(std::make_unique<ScopedEnv>(name, value));
}

ToolRun ToolTest::Run(const std::vector<std::string>& arguments) const {
  return RunTool(BuildPath(ZOR_TOOL_FILE), arguments, tree_.Path());
}

ToolRun ToolTest::Run(const std::vector<std::string>& arguments, const RunOptions& options) const {
  return RunTool(BuildPath(ZOR_TOOL_FILE), arguments, tree_.Path(), options);
}

nlohmann::json ToolTest::RunJson(std::vector<std::string> arguments, int expectedStatus) const {
  arguments.push_back("--json");
  const ToolRun run = Run(arguments);
  EXPECT_EQ(run.Status, expectedStatus) << run.Err;
  try {
    nlohmann::json document = nlohmann::json::parse(run.Out);
    // Every document begins the same way (JSON.md).
    EXPECT_TRUE(document.contains("format") && document["format"] == 1) << run.Out;
    EXPECT_TRUE(document.contains("command") && document["command"].is_string()) << run.Out;
    return document;
  } catch (const nlohmann::json::exception& error) {
    ADD_FAILURE() << "not JSON (" << error.what() << "):\n" << run.Out << run.Err;
    return nlohmann::json();
  }
}

void ToolTest::ExpectGolden(const std::string& name, const std::string& output) const {
  const std::filesystem::path file = BuildPath(ZOR_TOOL_GOLDEN_DIR) / name;
  if (GetEnv("ZOR_UPDATE_GOLDEN")) {
    std::ofstream(file, std::ios::binary) << output;
    return;
  }
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << "no golden file " << file.string();
  std::string expected;
  char buffer[4096];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
    expected.append(buffer, static_cast<std::size_t>(in.gcount()));
  EXPECT_EQ(output, expected) << "differs from " << file.string() << " (ZOR_UPDATE_GOLDEN=1 rewrites it)";
}

}  // namespace zortest
