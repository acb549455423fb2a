// ZORGetEnv: set, set to empty, unset.
#include <gtest/gtest.h>

#include <string>

#include "ZORGetEnv.h"
#include "ZORTestEnv.h"

namespace {

using zortest::ScopedEnv;

TEST(ZORGetEnv, SetEmptyAndUnsetAreTold) {
  {
    const ScopedEnv set("ZOR_TEST_VARIABLE", std::string("value"));
    ASSERT_NE(ZORGetEnv("ZOR_TEST_VARIABLE"), nullptr);
    EXPECT_STREQ(ZORGetEnv("ZOR_TEST_VARIABLE"), "value");
  }
  {
    const ScopedEnv empty("ZOR_TEST_VARIABLE", std::string());
    const char* value = ZORGetEnv("ZOR_TEST_VARIABLE");
    ASSERT_NE(value, nullptr) << "set to the empty text is still set";
    EXPECT_STREQ(value, "");
  }
  {
    const ScopedEnv unset("ZOR_TEST_VARIABLE", std::nullopt);
    EXPECT_EQ(ZORGetEnv("ZOR_TEST_VARIABLE"), nullptr);
  }
  EXPECT_EQ(ZORGetEnv(nullptr), nullptr);
}

#if defined(_WIN32)
// The value reaches us as UTF-8, whatever the ANSI code page.
TEST(ZORGetEnv, ValuesOutsideAsciiArriveAsUtf8) {
  ASSERT_TRUE(SetEnvironmentVariableW(L"ZOR_TEST_WIDE", L"M\u00FCller\u20AC"));
  const char* value = ZORGetEnv("ZOR_TEST_WIDE");
  ASSERT_NE(value, nullptr);
  EXPECT_STREQ(value, "M\xC3\xBCller\xE2\x82\xAC");
  SetEnvironmentVariableW(L"ZOR_TEST_WIDE", nullptr);
}
#endif

}  // namespace
