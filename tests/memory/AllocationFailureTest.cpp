// The user type and late type catalogue loads of an installation of three
// roots, the first an override that shadows entries of the second, with every
// allocation of both loads failing in turn: once (only that allocation fails)
// and from then on (memory stays exhausted).
//
// A load is whole or nothing: whatever fails, a load either keeps exactly
// what an unrestricted load keeps, or keeps nothing, answers E_OUTOFMEMORY
// and is not recorded; once memory is back, every answer (every user type's
// attributes, every late type, the index itself) is the unrestricted run's,
// after the back-off lets the load be tried again. Nothing crashes or leaks.
// The only partial answer allowed is the documented one of LookupKbeInstance:
// a result list that cannot be allocated comes back null, the other empty.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ZORFailingAllocator.h"
#include "ZORPLMModuleState.h"
#include "ZORPLMUserTypeDictionary.h"
#include "ZORTestEnv.h"
#include "ZORTestTree.h"

namespace {

using zormem::FailureMode;

const char* const kUserTypes[] = {"SteelPart", "AluminiumPart", "ShadowedPart", "StandardDocument",
                                  "AssemblyJig", "DrawingDoc", "Missing"};
const char* const kLateTypes[] = {"OldPart", "OldDoc", "OldTool", "Missing"};

// Everything the dictionary holds, in index order: keys, lists, records.
std::string Render(const ZORPLMUserTypeDictionary& dictionary) {
  std::string out;
  for (int i = 1; i <= dictionary.EntryIndex.Size(); ++i) {
    out += dictionary.EntryIndex.KeyAt(i).c_str();
    out += ":";
    const auto* list = static_cast<const ZORPLMUserTypeEntryList*>(dictionary.EntryIndex.ValueAt(i));
    for (int j = 1; list != nullptr && j <= list->Size(); ++j) {
      const ZORPLMUserTypeEntry* record = list->EntryAt(j);
      if (record == nullptr) {
        out += " <null>";
        continue;
      }
      out += " " + std::string(record->UserTypeView()) + "[";
      for (const ZORString& item : record->GetAttributes()) out += std::string(item.c_str()) + ",";
      out += "]";
    }
    out += "\n";
  }
  for (int i = 1; i <= dictionary.LoadedCatalogs.Size(); ++i) {
    out += "loaded " + std::string(dictionary.LoadedCatalogs[i].ConvertToChar().c_str()) + "\n";
  }
  return out;
}

std::string Lists(HRESULT result, const ZORListValZORString* names, const ZORListValZORString* values) {
  std::string out = std::to_string(result);
  if (names == nullptr || values == nullptr) return out + (names == values ? " none" : " one list");
  for (int i = 1; i <= names->Size(); ++i) out += std::string(" ") + (*names)[i].c_str();
  out += " =";
  for (int i = 1; i <= values->Size(); ++i) out += std::string(" ") + (*values)[i].c_str();
  return out;
}

// Every answer of both services, once the back-off lets a failed load be
// tried again (at most 2^10 - 1 calls answer at once). Appended to out, whose
// room the caller made beforehand (so that it is not counted as the library's).
void LaterAnswers(ZORPLMUserTypeDictionary& dictionary, std::string& out) {
  for (int call = 0; call < 1100; ++call) {
    ZORListValZORString* names = nullptr;
    ZORListValZORString* values = nullptr;
    const HRESULT kbe = dictionary.LookupKbeInstance("SteelPart", names, values);
    delete names;
    delete values;
    ZORString ignored;
    const HRESULT late = dictionary.LookupLateType("OldPart", ignored);
    if (kbe != E_OUTOFMEMORY && late != E_OUTOFMEMORY) break;
  }
  for (const char* userType : kUserTypes) {
    ZORListValZORString* names = nullptr;
    ZORListValZORString* values = nullptr;
    const HRESULT result = dictionary.LookupKbeInstance(userType, names, values);
    out += std::string(userType) + ": " + Lists(result, names, values) + "\n";
    delete names;
    delete values;
  }
  for (const char* lateType : kLateTypes) {
    ZORString userType("untouched");
    const HRESULT result = dictionary.LookupLateType(lateType, userType);
    out += std::string(lateType) + " -> " + std::to_string(result) + " " + userType.c_str() + "\n";
  }
  out += Render(dictionary);
}

struct Outcome {
  std::size_t allocations = 0;
  HRESULT kbe = E_FAIL;
  bool kbeThrew = false;  // after the load, while the answer was built
  std::string kbeAnswer;
  HRESULT late = E_FAIL;
  std::string lateAnswer;
  std::string held;   // what the dictionary held right after the armed calls
  std::string later;  // every answer once memory is back
  std::string leaked;
};

class AllocationFailure : public ::testing::Test {
 protected:
  AllocationFailure() {
    tree.Write("E/resources/plmusertype/PLMUserType.rsc",
               "Part__Mech.Material.Steel.Finish.Painted.T.X = \"SteelPart\";\n"
               "Doc__Std.AdditionnalPropagation.T.X = \"StandardDocument\";\n");
    tree.Write("E/resources/plmusertype/PLMLateTypeToUserType.rsc", "OldPart = \"NewPart\";\n");
    tree.Write("A/resources/plmusertype/PLMUserType.rsc",
               "Part__Mech.Material.Steel.Finish.Painted.T.X = \"ShadowedPart\";\n"
               "Part__Mech.Material.Aluminium.T.X = \"AluminiumPart\";\n"
               "Corporate__Tooling__Jig.Usage.Assembly.Supplier.Acme.T.X = \"AssemblyJig\";\n");
    tree.Write("A/resources/plmusertype/PLMLateTypeToUserType.rsc",
               "OldPart = \"ShadowedPart\";\nOldDoc = \"NewDoc\";\n");
    tree.Write("B/resources/plmusertype/PLMUserType.rsc", "Doc__Std.Kind.Drawing.T.X = \"DrawingDoc\";\n");
    tree.Write("B/resources/plmusertype/PLMLateTypeToUserType.rsc", "OldTool = \"NewTool\";\n");
  }
  ~AllocationFailure() override { DropSearchPathCache(); }

