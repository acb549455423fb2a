#include "ZORBenchInstallation.h"

#include <cstdlib>
#include <cstring>

#include "ZORPLMModuleState.h"

namespace zorbench {

void Installation::Use() const {
  zortest::SetEnv("ZORInstallPath", tree_.Native("root"));
  zortest::SetEnv("ADL_ODT_IN", std::nullopt);
  ZORPLMModuleState::SearchPathCache().RemoveAll();
}

namespace {
bool shortMinimumTime = false;
}

void NoteCommandLine(int argc, char** argv) {
  const char* const flag = "--benchmark_min_time=";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) {
      shortMinimumTime = std::strtod(argv[i] + std::strlen(flag), nullptr) < 0.1;
    }
  }
}

bool BriefRun() {
  const char* brief = std::getenv("ZOR_BENCH_BRIEF");
  return shortMinimumTime || (brief != nullptr && std::strcmp(brief, "1") == 0);
}

std::vector<std::size_t> CatalogueSizes() {
  if (BriefRun()) return {1000, 10000};
  return {1000, 10000, 100000};
}

}  // namespace zorbench
