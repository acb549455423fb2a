// Every command of the tool with each of its allocations failing once, and
// with memory exhausted from each allocation on: the output is either the
// unrestricted one (the failure came after the output was made) or a failure
// with exit status 2 that says "out of memory" (with --json, the error
// document) — never a shorter answer, "not found" or a crash. Runs the test
// build of the tool (tools/plmusertype/ToolAllocation.cpp with its hook) on a
// small installation, so that a command makes about a thousand allocations.
#include <optional>
#include <string>
#include <vector>

#include "ToolTest.h"

namespace zortest {
namespace {

// Every allocation; a sanitized build (many times slower to start) fails every
// ZOR_SWEEP_STRIDE-th, the plain build covering the rest.
#if defined(ZOR_SWEEP_STRIDE)
constexpr unsigned long long kStride = ZOR_SWEEP_STRIDE;
#else
constexpr unsigned long long kStride = 1;
#endif

struct SweepCase {
  const char* Name;
  std::vector<std::string> Arguments;
  bool TakesJson = true;
};

class ToolMemorySweepTest : public ToolTest, public ::testing::WithParamInterface<SweepCase> {
 protected:
  void SetUp() override {
    tree_.Write("base/resources/plmusertype/PLMUserType.rsc",
                "\"Part__Mech.Material.Steel.Type.X\" = \"SteelPart\";\n"
                "\"Bolt_Std__Fast.Standard.ISO4017.Type.X\" = \"HexBolt\";\n"
                "\"Loose\" = \"LoosePart\";\n");
    tree_.Write("base/resources/plmusertype/PLMLateTypeToUserType.rsc",
                "\"MECH_STEEL\" = \"SteelPart\";\n\"MECH_GONE\" = \"Gone\";\n");
    tree_.Write("base/resources/msgcatalog/PLMUserType.msg", "\"SteelPart\" = \"Steel part\";\n");
    tree_.Write("base/resources/msgcatalog/fr/PLMUserType.msg", "\"SteelPart\" = \"Pi\xc3\xa8" "ce en acier\";\n");
    tree_.Write("model.json", "{\"types\": [{\"name\": \"SteelPart\", \"display\": \"Steel\"}]}");
  }

  struct Outcome {
    ToolRun Run;
    unsigned long long Allocations = 0;
  };

  Outcome Unrestricted(const std::vector<std::string>& arguments) {
    Outcome outcome;
    {
      ScopedEnv count("ZOR_TOOL_COUNT_ALLOCATIONS", "1");
      outcome.Run = Run(arguments);
    }
    const std::size_t at = outcome.Run.Err.rfind("allocations: ");
    if (at != std::string::npos) outcome.Allocations = std::stoull(outcome.Run.Err.substr(at + 13));
    return outcome;
  }
};

TEST_P(ToolMemorySweepTest, EachAllocationFailingGivesTheAnswerOrOutOfMemory) {
  struct Mode {
    const char* Name;
    bool Json;
    const char* Budget;  // what is left once memory ran out; nothing: even unwinding finds none
  };
  for (const Mode mode : {Mode{"once", false, nullptr}, Mode{"once", true, nullptr}, Mode{"exhaust", false, nullptr},
                          Mode{"exhaust", true, "0"}}) {
    if (mode.Json && !GetParam().TakesJson) continue;
    std::vector<std::string> arguments = GetParam().Arguments;
    if (mode.Json) arguments.push_back("--json");
    const bool json = mode.Json;
    SCOPED_TRACE(std::string(mode.Name) + (json ? " --json" : "") + (mode.Budget != nullptr ? std::string(" budget ") + mode.Budget : std::string()));
    ScopedEnv failMode("ZOR_TOOL_FAIL_MODE", std::string(mode.Name));
    ScopedEnv budget("ZOR_TOOL_FAIL_BUDGET",
                     mode.Budget != nullptr ? std::optional<std::string>(mode.Budget) : std::nullopt);
    const Outcome reference = Unrestricted(arguments);
    ASSERT_GT(reference.Allocations, 0u) << reference.Run.Err;
    ASSERT_NE(reference.Run.Status, 2) << reference.Run.Err;
    unsigned long long failures = 0;
    for (unsigned long long n = 0; n < reference.Allocations; n += kStride) {
      ScopedEnv fail("ZOR_TOOL_FAIL_ALLOCATION", std::to_string(n));
      const ToolRun run = Run(arguments);
      if (run.Status == reference.Run.Status && run.Out == reference.Run.Out) continue;
      ++failures;
      SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(reference.Allocations));
      ASSERT_EQ(run.Status, 2) << run.Out << run.Err;
      ASSERT_NE(run.Err.find("out of memory\n"), std::string::npos) << run.Err;
      if (json) {
        const nlohmann::json document = nlohmann::json::parse(run.Out, nullptr, false);
        ASSERT_FALSE(document.is_discarded()) << run.Out;
        ASSERT_EQ(document["error"]["kind"], "memory") << run.Out;
      } else {
        ASSERT_TRUE(run.Out.empty()) << run.Out;
      }
    }
    // The sweep reached the command's own work, not only its start.
    EXPECT_GT(failures, 0u);
  }
}

const SweepCase kCases[] = {
    {"paths", {"paths", "--root", "base"}},
    {"list", {"list", "--root", "base"}},
    {"attrs", {"attrs", "--root", "base", "SteelPart", "Nope"}},
    {"late", {"late", "--root", "base", "MECH_STEEL"}},
    {"late_all", {"late", "--root", "base", "--all"}},
    {"why", {"why", "--root", "base", "SteelPart", "MECH_STEEL"}},
    {"explain", {"explain", "Part__Mech.Material.Steel.Type.X"}},
    {"check", {"check", "--root", "base"}},
    {"alias", {"alias", "--root", "base", "--model", "model.json", "SteelPart", "NotDefined_X"}},
    {"messages", {"messages", "--root", "base", "--language", "fr"}},
    {"type_info", {"type-info", "--model", "model.json", "SteelPart"}},
    {"component", {"component", "--model", "model.json", "nope"}},
    {"object", {"object", "--model", "model.json", "nope"}},
    {"plmid", {"plmid", "--model", "model.json", "nope"}},
    {"isa", {"isa", "--model", "model.json", "nope", "SteelPart"}},
    {"help", {"help", "check"}, false},
    {"version", {"--version"}},
};

INSTANTIATE_TEST_SUITE_P(Commands, ToolMemorySweepTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SweepCase>& param) { return std::string(param.param.Name); });

}  // namespace
}  // namespace zortest
