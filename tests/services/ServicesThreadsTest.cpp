// The stateless services and both GetAlias called from several threads at
// once on one shared host scene, starting together so that the first message
// catalogue load and the one-time read of the debug flag happen under
// contention too. Run under ThreadSanitizer (CTest label "tsan") this shows
// that the library adds no unguarded shared write of its own; in every build
// the answers and the reference accounting must still hold.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ZORMessageInstallation.h"
#include "ZORPLMUserTypeServices.h"
#include "ZORServicesHostTest.h"
#include "ZORServicesScene.h"

namespace {

[[maybe_unused]] const auto* const kInstallation = ::testing::AddGlobalTestEnvironment(new zortest::MessageInstallation);

constexpr int kThreads = 8;
constexpr int kRounds = 150;

class SharedScene : public zortest::HostTest {
 protected:
  void BuildScene(ZORSimHost& scene) override {
    zortest::BuildServicesScene(scene);
    scene.AddKnowledgeType("DictionaryType").Display("Dictionary display");
    scene.AddPLMType("B", "A", "M").NLSValue("Translated");
  }
};

// One round of every stateless service; false when an answer is wrong.
bool OneRound(const ZORSimHost& host) {
  bool ok = true;
  const auto check = [&ok](bool condition) { ok = ok && condition; };

  ZORIType_var presented;
  check(ZORPLMUserTypeServices::GetObjectTypeToPresentInUI(host.Component("navigated"), presented) == S_OK);
  check(!presented.IsNull() && presented->TypeName() == "3DPart");
  ZORPLMID id("P-nav");
  check(ZORPLMUserTypeServices::IsA(id, "PLMCoreReference") == 1);
  ZORIKbeObject_var object = host.KnowledgeObject("plainObj");
  ZORIType_var primary;
  check(ZORPLMUserTypeServices::GetPrimaryType(object, primary) == S_OK && !primary.IsNull());

  unsigned char exposed = 1;
  check(ZORPLMUserTypeServices::IsExposed(host.Component("folderViaNav"), exposed) == S_OK && exposed == 0);
  check(ZORPLMUserTypeServices::IsDPXDEC(host.Component("c_dpxMiddle")) == 1);

  ZORUnicodeString alias;
  check(ZORPLMUserTypeServices::GetAlias("MyPart", alias) == S_OK && alias == "My part");
  ZORString icon;
  check(ZORPLMUserTypeServices::GetIcon("PLMCoreReference", icon) == S_OK && icon == "I_Ref");
  ZORUnicodeString userName;
  check(ZORPLMUserTypeServices::GetUserNameW(host.Component("direct"), userName) == S_OK && userName == "3D Part");

  ZORUnicodeString message;
  check(ZORPLMOldNewServices::GetAlias("Bolt", message) == S_OK && message == zortest::kTranslatedBolt);
  ZORUnicodeString display;
  check(ZORPLMOldNewServices::GetAlias("DictionaryType", display) == E_FAIL && display == "Dictionary display");
  ZORUnicodeString translated;
  check(ZORPLMOldNewServices::GetAlias("NotDefined_A_B_M", translated) == S_OK && translated == "Translated");
  ZORUnicodeString joined;
  check(ZORPLMOldNewServices::GetAlias("NotDefined_C_D", joined) == S_FALSE && joined == "C_D_");
  return ok;
}

TEST_F(SharedScene, ConcurrentCallersGetTheSameAnswers) {
  std::atomic<int> waiting{kThreads};
  std::vector<int> failures(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      waiting.fetch_sub(1);
      while (waiting.load() > 0) std::this_thread::yield();
      for (int round = 0; round < kRounds; ++round) {
        if (!OneRound(host)) ++failures[static_cast<std::size_t>(t)];
      }
    });
  }
  for (auto& thread : threads) thread.join();

  EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
  EXPECT_EQ(host.CallCount("IsExposed"), kThreads * kRounds);
  EXPECT_EQ(host.CallCount("GetNLSValue"), kThreads * kRounds);
}

}  // namespace
