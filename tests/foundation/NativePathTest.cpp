// Folder texts turned into paths the system opens (detail/ZORNativePath.h).
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "detail/ZORNativePath.h"

namespace {

// The system takes an extended-length path literally: "/" is no separator and
// an empty name between two separators names nothing. The reader normalises
// such a path, and cuts runs of separators in the others as the system does,
// whatever system it runs on.
TEST(NativePath, WindowsPathsAreNormalised) {
  const std::pair<const char*, const char*> cases[] = {
      {"\\\\?\\C:\\r1", "\\\\?\\C:\\r1"},
      {"\\\\?\\C:\\r1\\", "\\\\?\\C:\\r1"},
      {"\\\\?\\C:\\r1\\\\resources", "\\\\?\\C:\\r1\\resources"},
      {"\\\\?\\Z:/data/r1", "\\\\?\\Z:\\data\\r1"},
      {"\\\\?\\Z:/data//r1/\\", "\\\\?\\Z:\\data\\r1"},
      {"\\\\?\\C:\\", "\\\\?\\C:\\"},
      {"\\\\?\\C:/", "\\\\?\\C:\\"},
      {"\\\\?\\C:", "\\\\?\\C:"},
      {"\\\\?\\UNC\\server\\share\\", "\\\\?\\UNC\\server\\share"},
      {"\\\\?\\UNC/server//share/r1", "\\\\?\\UNC\\server\\share\\r1"},
      {"\\\\?\\\\C:\\r1", "\\\\?\\C:\\r1"},
      // Not extended-length: the system reads both separators; runs after
      // the first two characters are cut to one, as the system does.
      {"C:\\r1\\\\x/", "C:\\r1\\x/"},
      {"C:\\r1/\\//x", "C:\\r1/x"},
      {"C:r1\\\\x", "C:r1\\x"},
      {"\\\\server\\share\\", "\\\\server\\share\\"},
      {"\\\\server//share\\\\r1", "\\\\server/share\\r1"},
      {"//server/share//r1//", "//server/share/r1/"},
      {"\\r1\\\\x", "\\r1\\x"},
      {"//?/C:/r1", "//?/C:/r1"},
      {"r1", "r1"},
      {"", ""},
  };
  for (const auto& [path, normal] : cases) EXPECT_EQ(zor::NormalisedWindowsPath(path), normal) << path;
}

TEST(NativePath, FileInFolderPutsOneSeparatorBetween) {
#if defined(_WIN32)
  EXPECT_EQ(zor::FileInFolder(zor::NativeFolder("C:\\r1"), "X.rsc"), "C:\\r1\\X.rsc");
  EXPECT_EQ(zor::FileInFolder(zor::NativeFolder("C:\\r1/"), "X.rsc"), "C:\\r1/X.rsc");
  EXPECT_EQ(zor::FileInFolder(zor::NativeFolder("\\\\?\\C:\\r1\\"), "X.rsc"), "\\\\?\\C:\\r1\\X.rsc");
  EXPECT_EQ(zor::FileInFolder(zor::NativeFolder("\\\\?\\C:/"), "X.rsc"), "\\\\?\\C:\\X.rsc");
#else
  EXPECT_EQ(zor::FileInFolder(zor::NativeFolder("/r1"), "X.rsc"), "/r1/X.rsc");
  EXPECT_EQ(zor::FileInFolder(zor::NativeFolder("\\r1\\"), "X.rsc"), "/r1/X.rsc");
  EXPECT_EQ(zor::FileInFolder(zor::NativeFolder("r1\\\\x"), "X.rsc"), "r1//x/X.rsc");
#endif
}

#if defined(_WIN32)
// A path past MAX_PATH is given in the extended-length form of its full path;
// a UNC path keeps its server and share.
TEST(NativePath, LongWindowsPathsTakeTheExtendedLengthForm) {
  const std::string name(300, 'n');
  EXPECT_EQ(zor::FileInFolder("C:\\r1\\" + name, "X.rsc"), "\\\\?\\C:\\r1\\" + name + "\\X.rsc");
  EXPECT_EQ(zor::FileInFolder("C:/r1//" + name + "/", "X.rsc"), "\\\\?\\C:\\r1\\" + name + "\\X.rsc");
  EXPECT_EQ(zor::FileInFolder("\\\\server\\share\\" + name, "X.rsc"),
            "\\\\?\\UNC\\server\\share\\" + name + "\\X.rsc");
  EXPECT_EQ(zor::FileInFolder("C:\\short", "X.rsc"), "C:\\short\\X.rsc");
}

// The extended-length limit counts UTF-16 units: "\xC3\xA9" is one, a four-byte
// sequence two.
TEST(NativePath, TooLongForTheSystemCountsUtf16Units) {
  const std::string limit(zor::kMaxExtendedPath, 'a');
  EXPECT_FALSE(zor::IsTooLongForSystem(limit));
  EXPECT_TRUE(zor::IsTooLongForSystem(limit + "a"));
  std::string accents;
  for (std::size_t i = 0; i < zor::kMaxExtendedPath; ++i) accents += "\xC3\xA9";
  EXPECT_FALSE(zor::IsTooLongForSystem(accents));
  std::string astral;
  for (std::size_t i = 0; i < zor::kMaxExtendedPath / 2; ++i) astral += "\xF0\x9F\x98\x80";
  EXPECT_FALSE(zor::IsTooLongForSystem(astral + "a"));
  EXPECT_TRUE(zor::IsTooLongForSystem(astral + "\xF0\x9F\x98\x80"));
}
#endif

}  // namespace
