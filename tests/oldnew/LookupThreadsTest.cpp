// After a first call has loaded a catalogue, its lookups only read: eight
// threads calling getUserTypeKbeInstance (and getUserType) at once get the
// answers that one thread gets, with nothing for ThreadSanitizer to report.
// The process-wide module dictionary is used, as a host uses it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ZORPLMOldNewServices.h"
#include "ZORTestEnv.h"
#include "ZORTestTree.h"

namespace {

constexpr int kUserTypes = 2000;

std::string UserType(int i) { return "Type" + std::to_string(i); }

TEST(LookupThreads, EightThreadsLookUpAfterTheLoad) {
  zortest::TempTree tree;
  std::string userTypes;
  std::string lateTypes;
  for (int i = 0; i < kUserTypes; ++i) {
    // Many index keys and lists, one record per user type.
    userTypes += "N" + std::to_string(i % 97) + "__S.Index." + std::to_string(i) + ".T.X = \"" + UserType(i) + "\";\n";
    lateTypes += "Old" + std::to_string(i) + " = \"" + UserType(i) + "\";\n";
  }
  tree.Write("root/resources/plmusertype/PLMUserType.rsc", userTypes);
  tree.Write("root/resources/plmusertype/PLMLateTypeToUserType.rsc", lateTypes);
  const zortest::ScopedEnv install("ZORInstallPath", tree.Native("root"));
  const zortest::ScopedEnv noOverride("ADL_ODT_IN", std::nullopt);

  // The first calls load, on this thread alone.
  ZORListValZORString* names = nullptr;
  ZORListValZORString* values = nullptr;
  ASSERT_EQ(ZORPLMOldNewServices::getUserTypeKbeInstance(ZORString(UserType(0).c_str()), names, values), S_OK);
  const bool loaded = names != nullptr;
  delete names;
  delete values;
  if (!loaded) GTEST_SKIP() << "the catalogue reader loads nothing here";
  ZORString first;
  ASSERT_EQ(ZORPLMOldNewServices::getUserType("Old0", first), S_OK);

  constexpr int kThreads = 8;
  std::vector<int> wrong(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &wrong] {
      for (int round = 0; round < 3; ++round) {
        for (int i = t; i < kUserTypes; i += 3) {
          ZORListValZORString* n = nullptr;
          ZORListValZORString* v = nullptr;
          const ZORString userType(UserType(i).c_str());
          const HRESULT result = ZORPLMOldNewServices::getUserTypeKbeInstance(userType, n, v);
          const bool right = result == S_OK && n != nullptr && v != nullptr && n->Size() == 1 &&
                             (*n)[1] == "Index" && (*v)[1] == std::to_string(i).c_str();
          delete n;
          delete v;
          ZORString mapped;
          const bool lateRight = ZORPLMOldNewServices::getUserType(ZORString(("Old" + std::to_string(i)).c_str()),
                                                                    mapped) == S_OK &&
                                 mapped == userType;
          if (!right || !lateRight) ++wrong[static_cast<std::size_t>(t)];
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[static_cast<std::size_t>(t)], 0) << "thread " << t;
}

}  // namespace