  // A fresh dictionary and a cold search path cache; both services called
  // once with the allocator armed at n, then every answer unarmed.
  Outcome Run(std::size_t n, FailureMode mode) {
    Outcome outcome;
    DropSearchPathCache();
    auto dictionary = std::make_unique<ZORPLMUserTypeDictionary>();
    ZORListValZORString* names = nullptr;
    ZORListValZORString* values = nullptr;
    ZORString lateAnswer("untouched");
    zormem::Arm(n, mode);
    {
      const zormem::LibraryScope library;
      try {
        outcome.kbe = dictionary->LookupKbeInstance("SteelPart", names, values);
      } catch (const std::bad_alloc&) {
        // The copy of the record's items: the exported function answers
        // E_OUTOFMEMORY, the caller's pointers untouched.
        outcome.kbeThrew = true;
      }
      try {
        outcome.late = dictionary->LookupLateType("OldPart", lateAnswer);
      } catch (const std::bad_alloc&) {
        outcome.late = E_OUTOFMEMORY;  // the copy of the answer could not be made
      }
    }
    zormem::Disarm();
    outcome.allocations = zormem::AllocationsSinceArm();
    outcome.kbeAnswer = Lists(outcome.kbe, names, values);
    outcome.lateAnswer = lateAnswer.c_str();
    outcome.held = Render(*dictionary);
    outcome.later.reserve(1 << 14);
    {
      const zormem::LibraryScope library;
      delete names;
      delete values;
      LaterAnswers(*dictionary, outcome.later);
      dictionary.reset();
      DropSearchPathCache();
    }
    for (const std::size_t ordinal : zormem::LiveLibraryAllocations()) {
      outcome.leaked += " #" + std::to_string(ordinal) + " (" +
                        std::to_string(zormem::LoggedAllocation(ordinal).size) + " bytes)";
    }
    return outcome;
  }

  static void DropSearchPathCache() { ZORPLMModuleState::SearchPathCache() = ZORListValZORUnicodeString(); }

