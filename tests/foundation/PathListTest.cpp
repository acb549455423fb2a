// The one reading of "ZORInstallPath" and "ADL_ODT_IN" (ZORPathList.h), for
// 8-bit text and UTF-16 units alike.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ZORPathList.h"

namespace {

template <class CharT>
std::vector<std::basic_string<CharT>> Split(std::basic_string_view<CharT> text) {
  std::vector<std::basic_string<CharT>> items;
  for (const auto item : ZORSplitInstallPath(text)) items.emplace_back(item);
  return items;
}

struct SplitCase {
  const char* text;
  std::vector<std::string> items;
};

const SplitCase kSplitCases[] = {
    {"A;B", {"A", "B"}},  {"A", {"A"}},           {"", {}},           {";A", {}},        {"A;", {}},
    {";", {}},            {"A;;B", {"A", "", "B"}}, {" A ; B ", {" A ", " B "}},
};

TEST(PathList, SplitsInstallPathTheSameForBothTexts) {
  for (const SplitCase& c : kSplitCases) {
    EXPECT_EQ(Split(std::string_view(c.text)), c.items) << c.text;
    const std::u16string units(c.text, c.text + std::char_traits<char>::length(c.text));
    std::vector<std::u16string> expected;
    for (const std::string& item : c.items) expected.emplace_back(item.begin(), item.end());
    EXPECT_EQ(Split(std::u16string_view(units)), expected) << c.text;
  }
}

TEST(PathList, OverrideRootWithSeparatorIsIgnored) {
  EXPECT_TRUE(ZORIsIgnoredOverrideRoot("E;F"));
  EXPECT_TRUE(ZORIsIgnoredOverrideRoot(";"));
  EXPECT_TRUE(ZORIsIgnoredOverrideRoot(std::u16string_view(u"E;")));
  EXPECT_FALSE(ZORIsIgnoredOverrideRoot("E"));
  EXPECT_FALSE(ZORIsIgnoredOverrideRoot(""));  // not for a ";": left out as an empty root
  EXPECT_FALSE(ZORIsIgnoredOverrideRoot(static_cast<const char*>(nullptr)));  // unset
}

TEST(PathList, InstallPathIgnoredOnlyWithSeparatorAtAnEnd) {
  EXPECT_TRUE(ZORIsIgnoredInstallPath(";A"));
  EXPECT_TRUE(ZORIsIgnoredInstallPath("A;"));
  EXPECT_FALSE(ZORIsIgnoredInstallPath("A;;B"));
  EXPECT_FALSE(ZORIsIgnoredInstallPath(""));  // empty: no root, but nothing ignored
}

TEST(PathList, EmptyRootIsNoSearchRoot) {
  EXPECT_FALSE(ZORIsSearchRoot(std::string_view("")));
  EXPECT_FALSE(ZORIsSearchRoot(std::u16string_view(u"")));
  EXPECT_TRUE(ZORIsSearchRoot(std::string_view(" ")));
}

}  // namespace
