// A small user type catalogue load and knowledge instance lookup in which an
// allocation fails, for every allocation of the whole small load in turn: once
// (only that allocation fails) and from then on (memory stays exhausted).
//
// Whatever fails, nothing crashes or leaks, no record is wrong and none is
// filed twice, and the catalogue is loaded at most once, or, when memory ran
// out inside the reader, not at all: then the load throws std::bad_alloc
// (E_OUTOFMEMORY at the exported function), keeps nothing, and the next lookup
// loads it whole. Where the code makes a promise for a particular allocation
// it is checked exactly: a record whose storage (a block of the dictionary's
// store) cannot be allocated is filed as a null slot of its entry list; a list
// that cannot be allocated drops its entry; a result list of LookupKbeInstance
// that cannot be allocated leaves that out-parameter null and the other list
// empty.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "ZORFailingAllocator.h"
#include "ZORPLMModuleState.h"
#include "ZORPLMUserTypeDictionary.h"
#include "ZORTestEnv.h"
#include "ZORTestTree.h"

namespace {

using zormem::FailureMode;

// The catalogue entries, in file order, with what registration makes of them.
struct Expected {
  const char* key;
  const char* userType;
  const char* indexKey;
  int position;  // in the entry list of indexKey
  std::vector<std::string> attributes;
};

const std::vector<Expected>& Entries() {
  static const std::vector<Expected> entries = {
      {"Part__Mech.Material.Steel.Finish.Painted.T.X", "SteelPart", "Default_Part.Mech", 1,
       {"Material.Steel", "Finish.Painted"}},
      {"Part__Mech.Material.Aluminium.T.X", "AluminiumPart", "Default_Part.Mech", 2, {"Material.Aluminium"}},
      {"Doc__Std.AdditionnalPropagation.T.X", "StandardDocument", "AdditionnalPropagationDefault_Doc.Std", 1, {}},
      {"Corporate__Tooling__Jig.Usage.Assembly.Supplier.Acme.T.X", "AssemblyJig", "Default_Tooling.Jig", 1,
       {"Usage.Assembly", "Supplier.Acme"}},
  };
  return entries;
}

// Attribute items as the record holds them.
std::vector<std::string> Items(const ZORPLMUserTypeEntry& record) {
  std::vector<std::string> items;
  for (const ZORString& item : record.AttributeItems()) items.emplace_back(item.c_str());
  return items;
}

// What a dictionary holds, checked against the expected entries.
struct Snapshot {
  std::size_t records = 0;
  std::size_t nullSlots = 0;
  std::set<std::string> userTypes;
  std::vector<std::string> problems;  // wrong, unknown or duplicated records
};

Snapshot Inspect(const ZORPLMUserTypeDictionary& dictionary) {
  Snapshot snapshot;
  for (int i = 1; i <= dictionary.EntryIndex.Size(); ++i) {
    const std::string indexKey = dictionary.EntryIndex.KeyAt(i).c_str();
    const auto* list = static_cast<const ZORPLMUserTypeEntryList*>(dictionary.EntryIndex.ValueAt(i));
    if (list == nullptr) {
      snapshot.problems.push_back("a null list under " + indexKey);
      continue;
    }
    for (int j = 1; j <= list->Size(); ++j) {
      const ZORPLMUserTypeEntry* record = list->EntryAt(j);
      if (record == nullptr) {
        ++snapshot.nullSlots;
        continue;
      }
      ++snapshot.records;
      ZORString text;
      record->GetUserType().Get(text);
      const std::string userType = text.c_str();
      if (!snapshot.userTypes.insert(userType).second) snapshot.problems.push_back(userType + " filed twice");
      bool known = false;
      for (const Expected& e : Entries()) {
        if (userType != e.userType) continue;
        known = true;
        if (indexKey != e.indexKey) snapshot.problems.push_back(userType + " filed under " + indexKey);
        if (Items(*record) != e.attributes) snapshot.problems.push_back(userType + " has wrong attributes");
      }
      if (!known) snapshot.problems.push_back("an unknown record " + userType);
    }
  }
  return snapshot;
}

// What one run left behind. Filled after the allocator is disarmed.
struct Outcome {
  bool threw = false;
  bool loadThrew = false;  // LoadUserTypeCatalog itself threw
  std::size_t loadAllocations = 0;  // allocations made by LoadUserTypeCatalog
  std::size_t allocations = 0;      // by LoadUserTypeCatalog and LookupKbeInstance
  Snapshot loaded;
  bool namesNull = true, valuesNull = true;
  std::vector<std::string> names, values;
  Snapshot afterRetry;  // after a second lookup without failure
  std::string leaked;  // the library's allocations of the run still live at the end