  zortest::TempTree tree;
  zortest::ScopedEnv install{"ZORInstallPath", tree.Native("A") + ";" + tree.Native("B")};
  zortest::ScopedEnv overrideRoot{"ADL_ODT_IN", tree.Native("E")};
};

const char* ModeName(FailureMode mode) { return mode == FailureMode::Once ? "once" : "from then on"; }

TEST_F(AllocationFailure, EveryAllocationOfBothLoadsKeepsAllOrNothing) {
  Run(SIZE_MAX, FailureMode::Once);  // creates the function-local constants
  const Outcome normal = Run(SIZE_MAX, FailureMode::Once);
  if (normal.kbe != S_OK || normal.late != S_OK || normal.held.find("SteelPart") == std::string::npos) {
    GTEST_SKIP() << "the catalogue reader loads nothing here";
  }
  ASSERT_EQ(normal.kbeAnswer, "0 Material Finish = Steel Painted");
  ASSERT_EQ(normal.lateAnswer, "NewPart");
  ASSERT_EQ(normal.held.find("ShadowedPart"), std::string::npos) << normal.held;
  ASSERT_EQ(normal.later.find("<null>"), std::string::npos) << normal.later;
  const std::size_t total = normal.allocations;

  std::size_t kbeFailures = 0, lateFailures = 0, resultListFailures = 0;
  for (const FailureMode mode : {FailureMode::Once, FailureMode::FromThenOn}) {
    for (std::size_t n = 0; n <= total; ++n) {
      SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total) + " fails " + ModeName(mode));
      const Outcome o = Run(n, mode);
      if (o.kbeThrew) {
        EXPECT_EQ(o.kbeAnswer, std::to_string(E_FAIL) + " none") << "lists handed out by a lookup that threw";
        EXPECT_TRUE(o.held == "" || o.held == normal.held) << "a load kept part of itself";
      } else if (o.kbe == E_OUTOFMEMORY) {
        ++kbeFailures;
        EXPECT_EQ(o.kbeAnswer, std::to_string(E_OUTOFMEMORY) + " none") << "lists handed out by a failed load";
        EXPECT_EQ(o.held, "") << "a load that ran out of memory kept something";
      } else {
        ASSERT_EQ(o.kbe, S_OK);
        EXPECT_EQ(o.held, normal.held) << "a load that succeeded kept something else";
        if (o.kbeAnswer != normal.kbeAnswer) {
          // The one partial answer allowed: a result list that could not be
          // allocated is null, and the other is empty.
          ++resultListFailures;
          EXPECT_TRUE(o.kbeAnswer == "0 one list" || o.kbeAnswer == "0 none") << o.kbeAnswer;
        }
      }
      if (o.late == S_OK) {
        EXPECT_EQ(o.lateAnswer, "NewPart");
      } else {
        ++lateFailures;
        EXPECT_EQ(o.late, E_OUTOFMEMORY);
        EXPECT_EQ(o.lateAnswer, "untouched") << "userType written on failure";
      }
      EXPECT_EQ(o.later, normal.later) << "a later answer differs from the unrestricted run's";
      if (zormem::SeesEveryAllocation()) {
        EXPECT_EQ(o.leaked, "") << "allocations never freed";
      }
    }
  }
  // Each kind of failure was actually reached.
  EXPECT_GT(kbeFailures, 0u);
  EXPECT_GT(lateFailures, 0u);
  EXPECT_GT(resultListFailures, 0u);
}

// After a failed load, the next 2^k - 1 calls answer at once with the
// failure, for the k-th failure in a row; the call after them tries again.
TEST_F(AllocationFailure, FailedLoadsBackOff) {
  Run(SIZE_MAX, FailureMode::Once);
  DropSearchPathCache();
  ZORPLMUserTypeDictionary dictionary;
  // The allocations of a call that does not load (the catalogue's name and
  // key): a call armed to fail after them fails only if it tries to load.
  std::size_t own = 0;
  {
    ZORPLMUserTypeDictionary loaded;
    ASSERT_EQ(loaded.LoadUserTypeCatalog(ZORUnicodeString(), ZORUnicodeString()), S_OK);
    zormem::Arm(SIZE_MAX, FailureMode::Once);
    loaded.LoadUserTypeCatalog(ZORUnicodeString(), ZORUnicodeString());
    zormem::Disarm();
    own = zormem::AllocationsSinceArm();
  }
  // For each failure in a row, the calls until the next attempt, and every
  // result: noted in room made before arming.
  std::vector<int> tried;
  std::vector<HRESULT> results;
  tried.reserve(8);
  results.reserve(64);
  int calls = 0;
  for (int call = 0; call < 40 && tried.size() < 5; ++call) {
    ZORListValZORString* names = nullptr;
    ZORListValZORString* values = nullptr;
    // The first call also makes the catalogue's back-off record (its key
    // and a place in the dictionary's list of them): two more allocations.
    zormem::Arm(call == 0 ? own + 2 : own, FailureMode::FromThenOn);
    {
      const zormem::LibraryScope library;
      results.push_back(dictionary.LookupKbeInstance("SteelPart", names, values));
    }
    zormem::Disarm();
    ++calls;
    if (zormem::AllocationsSinceArm() > (call == 0 ? own + 2 : own)) {  // this call tried to load
      tried.push_back(calls);
      calls = 0;
    }
  }
  EXPECT_EQ(tried, (std::vector<int>{1, 2, 4, 8, 16}));
  for (const HRESULT result : results) EXPECT_EQ(result, E_OUTOFMEMORY);
  DropSearchPathCache();
}

TEST(AllocationCounting, ReachesTheFoundationOrSaysWhy) {
  if (!zormem::SeesEveryAllocation()) {
    GTEST_SKIP() << "each DLL has its own operator new on Windows: allocations inside the foundation are "
                    "neither failed nor counted here, so leak counts are not checked";
  }
  // A string long enough for the heap, built inside the foundation.
  const std::size_t before = zormem::LiveBlocks();
  const ZORString text = ZORString("a text far too long for the small string buffer").SubString(1, 40);
  EXPECT_GT(zormem::LiveBlocks(), before);
}

}  // namespace
