// Memory running out over a whole installation: several roots, an override
// root that shadows entries of the others, a search path cache that is cold or
// already warm, and both catalogues (user types, late types); then the
// encoded alias. Every allocation of the run fails in turn, once and from then
// on (see ZORFailingAllocator.h).
//
// What must hold whatever fails: nothing crashes or leaks; the process-wide
// search path cache holds all the roots or none (never a part, which would
// drop the override root or later roots for the life of the process); no
// answer is ever a shadowed one; an out-parameter keeps the caller's value or
// gets the whole answer; and once memory is back, the late type catalogue and
// the search path are computed again and answer right.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ZORFailingAllocator.h"
#include "ZORMsgCatalog.h"
#include "ZORPLMModuleState.h"
#include "ZORPLMOldNewServices.h"
#include "ZORPLMUserTypeDictionary.h"
#include "ZORSimHost.h"
#include "ZORTestEnv.h"
#include "ZORTestTree.h"

namespace {

using zormem::FailureMode;

std::vector<std::string> Texts(const ZORListValZORUnicodeString& list) {
  std::vector<std::string> texts;
  for (const ZORUnicodeString& item : list) texts.push_back(item.ConvertToChar().c_str());
  return texts;
}

std::string Leaked(std::size_t allocations) {
  std::string leaked;
  for (const std::size_t ordinal : zormem::LiveLibraryAllocations()) {
    leaked += " #" + std::to_string(ordinal) + (ordinal < allocations ? "" : " (retry)") + " (" +
              std::to_string(zormem::LoggedAllocation(ordinal).size) + " bytes)";
  }
  return leaked;
}

// Empties the process-wide search path cache, its storage included, as a
// freshly loaded library has it.
void DropSearchPathCache() { ZORPLMModuleState::SearchPathCache() = ZORListValZORUnicodeString(); }

const FailureMode kModes[] = {FailureMode::Once, FailureMode::FromThenOn};

const char* ModeName(FailureMode mode) { return mode == FailureMode::Once ? "once" : "from then on"; }

// Override root E, then A and B. E shadows one user type entry (same key,
// another user type) and one late type of A; B adds its own.
class InstallationMemory : public ::testing::Test {
 protected:
  InstallationMemory() {
    tree.Write("E/resources/plmusertype/PLMUserType.rsc", "Part__Mech.Material.Titanium.T.X = \"SteelPart\";\n");
    tree.Write("E/resources/plmusertype/PLMLateTypeToUserType.rsc", "OldPart = \"NewPart\";\n");
    tree.Write("A/resources/plmusertype/PLMUserType.rsc",
               "Part__Mech.Material.Titanium.T.X = \"ShadowedPart\";\n"
               "Part__Mech.Material.Aluminium.T.X = \"AluminiumPart\";\n");
    tree.Write("A/resources/plmusertype/PLMLateTypeToUserType.rsc",
               "OldPart = \"ShadowedPart\";\nOldDoc = \"NewDoc\";\n");
    tree.Write("B/resources/plmusertype/PLMUserType.rsc", "Doc__Std.Kind.Drawing.T.X = \"DrawingDoc\";\n");
    tree.Write("B/resources/plmusertype/PLMLateTypeToUserType.rsc", "OldTool = \"NewTool\";\n");
  }
  ~InstallationMemory() override { DropSearchPathCache(); }

  std::vector<std::string> AllRoots() const { return {tree.Native("E"), tree.Native("A"), tree.Native("B")}; }

  zortest::TempTree tree;
  zortest::ScopedEnv install{"ZORInstallPath", tree.Native("A") + ";" + tree.Native("B")};
  zortest::ScopedEnv overrideRoot{"ADL_ODT_IN", tree.Native("E")};
};

// The first computation of the search path, with the process-wide cache.
TEST_F(InstallationMemory, SearchPathCacheHoldsEveryRootOrNone) {
  const ZORPLMUserTypeDictionary dictionary;
  std::size_t total = 0;
  {
    DropSearchPathCache();
    ZORListValZORUnicodeString roots;
    zormem::Arm(SIZE_MAX, FailureMode::Once);
    dictionary.GetSearchPath(roots);
    zormem::Disarm();
    total = zormem::AllocationsSinceArm();
    ASSERT_EQ(Texts(roots), AllRoots());
  }
  for (const FailureMode mode : kModes) {
    for (std::size_t n = 0; n <= total; ++n) {
      SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total) + " fails " + ModeName(mode));
      DropSearchPathCache();
      ZORListValZORUnicodeString roots;
      roots.Append("stale");
      bool threw = false;
      zormem::Arm(n, mode);
      {
        const zormem::LibraryScope library;
        try {
          dictionary.GetSearchPath(roots);
        } catch (const std::bad_alloc&) {
          threw = true;
        }
      }
      zormem::Disarm();
      const std::vector<std::string> cached = Texts(ZORPLMModuleState::SearchPathCache());
      EXPECT_TRUE(cached.empty() || cached == AllRoots()) << "a partial search path was cached";
      if (threw) {
        EXPECT_EQ(Texts(roots), std::vector<std::string>{"stale"}) << "roots half written";
      } else {
        EXPECT_EQ(Texts(roots), AllRoots());
      }
      // Memory is back: the next call gives every root.
      dictionary.GetSearchPath(roots);
      EXPECT_EQ(Texts(roots), AllRoots());
    }
  }
}