  std::size_t records() const { return loaded.records; }
  std::size_t nullSlots() const { return loaded.nullSlots; }
  std::string FirstProblem() const {
    if (!loaded.problems.empty()) return loaded.problems.front();
    if (!afterRetry.problems.empty()) return "after a retry: " + afterRetry.problems.front();
    return std::string();
  }
};

class AllocationFailure : public ::testing::Test {
 protected:
  AllocationFailure() {
    std::string catalogue = "// a small installation\n";
    for (const Expected& e : Entries()) catalogue += std::string(e.key) + " = \"" + e.userType + "\";\n";
    tree.Write("root/resources/plmusertype/PLMUserType.rsc", catalogue);
  }
  ~AllocationFailure() override { DropSearchPathCache(); }

  // Loads the catalogue into a fresh dictionary and looks up SteelPart, with
  // the allocator armed at n; then inspects, retries unarmed, and frees all.
  Outcome Run(std::size_t n, FailureMode mode) {
    Outcome outcome;
    DropSearchPathCache();
    auto dictionary = std::make_unique<ZORPLMUserTypeDictionary>();
    ZORListValZORString* names = nullptr;
    ZORListValZORString* values = nullptr;
    zormem::Arm(n, mode);
    {
      const zormem::LibraryScope library;
      try {
        dictionary->LoadUserTypeCatalog(ZORUnicodeString(), ZORUnicodeString());
        outcome.loadAllocations = zormem::AllocationsSinceArm();
        dictionary->LookupKbeInstance("SteelPart", names, values);
      } catch (const std::bad_alloc&) {
        outcome.threw = true;
        outcome.loadThrew = outcome.loadAllocations == 0;
      }
    }
    zormem::Disarm();
    outcome.allocations = zormem::AllocationsSinceArm();
    if (outcome.loadAllocations == 0) outcome.loadAllocations = outcome.allocations;

    outcome.loaded = Inspect(*dictionary);
    outcome.namesNull = names == nullptr;
    outcome.valuesNull = values == nullptr;
    for (int i = 1; names != nullptr && i <= names->Size(); ++i) outcome.names.emplace_back((*names)[i].c_str());
    for (int i = 1; values != nullptr && i <= values->Size(); ++i) outcome.values.emplace_back((*values)[i].c_str());
    {
      const zormem::LibraryScope library;
      delete names;
      delete values;
      // A later lookup must not load the catalogue a second time.
      ZORListValZORString* moreNames = nullptr;
      ZORListValZORString* moreValues = nullptr;
      dictionary->LookupKbeInstance("SteelPart", moreNames, moreValues);
      delete moreNames;
      delete moreValues;
    }
    outcome.afterRetry = Inspect(*dictionary);
    {
      const zormem::LibraryScope library;
      dictionary.reset();
      DropSearchPathCache();
    }
    for (const std::size_t ordinal : zormem::LiveLibraryAllocations()) {
      outcome.leaked += " #" + std::to_string(ordinal) + (ordinal < outcome.allocations ? "" : " (retry)") + " (" +
                        std::to_string(zormem::LoggedAllocation(ordinal).size) + " bytes)";
    }
    return outcome;
  }

