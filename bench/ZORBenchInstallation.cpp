#include "ZORBenchInstallation.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "ZORPLMModuleState.h"

namespace zorbench {

void Installation::Use() const {
  zortest::SetEnv("ZORInstallPath", tree_.Native("root"));
  zortest::SetEnv("ADL_ODT_IN", std::nullopt);
  ZORPLMModuleState::SearchPathCache().RemoveAll();
}

bool BriefRun() {
  const char* brief = std::getenv("ZOR_BENCH_BRIEF");
  return brief != nullptr && std::strcmp(brief, "1") == 0;
}

std::vector<std::size_t> CatalogueSizes() {
  if (BriefRun()) return {1000, 10000};
  return {1000, 10000, 100000};
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace zorbench
