// The largest catalogue file read, lowered through the reader's test seam
// (SetMaxCatalogueFileBytes, which only a build with ZOR_READER_FAULTS holds):
// a larger file is left out with a diagnostic and the other folders' files
// stand, in the whole-file load and in the load that reads as it parses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ZORRscCatalog.h"
#include "ZORTestTree.h"
#include "detail/ZORCatalogueFiles.h"

namespace {

struct Collect final : ZORRscEntryVisitor {
  std::vector<std::pair<std::string, std::string>> entries;
  void Entry(const char* key, std::size_t keySize, const char* text, std::size_t textSize) override {
    entries.emplace_back(std::string(key, keySize), std::string(text, textSize));
  }
};

struct LimitScope {
  explicit LimitScope(std::uint64_t bytes) { zor::SetMaxCatalogueFileBytes(bytes); }
  ~LimitScope() { zor::SetMaxCatalogueFileBytes(0); }
};

TEST(RscLimit, FileLargerThanTheLimitIsLeftOutWithDiagnostic) {
  zortest::TempTree tree;
  tree.Write("big/X.rsc", "k = \"big\";\n" + std::string(200, ' '));
  tree.Write("B/X.rsc", "k = \"B\";\nother = \"B\";");
  const std::string folders = tree.Native("big") + ";" + tree.Native("B");
  const auto inBig = [&tree](const ZORString& file) {
    return std::filesystem::path(file.Bytes()).parent_path() == tree.Path("big");
  };
  {
    const LimitScope limit(100);
    ZORRscCatalog reader;
    ASSERT_EQ(reader.LoadRscCatalog("X", ZORString(folders.c_str())), 1);
    ZORString text;
    ASSERT_EQ(reader.GetCatalogRsc("k", text), 1);
    EXPECT_EQ(text.Bytes(), "B");
    ASSERT_EQ(reader.GetDiagnostics().size(), 1u);
    EXPECT_TRUE(inBig(reader.GetDiagnostics()[0].File));
    EXPECT_NE(reader.GetDiagnostics()[0].Message.Bytes().find("larger than 100 bytes"), std::string::npos)
        << reader.GetDiagnostics()[0].Message.Bytes();

    ZORRscCatalog streamed;
    Collect handed;
    ASSERT_EQ(streamed.ReadEntries("X", ZORString(folders.c_str()), handed), 1);
    EXPECT_EQ(streamed.LoadOutcome(), ZORRscLoadOutcome::Read);
    const std::vector<std::pair<std::string, std::string>> expected = {{"k", "B"}, {"other", "B"}};
    EXPECT_EQ(handed.entries, expected);
    ASSERT_EQ(streamed.GetDiagnostics().size(), 1u);
    EXPECT_TRUE(inBig(streamed.GetDiagnostics()[0].File));
  }
  ZORRscCatalog reader;
  ASSERT_EQ(reader.LoadRscCatalog("X", ZORString(folders.c_str())), 1);
  ZORString text;
  ASSERT_EQ(reader.GetCatalogRsc("k", text), 1);
  EXPECT_EQ(text.Bytes(), "big");  // under the real limit
}

}  // namespace