  // Empties the process-wide search path cache, its storage included, as a
  // freshly loaded library has it.
  static void DropSearchPathCache() { ZORPLMModuleState::SearchPathCache() = ZORListValZORUnicodeString(); }

  // Ordinal, among the nothrow allocations of size bytes made in [from, to), of
  // the allocation at failed; -1 when the failed one is not such an allocation.
  static int NothrowOrdinal(std::size_t failed, std::size_t size, std::size_t from, std::size_t to) {
    const zormem::Allocation& f = zormem::LoggedAllocation(failed);
    if (!f.nothrowForm || f.size != size || failed < from || failed >= to) return -1;
    int ordinal = 0;
    for (std::size_t i = from; i < failed; ++i) {
      const zormem::Allocation& a = zormem::LoggedAllocation(i);
      if (a.nothrowForm && a.size == size) ++ordinal;
    }
    return ordinal;
  }

  // The entries that get a new entry list, in order: the first of each index key.
  static std::vector<std::size_t> ListOwners() {
    std::vector<std::size_t> owners;
    for (std::size_t i = 0; i < Entries().size(); ++i) {
      if (Entries()[i].position == 1) owners.push_back(i);
    }
    return owners;
  }

  zortest::TempTree tree;
  zortest::ScopedEnv install{"ZORInstallPath", tree.Native("root")};
  zortest::ScopedEnv noOverride{"ADL_ODT_IN", std::nullopt};
};

// Allocations of the whole small load and lookup, after a first run that
// creates the library's function-local constants; checks the normal outcome.
// 0 when the catalogue reader loads nothing at all (the foundation's stub).
std::size_t CountAllocations(const Outcome& normal) {
  if (normal.records() == 0) return 0;
  EXPECT_FALSE(normal.threw);
  EXPECT_EQ(normal.records(), Entries().size());
  EXPECT_EQ(normal.nullSlots(), 0u);
  EXPECT_EQ(normal.names, (std::vector<std::string>{"Material", "Finish"}));
  EXPECT_EQ(normal.values, (std::vector<std::string>{"Steel", "Painted"}));
  EXPECT_EQ(normal.FirstProblem(), "");
  return normal.allocations;
}

TEST_F(AllocationFailure, EveryAllocationOfASmallLoadMayFailOnce) {
  Run(SIZE_MAX, FailureMode::Once);
  const std::size_t total = CountAllocations(Run(SIZE_MAX, FailureMode::Once));
  if (total == 0) GTEST_SKIP() << "the catalogue reader loads nothing here";
  ASSERT_FALSE(::testing::Test::HasFailure());
  const std::vector<std::size_t> listOwners = ListOwners();
  std::size_t recordFailures = 0, listFailures = 0, resultFailures = 0, readerFailures = 0;

  for (std::size_t n = 0; n < (total); ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total) + " fails");
    const Outcome o = Run(n, FailureMode::Once);
    const std::size_t loadEnd = o.loadAllocations;
    EXPECT_EQ(o.FirstProblem(), "");
    if (zormem::SeesEveryAllocation()) {
      EXPECT_EQ(o.leaked, "") << "allocations never freed";
    }

