// LoadCatalog hands every entry of a resource catalogue to ProcessEntry, in
// key order, whatever the derived dictionary makes of them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ZORPLMCatalogDictionary.h"
#include "ZORTestTree.h"

namespace {

// Writes small catalogue files into a temporary tree, loads them with LoadCatalog by name and a
// semicolon-separated folder list, and checks which pairs reach ProcessEntry. One subclass records
// what it is handed. Another overrides nothing, which shows that the inherited ProcessEntry files
// no entry.
class RecordingDictionary final : public ZORPLMCatalogDictionary {
 public:
  void ProcessEntry(ZORString key, ZORString text) override { entries.emplace_back(key.c_str(), text.c_str()); }
  std::vector<std::pair<std::string, std::string>> entries;
};

class PlainDictionary final : public ZORPLMCatalogDictionary {};

ZORUnicodeString PathList(const zortest::TempTree& tree, std::initializer_list<const char*> folders) {
  std::string list;
  for (const char* folder : folders) list += tree.Native(folder) + ";";
  return ZORUnicodeString(list.c_str());
}

TEST(LoadCatalog, HandsEveryEntryOnInKeyOrderAcrossFolders) {
  zortest::TempTree tree;
  tree.Write("a/Cat.rsc", "k2 = \"a2\";\nk1 = \"a1\";\n");
  tree.Write("b/Cat.rsc", "k1 = \"b1\";\nk3 = \"b3\";\n");
  RecordingDictionary d;
  d.LoadCatalog("Cat", PathList(tree, {"a", "b"}));
  // The order is that of first appearance, not the alphabet: k2 stands before k1 as in folder a.
  // Folder a is listed first, so its k1 hides the one in b, and b adds k3 alone.
  EXPECT_EQ(d.entries, (std::vector<std::pair<std::string, std::string>>{{"k2", "a2"}, {"k1", "a1"}, {"k3", "b3"}}));
}

TEST(LoadCatalog, HandsNothingOnForAnEmptyOrMissingCatalogue) {
  zortest::TempTree tree;
  tree.Write("a/Empty.rsc", "// nothing but a comment\n");
  RecordingDictionary d;
  d.LoadCatalog("Empty", PathList(tree, {"a"}));
  d.LoadCatalog("Missing", PathList(tree, {"a"}));
  // The catalogue exists in the tree, but with no folder to search nothing is read.
  d.LoadCatalog("Empty", "");
  EXPECT_TRUE(d.entries.empty());
}

TEST(LoadCatalog, BaseDictionaryReadsAndIgnoresEveryEntry) {
  zortest::TempTree tree;
  tree.Write("a/Cat.rsc", "k = \"v\";\n");
  PlainDictionary d;
  d.LoadCatalog("Cat", PathList(tree, {"a"}));
  EXPECT_EQ(d.EntryIndex.Size(), 0);
  EXPECT_EQ(d.LoadedCatalogs.Size(), 0);
}

}  // namespace
