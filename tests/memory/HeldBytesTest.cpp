// What the late type and message catalogues hold once loaded, counted with
// the allocation counter (ZORFailingAllocator.h): every block that the load
// allocated and did not free, search path cache included. A loaded catalogue
// keeps only its winning entries, so roots that repeat a file add nothing to
// it: 3 or 8 roots hold what one root holds, but for their paths.
//
// Per file byte: an entry written as the catalogues write it, key = "text";
// and a line break, has 7 bytes of syntax; the map keeps instead two lengths
// (2 bytes) and a 4-byte slot of a table at most three quarters full (5.3
// bytes), so a catalogue holds about one byte per file byte, a little more
// for short entries: the bound checked is 1.05.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZORFailingAllocator.h"
#include "ZORMsgCatalog.h"
#include "ZORPLMModuleState.h"
#include "ZORPLMUserTypeDictionary.h"
#include "ZORTestEnv.h"
#include "ZORTestTree.h"

namespace {

// A late type or message file of count entries, names and texts of the
// lengths an installation uses.
std::string CatalogueFile(const std::string& keyStem, const std::string& textStem, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(100000 + i);
    bytes += keyStem + n + " = \"" + textStem + n + "\";\n";
  }
  return bytes;
}

// Bytes of the library's allocations, made since arming, that are still live.
std::size_t LiveLibraryBytes() {
  std::size_t bytes = 0;
  for (const std::size_t ordinal : zormem::LiveLibraryAllocations()) bytes += zormem::LoggedAllocation(ordinal).size;
  return bytes;
}

// Live bytes that body leaves behind.
template <class Body>
std::size_t HeldBy(Body body) {
  zormem::Arm(0, zormem::FailureMode::Once);
  zormem::Disarm();  // count, never fail
  {
    zormem::LibraryScope library;
    body();
  }
  EXPECT_LT(zormem::AllocationsSinceArm(), zormem::kLogSize) << "more allocations than the counter logs";
  return LiveLibraryBytes();
}

// An installation of roots roots, each holding file at relative, and a fresh
// search path cache.
class RepeatedFile {
 public:
  RepeatedFile(int roots, const std::string& relative, const std::string& file) {
    std::string listed;
    for (int r = 0; r < roots; ++r) {
      const std::string root = "R" + std::to_string(r);
      listed += (r == 0 ? "" : ";") + tree_.Native(root);
      tree_.Write(root + "/" + relative, file);
    }
    install_ = std::make_unique<zortest::ScopedEnv>("ZORInstallPath", listed);
    ZORPLMModuleState::SearchPathCache() = ZORListValZORUnicodeString();
  }
  ~RepeatedFile() { ZORPLMModuleState::SearchPathCache() = ZORListValZORUnicodeString(); }

 private:
  zortest::TempTree tree_;
  std::unique_ptr<zortest::ScopedEnv> install_;
  zortest::ScopedEnv overrideRoot_{"ADL_ODT_IN", std::nullopt};
  zortest::ScopedEnv language_{"LANGUAGE", std::nullopt};
  zortest::ScopedEnv lcAll_{"LC_ALL", std::string("C")};
};

const int kRootCounts[] = {1, 3, 8};

// held[i] for kRootCounts[i]: at most 1.05 bytes per file byte, and the
// roots that repeat the file add nothing but their paths.
void CheckHeld(const std::vector<std::size_t>& held, std::size_t fileBytes) {
  for (std::size_t i = 0; i < held.size(); ++i) {
    ::testing::Test::RecordProperty("held_per_file_byte_" + std::to_string(kRootCounts[i]) + "_roots",
                                    std::to_string(static_cast<double>(held[i]) / static_cast<double>(fileBytes)));
    EXPECT_LE(held[i] * 100, fileBytes * 105)
        << held[i] << " bytes held for a file of " << fileBytes << " in " << kRootCounts[i] << " roots";
    // The search path cache keeps each root's path: a few hundred bytes.
    const std::size_t paths = 256 * static_cast<std::size_t>(kRootCounts[i]);
    EXPECT_LE(held[i], held[0] + paths) << "more held with " << kRootCounts[i] << " roots than with one";
  }
}

TEST(HeldBytes, LateTypeCatalogueKeepsOneCopyOfItsEntries) {
  if (!zormem::SeesEveryAllocation()) GTEST_SKIP() << "allocations inside the DLLs are not counted on Windows";
  const std::string file = CatalogueFile("ZORLateType_", "ZORUserType_", 1500);
  std::vector<std::size_t> held;
  for (const int roots : kRootCounts) {
    const RepeatedFile installation(roots, "resources/plmusertype/PLMLateTypeToUserType.rsc", file);
    ZORPLMUserTypeDictionary dictionary;
    held.push_back(HeldBy([&] {
      ZORString answer;
      ASSERT_EQ(dictionary.LookupLateType("ZORLateType_100007", answer), S_OK);
      EXPECT_EQ(answer.Bytes(), "ZORUserType_100007");
    }));
  }
  CheckHeld(held, file.size());
}

TEST(HeldBytes, MessageCatalogueKeepsOneCopyOfItsEntries) {
  if (!zormem::SeesEveryAllocation()) GTEST_SKIP() << "allocations inside the DLLs are not counted on Windows";
  const std::string file = CatalogueFile("PLMType_", "Displayed name of type ", 1500);
  std::vector<std::size_t> held;
  for (const int roots : kRootCounts) {
    // A catalogue name of its own each time: each is read once per process.
    const std::string name = "HeldBytes" + std::to_string(roots);
    const RepeatedFile installation(roots, "resources/msgcatalog/" + name + ".msg", file);
    held.push_back(HeldBy([&] {
      const ZORUnicodeString text = ZORMsgCatalog::BuildMessage(ZORString(name.c_str()), "PLMType_100007");
      EXPECT_STREQ(text.ConvertToChar().c_str(), "Displayed name of type 100007");
    }));
  }
  CheckHeld(held, file.size());
}

}  // namespace
