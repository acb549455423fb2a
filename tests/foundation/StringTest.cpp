#include <gtest/gtest.h>

#include "ZORString.h"
#include "ZORUnicodeString.h"

TEST(ZORString, BasicOps) {
  ZORString s("a.b.c");
  EXPECT_EQ(s.FindPosition("."), 1);
  EXPECT_EQ(s.FindPosition(".", 2), 3);
  EXPECT_EQ(s.FindPosition("x"), -1);
  EXPECT_EQ(s.SubString(2, 100), "b.c");
}
