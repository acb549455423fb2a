// Installation roots from "ZORInstallPath" and "ADL_ODT_IN", and path lists.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ZORPLMUserTypeDictionary.h"
#include "ZORTestEnv.h"

namespace {

using zortest::ScopedEnv;

// Sets the two environment variables, asks GetSearchPath for the installation roots and compares
// them as plain strings. The cache is an argument, so a test starts with an empty one of its own
// and can show when it is filled and when it answers in place of the environment. The closing
// tests call SplitPathList and JoinPathList directly, with output arguments that already hold
// text.
std::vector<std::string> Texts(const ZORListValZORUnicodeString& list) {
  std::vector<std::string> texts;
  for (const ZORUnicodeString& item : list) texts.push_back(item.ConvertToChar().c_str());
  return texts;
}

// An absent value means that the variable is unset, which differs from an empty one: an empty
// override puts an empty root before A, an unset override adds no root.
struct RootsCase {
  std::optional<std::string> installPath;
  std::optional<std::string> overrideRoot;
  std::vector<std::string> roots;
};

const RootsCase kRootsCases[] = {
    {"A;B", std::nullopt, {"A", "B"}},
    {"A;B", "E", {"E", "A", "B"}},
    {";A", std::nullopt, {}},
    {"A;", std::nullopt, {}},
    {";A", "E", {"E"}},
    {"A;", "E", {"E"}},
    // An empty root names no folder (it would lead to the root of the drive
    // or file system): it is left out, and the roots after it still count.
    {"A;;B", std::nullopt, {"A", "B"}},
    {"A;;;B", "", {"A", "B"}},
    {" A;B ", std::nullopt, {" A", "B "}},
    {"A", "", {"A"}},
    {std::nullopt, "", {}},
    // An override root holding ";" could not be told apart from two folders
    // in the path list the loaders build: it is left out.
    {std::nullopt, "E;F", {}},
    {"A", "E;F", {"A"}},
    {"A", ";", {"A"}},
    {std::nullopt, std::nullopt, {}},
    {"", std::nullopt, {}},
    {"C:\\Inst\\R1;D:\\R2", std::nullopt, {"C:\\Inst\\R1", "D:\\R2"}},
#if !defined(_WIN32)
    // Names on POSIX systems are bytes: a root that is not UTF-8 keeps them
    // (read through U+FFFD it would name another folder).
    {"caf\xE9;\xFF\xFE;r\xC3\xA9;\xED\xA0\x80", "o\xE9",
     {"o\xE9", "caf\xE9", "\xFF\xFE", "r\xC3\xA9", "\xED\xA0\x80"}},
#endif
};

void PrintTo(const RootsCase& c, std::ostream* os) {
  *os << "ZORInstallPath=" << (c.installPath ? '"' + *c.installPath + '"' : "unset")
      << " ADL_ODT_IN=" << (c.overrideRoot ? '"' + *c.overrideRoot + '"' : "unset");
}

class Roots : public ::testing::TestWithParam<RootsCase> {};

TEST_P(Roots, ComeFromTheTwoVariables) {
  const RootsCase& c = GetParam();
  ScopedEnv install("ZORInstallPath", c.installPath);
  ScopedEnv overrideRoot("ADL_ODT_IN", c.overrideRoot);
  ZORListValZORUnicodeString cache;
  ZORListValZORUnicodeString roots;
  // The result must replace what the list held before, not be added to it.
  roots.Append("stale");
  ZORPLMUserTypeDictionary::GetSearchPath(roots, cache);
  EXPECT_EQ(Texts(roots), c.roots);
}

INSTANTIATE_TEST_SUITE_P(SearchPath, Roots, ::testing::ValuesIn(kRootsCases));

TEST(SearchPathCache, KeepsTheFirstNonEmptyResult) {
  ZORListValZORUnicodeString cache;
  ZORListValZORUnicodeString roots;
  {
    ScopedEnv install("ZORInstallPath", std::nullopt);
    ScopedEnv overrideRoot("ADL_ODT_IN", std::nullopt);
    ZORPLMUserTypeDictionary::GetSearchPath(roots, cache);
    EXPECT_TRUE(roots.IsEmpty());  // not remembered: the next call reads again
  }
  {
    ScopedEnv install("ZORInstallPath", "A;B");
    ZORPLMUserTypeDictionary::GetSearchPath(roots, cache);
    // The empty result before left the cache empty, which is why the changed variable is seen
    // here.
    EXPECT_EQ(Texts(roots), (std::vector<std::string>{"A", "B"}));
  }
  ScopedEnv install("ZORInstallPath", "C");
  ScopedEnv overrideRoot("ADL_ODT_IN", "E");
  ZORPLMUserTypeDictionary::GetSearchPath(roots, cache);
  // Neither C nor E shows, since a filled cache is returned without regard to the current
  // variables.
  EXPECT_EQ(Texts(roots), (std::vector<std::string>{"A", "B"}));
}

// A search path of empty roots only is an empty search path: not remembered.
TEST(SearchPathCache, EmptyRootsAloneAreNotRemembered) {
  ZORListValZORUnicodeString cache;
  ZORListValZORUnicodeString roots;
  {
    ScopedEnv install("ZORInstallPath", std::nullopt);
    ScopedEnv overrideRoot("ADL_ODT_IN", "");
    ZORPLMUserTypeDictionary::GetSearchPath(roots, cache);
    EXPECT_TRUE(roots.IsEmpty());
    EXPECT_TRUE(cache.IsEmpty());
  }
  ScopedEnv install("ZORInstallPath", "A");
  ZORPLMUserTypeDictionary::GetSearchPath(roots, cache);
  EXPECT_EQ(Texts(roots), (std::vector<std::string>{"A"}));
}

TEST(SearchPathCache, FilledWholeOrLeftEmpty) {
  ScopedEnv install("ZORInstallPath", "A;B");
  ScopedEnv overrideRoot("ADL_ODT_IN", "E");
  ZORListValZORUnicodeString cache;
  ZORListValZORUnicodeString roots;
  ZORPLMUserTypeDictionary::GetSearchPath(roots, cache);
  // The cache keeps the override together with the install roots, so a later answer from it has
  // the same items in the same order.
  EXPECT_EQ(Texts(cache), (std::vector<std::string>{"E", "A", "B"}));
  EXPECT_EQ(Texts(roots), Texts(cache));
}

// The path list that the loaders hand to the reader names a root's catalogue
// folder with the root's own bytes.
TEST(PathList, CatalogueFoldersKeepTheBytesOfTheirRoot) {
#if defined(_WIN32)
  GTEST_SKIP() << "names are UTF-16 on Windows";
#else
  ScopedEnv install("ZORInstallPath", std::string("/inst/caf\xE9"));
  ScopedEnv overrideRoot("ADL_ODT_IN", std::nullopt);
  ZORListValZORUnicodeString cache;
  ZORListValZORUnicodeString roots;
  ZORPLMUserTypeDictionary::GetSearchPath(roots, cache);
  ASSERT_EQ(roots.Size(), 1);
  ZORListValZORUnicodeString folders;
  folders.Append(ZORPLMUserTypeDictionary::CatalogueFolder(roots[1]));
  ZORUnicodeString pathList;
  ZORPLMUserTypeDictionary::JoinPathList(folders, pathList);
  EXPECT_EQ(pathList.ConvertToChar(), "/inst/caf\xE9\\resources\\plmusertype;");
  EXPECT_STREQ(pathList.c_str(), "/inst/caf\xE9\\resources\\plmusertype;");
#endif
}

TEST(PathList, SplitKeepsEveryItem) {
  ZORListValZORUnicodeString items;
  items.Append("stale");
  ZORPLMUserTypeDictionary::SplitPathList(ZORUnicodeString("A;;B"), items);
  EXPECT_EQ(Texts(items), (std::vector<std::string>{"A", "", "B"}));
  ZORPLMUserTypeDictionary::SplitPathList(ZORUnicodeString(";A"), items);
  // The leading separator voids the list, and the three items of the previous call must be gone as
  // well.
  EXPECT_TRUE(items.IsEmpty());
}

TEST(PathList, EveryFolderIsFollowedBySeparator) {
  ZORListValZORUnicodeString folders;
  ZORUnicodeString pathList("stale");
  // With no folders the text has to be cleared, not left as it was.
  ZORPLMUserTypeDictionary::JoinPathList(folders, pathList);
  EXPECT_EQ(pathList, "");
  folders.Append("A");
  folders.Append("B");
  ZORPLMUserTypeDictionary::JoinPathList(folders, pathList);
  EXPECT_EQ(pathList, "A;B;");
}

}  // namespace