// Both catalogues through a fresh dictionary, the search path cache cold or
// warm, every allocation failing in turn.
class InstallationSweep : public InstallationMemory, public ::testing::WithParamInterface<bool> {
 protected:
  struct Outcome {
    std::size_t allocations = 0;
    HRESULT late = E_FAIL;
    std::string lateAnswer;
    std::vector<std::string> names, values;
    bool namesNull = true, valuesNull = true;
    bool shadowedFound = false;
    std::string leaked;
  };

  bool WarmCache() const { return GetParam(); }

  Outcome Run(std::size_t n, FailureMode mode) {
    Outcome outcome;
    DropSearchPathCache();
    if (WarmCache()) {
      ZORListValZORUnicodeString roots;
      ZORPLMUserTypeDictionary().GetSearchPath(roots);
    }
    auto dictionary = std::make_unique<ZORPLMUserTypeDictionary>();
    ZORString lateAnswer("untouched");
    ZORListValZORString* names = nullptr;
    ZORListValZORString* values = nullptr;
    zormem::Arm(n, mode);
    {
      const zormem::LibraryScope library;
      try {
        outcome.late = dictionary->LookupLateType("OldPart", lateAnswer);
      } catch (const std::bad_alloc&) {
        outcome.late = E_OUTOFMEMORY;
      }
      try {
        dictionary->LookupKbeInstance("SteelPart", names, values);
      } catch (const std::bad_alloc&) {
      }
    }
    zormem::Disarm();
    {
      // A's entry of the shadowed key must never be filed.
      const zormem::LibraryScope library;
      ZORPLMUserTypeEntry* shadowed = nullptr;
      dictionary->FindEntryByUserType("ShadowedPart", shadowed);
      outcome.shadowedFound = shadowed != nullptr;
    }
    zormem::Disarm();
    outcome.allocations = zormem::AllocationsSinceArm();
    outcome.lateAnswer = lateAnswer.c_str();
    outcome.namesNull = names == nullptr;
    outcome.valuesNull = values == nullptr;
    for (int i = 1; names != nullptr && i <= names->Size(); ++i) outcome.names.emplace_back((*names)[i].c_str());
    for (int i = 1; values != nullptr && i <= values->Size(); ++i) outcome.values.emplace_back((*values)[i].c_str());
    {
      const zormem::LibraryScope library;
      delete names;
      delete values;
      // Memory is back: the late type catalogue, tried again once the
      // back-off of a failed load has passed, now answers from the override root.
      ZORString again;
      HRESULT retried = E_OUTOFMEMORY;
      for (int call = 0; call < 1100 && retried == E_OUTOFMEMORY; ++call) {
        retried = dictionary->LookupLateType("OldPart", again);
      }
      EXPECT_EQ(retried, S_OK);
      EXPECT_STREQ(again.c_str(), "NewPart");
      ZORString other;
      EXPECT_EQ(dictionary->LookupLateType("OldTool", other), S_OK) << "a later root was lost";
      EXPECT_STREQ(other.c_str(), "NewTool");
      dictionary.reset();
      DropSearchPathCache();
    }
    outcome.leaked = Leaked(outcome.allocations);
    return outcome;
  }
};

TEST_P(InstallationSweep, NoShadowedAnswerNoHalfAnswerNoLeak) {
  Run(SIZE_MAX, FailureMode::Once);  // creates the function-local constants
  const Outcome normal = Run(SIZE_MAX, FailureMode::Once);
  if (normal.late != S_OK) GTEST_SKIP() << "the catalogue reader loads nothing here";
  ASSERT_STREQ(normal.lateAnswer.c_str(), "NewPart");
  ASSERT_EQ(normal.names, std::vector<std::string>{"Material"});
  ASSERT_EQ(normal.values, std::vector<std::string>{"Titanium"});
  const std::size_t total = normal.allocations;

  for (const FailureMode mode : kModes) {
    for (std::size_t n = 0; n <= total; ++n) {
      SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total) + " fails " + ModeName(mode));
      const Outcome o = Run(n, mode);
      if (o.late == S_OK) {
        EXPECT_EQ(o.lateAnswer, "NewPart") << "a shadowed late type answered";
      } else {
        EXPECT_EQ(o.lateAnswer, "untouched") << "userType written on failure";
      }
      EXPECT_FALSE(o.shadowedFound) << "a shadowed user type entry was filed";
      // The override root's SteelPart, whole, or nothing (a result list that
      // cannot be allocated is null and leaves the other empty).
      EXPECT_TRUE(o.values.empty() || o.values == std::vector<std::string>{"Titanium"})
          << "a shadowed or partial record answered";
      EXPECT_EQ(o.names.size(), o.values.size());
      if (zormem::SeesEveryAllocation()) {
        EXPECT_EQ(o.leaked, "") << "allocations never freed";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SearchPathCache, InstallationSweep, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& item) { return item.param ? "Warm" : "Cold"; });

