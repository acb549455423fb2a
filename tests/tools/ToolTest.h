// Fixture of the plmusertype tests: a temporary folder in which the tool runs,
// optionally holding a copy of the sample installation, and an environment
// cleared of every variable that steers the library (the roots, the language,
// the debug and exposure switches), so that only what a test sets counts.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ToolProcess.h"
#include "ZORTestEnv.h"
#include "ZORTestTree.h"

namespace zortest {

class ToolTest : public ::testing::Test {
 protected:
  ToolTest();

  // Copies sample/ (base, customer, broken-root, host model) into the folder.
  void CopySample() const;
  // The sample's roots as the tour passes them: the customer override root, then the base.
  static std::vector<std::string> SampleRoots();
  // Every command, as the tool's usage lists them.
  std::vector<std::string> Commands() const;
  static std::vector<std::string> With(std::vector<std::string> first, const std::vector<std::string>& then);

  // A relative path written with "/", in the system's own form ("\\" on Windows).
  static std::string Native(const std::string& relative);

  void SetEnv(const std::string& name, const std::string& value);
  ToolRun Run(const std::vector<std::string>& arguments) const;
  ToolRun Run(const std::vector<std::string>& arguments, const RunOptions& options) const;
  // Runs with --json, expects the status and parses the output.
  nlohmann::json RunJson(std::vector<std::string> arguments, int expectedStatus) const;
  // Compares the output with tests/tools/golden/name (ZOR_UPDATE_GOLDEN=1 rewrites it).
  void ExpectGolden(const std::string& name, const std::string& output) const;

  TempTree tree_;

 private:
  std::vector<std::unique_ptr<ScopedEnv>> env_;
};

}  // namespace zortest