    // The small catalogue's records share the store's first block, which the
    // first record asks for: when it cannot be had, that record is a null
    // slot, and the next record asks again.
    const int record = NothrowOrdinal(n, ZORPLMEntryStore::kFirstBlockBytes, 0, loadEnd);
    const int list = NothrowOrdinal(n, sizeof(ZORPLMUserTypeEntryList), 0, loadEnd);
    const int result = NothrowOrdinal(n, sizeof(ZORListValZORString), loadEnd, total);
    if (o.loadThrew) {
      // Memory ran out inside the reader: nothing kept, loaded whole by the retry.
      ++readerFailures;
      EXPECT_EQ(o.records(), 0u);
      EXPECT_EQ(o.nullSlots(), 0u);
      EXPECT_TRUE(o.namesNull && o.valuesNull);
      EXPECT_EQ(o.afterRetry.records, Entries().size());
      EXPECT_EQ(o.afterRetry.nullSlots, 0u);
    } else if (record >= 0) {
      // Filed all the same, as a null slot at the place of its entry.
      ++recordFailures;
      EXPECT_FALSE(o.threw);
      EXPECT_EQ(o.records(), Entries().size() - 1);
      EXPECT_EQ(o.nullSlots(), 1u);
      EXPECT_EQ(o.loaded.userTypes.count(Entries()[static_cast<std::size_t>(record)].userType), 0u);
      if (static_cast<std::size_t>(record) == 0) {
        EXPECT_TRUE(o.namesNull && o.valuesNull) << "SteelPart has no record, yet lists were handed out";
      }
    } else if (list >= 0) {
      // The entry that needed the new list is dropped; the others stay.
      ++listFailures;
      ASSERT_LT(static_cast<std::size_t>(list), listOwners.size());
      EXPECT_FALSE(o.threw);
      EXPECT_EQ(o.nullSlots(), 0u);
      EXPECT_EQ(o.records(), Entries().size() - 1);
      EXPECT_EQ(o.loaded.userTypes.count(Entries()[listOwners[static_cast<std::size_t>(list)]].userType), 0u);
    } else if (result >= 0) {
      // names is allocated first, then values.
      ++resultFailures;
      EXPECT_FALSE(o.threw);
      EXPECT_EQ(o.records(), Entries().size());
      EXPECT_EQ(o.namesNull, result == 0);
      EXPECT_EQ(o.valuesNull, result == 1);
      EXPECT_TRUE(o.names.empty() && o.values.empty()) << "items appended while a list was missing";
    } else {
      // Any other allocation: no null slot; the lookup hands out both lists
      // complete, or neither.
      EXPECT_EQ(o.nullSlots(), 0u);
      EXPECT_EQ(o.namesNull, o.valuesNull);
      if (!o.namesNull) {
        EXPECT_EQ(o.names, (std::vector<std::string>{"Material", "Finish"}));
        EXPECT_EQ(o.values, (std::vector<std::string>{"Steel", "Painted"}));
      }
    }
  }
  // Each promise was actually exercised.
  EXPECT_EQ(recordFailures, 1u);
  EXPECT_GT(readerFailures, 0u);
  EXPECT_EQ(listFailures, listOwners.size());
  EXPECT_EQ(resultFailures, 2u);
}

TEST_F(AllocationFailure, MemoryExhaustedAtAnyPointOfASmallLoad) {
  Run(SIZE_MAX, FailureMode::Once);
  const std::size_t total = CountAllocations(Run(SIZE_MAX, FailureMode::Once));
  if (total == 0) GTEST_SKIP() << "the catalogue reader loads nothing here";
  ASSERT_FALSE(::testing::Test::HasFailure());
  for (std::size_t n = 0; n <= total; ++n) {
    SCOPED_TRACE("allocations fail from " + std::to_string(n) + " of " + std::to_string(total) + " on");
    const Outcome o = Run(n, FailureMode::FromThenOn);
    EXPECT_EQ(o.FirstProblem(), "");
    EXPECT_TRUE(o.names.empty() || o.names == (std::vector<std::string>{"Material", "Finish"}));
    EXPECT_EQ(o.names.size(), o.values.size());
    if (o.loadThrew) {
      EXPECT_EQ(o.records() + o.nullSlots(), 0u) << "a load that ran out of memory in the reader kept something";
      EXPECT_EQ(o.afterRetry.records, Entries().size()) << "the next lookup did not load the catalogue again";
    }
    if (zormem::SeesEveryAllocation()) {
      EXPECT_EQ(o.leaked, "") << "allocations never freed";
    }
  }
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