// An encoded alias that runs out of memory while it is built keeps the
// caller's text: the alias is written whole or not at all.
// The debug decoration is on (read once, at the first encoded alias of this
// process), so that the alias is built in more than one step.
TEST(AliasMemory, EncodedAliasWrittenWholeOrNotAtAll) {
  zortest::ScopedEnv debug("PLM_UserTypeDebug", "");
  ZORSimHost host;
  host.AddPLMType("B", "A", "M").NLSValue("Translated");
  ASSERT_TRUE(host.Install());
  // The host's own calls may fail too: then the joined parts stand in, with 1.
  struct Case {
    const char* type;
    const char* alias;
    const char* fallback;
  };
  const Case cases[] = {{"NotDefined_A_B_M", "Translated  < A_B_M >  ", "A_B_M  < A_B_M >  "},
                        {"NotDefined_C_D_E_F", "C_D_E_F  < C_D_E_F >  ", "C_D_E_F  < C_D_E_F >  "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const ZORString type(c.type);
    ZORUnicodeString alias("before");
    zormem::Arm(SIZE_MAX, FailureMode::Once);
    ASSERT_GE(ZORPLMOldNewServices::GetAlias(type, alias), 0);
    zormem::Disarm();
    ASSERT_EQ(alias, c.alias);
    const std::size_t total = zormem::AllocationsSinceArm();
    for (const FailureMode mode : kModes) {
      for (std::size_t n = 0; n <= total; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total) + " fails " +
                     ModeName(mode));
        alias = ZORUnicodeString("before");
        zormem::Arm(n, mode);
        const HRESULT result = ZORPLMOldNewServices::GetAlias(type, alias);
        zormem::Disarm();
        if (result == E_OUTOFMEMORY) {
          EXPECT_EQ(alias, "before") << "a half-built alias";
        } else if (result == S_FALSE) {
          EXPECT_EQ(alias, c.fallback);
        } else {
          EXPECT_GE(result, 0);
          EXPECT_EQ(alias, c.alias);
        }
      }
    }
  }
  host.Uninstall();
}

// The message catalogue of the process, first used while memory runs out: it
// keeps nothing, answers the default text, and is read again by a later call
// (after a few calls at most), never kept empty for the life of the process.
// Each run uses a catalogue name of its own, as the process keeps each one.
TEST_F(InstallationMemory, MessageCatalogueReadAgainAfterMemoryRanOut) {
  tree.Write("A/resources/msgcatalog/fr/MsgOom.msg", "Bolt = \"Boulon\";\n");
  tree.Write("B/resources/msgcatalog/MsgOom.msg", "Bolt = \"Bolt\";\n");
  zortest::ScopedEnv language("LANGUAGE", std::nullopt);
  zortest::ScopedEnv lcAll("LC_ALL", "fr_FR.UTF-8");
  std::size_t total = 0;
  {
    // Copies of the file under every name the runs use.
    const ZORString name("MsgOomCount");
    tree.Write("A/resources/msgcatalog/fr/MsgOomCount.msg", "Bolt = \"Boulon\";\n");
    const ZORString key("Bolt");
    zormem::Arm(SIZE_MAX, FailureMode::Once);
    const ZORUnicodeString text = ZORMsgCatalog::BuildMessage(name, key);
    zormem::Disarm();
    total = zormem::AllocationsSinceArm();
    ASSERT_EQ(text, "Boulon");
  }
  if (!zormem::SeesEveryAllocation()) GTEST_SKIP() << "the foundation's allocations are not seen here";
  int run = 0;
  for (const FailureMode mode : kModes) {
    for (std::size_t n = 0; n < total; ++n) {
      SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total) + " fails " + ModeName(mode));
      const std::string file = "MsgOom" + std::to_string(++run);
      tree.Write("A/resources/msgcatalog/fr/" + file + ".msg", "Bolt = \"Boulon\";\n");
      const ZORString name(file.c_str());
      const ZORString key("Bolt");
      const ZORUnicodeString fallback("default");
      zormem::Arm(n, mode);
      const ZORUnicodeString first = ZORMsgCatalog::BuildMessage(name, key, nullptr, 0, fallback);
      zormem::Disarm();
      EXPECT_TRUE(first == "Boulon" || first == "default");
      int calls = 0;
      ZORUnicodeString later = first;
      while (later != "Boulon" && calls < 8) {
        ++calls;
        later = ZORMsgCatalog::BuildMessage(name, key, nullptr, 0, fallback);
      }
      EXPECT_EQ(later, "Boulon") << "the catalogue was kept empty after memory ran out";
    }
  }
}

}  // namespace
