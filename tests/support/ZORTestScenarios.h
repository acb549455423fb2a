// Test support: the frame of a fresh-process scenario driver. Each scenario is
// a function that calls Check for what must hold; RunScenario picks one by the
// command-line argument, runs it and turns the failed checks into the exit
// status (0 when all held, 1 otherwise, 2 for an unknown scenario).
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace zortest {

inline int& ScenarioFailures() {
  static int failures = 0;
  return failures;
}

// Prints one line for a check that failed.
inline void Check(bool ok, const char* what) {
  if (!ok) {
    std::printf("check failed: %s\n", what);
    ++ScenarioFailures();
  }
}

using Scenarios = std::map<std::string, std::function<void()>>;

inline int RunScenario(int argc, char** argv, const Scenarios& scenarios) {
  if (argc != 2 || scenarios.count(argv[1]) == 0) {
    std::printf("usage: %s SCENARIO\nscenarios:", argv[0]);
    for (const auto& s : scenarios) std::printf(" %s", s.first.c_str());
    std::printf("\n");
    return 2;
  }
  scenarios.at(argv[1])();
  return ScenarioFailures() == 0 ? 0 : 1;
}

}  // namespace zortest
