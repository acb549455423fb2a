// Several threads calling the stateless host services against one installed
// scene at once. Run under ThreadSanitizer (CTest label "tsan"), this is the
// check that reference counts, call records and lookups take no unguarded
// shared writes; without it, the counts and records must still add up.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "SimScene.h"
#include "ZORHost.h"

namespace {

constexpr int kThreads = 6;
constexpr int kRounds = 200;

// One round of what the library does for a PLM identifier: resolve its
// knowledge object through the identificator and a navigation object, then ask
// for its presented type and test it against a knowledge type.
bool OneRound() {
  ZORIAdpPLMIdentificator* identificator = nullptr;
  ZORPLMID::GetAdpIdentificatorFromPLMID(ZORPLMID("P-1"), identificator);
  if (identificator == nullptr) return false;
  ZORBaseUnknown* navigation = nullptr;
  ZORDPXNavPLMServices::CreatePLMObj(identificator, navigation);
  bool ok = navigation != nullptr;
  if (ok) {
    const ZORIKbeObject_var object(navigation);
    ZORIType_var presented;
    ZORKbeObjectAttrReadUIServices::GetObjectTypeToPresentInUI(object, presented);
    ZORIType_var reference;
    ZORKbeTypeProtectedServices::RetrieveKnowledgeType("PLMCoreReference", reference);
    unsigned char supported = 0;
    ZORKbeObjectTypeAccessProtectedServices::DoesObjectSupportsType(object, reference, supported);
    ok = !presented.IsNull() && presented->TypeName() == "MyPart" && supported == 1;
    navigation->Release();
  }
  identificator->Release();
  return ok;
}

using zortest::SceneTest;

TEST_F(SceneTest, ConcurrentCallersShareOneScene) {
  host.ClearCalls();
  std::vector<int> failures(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &failures] {
      for (int round = 0; round < kRounds; ++round) {
        if (!OneRound()) ++failures[static_cast<std::size_t>(t)];
      }
    });
  }
  for (auto& thread : threads) thread.join();

  EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
  EXPECT_EQ(host.CallCount("CreatePLMObj"), kThreads * kRounds);
  EXPECT_EQ(host.CallCount("DoesObjectSupportsType"), kThreads * kRounds);
  // The fixture's TearDown checks that every reference came back.
}

}  // namespace
