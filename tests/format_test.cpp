#include <gtest/gtest.h>
#include "conio/conio.hpp"
TEST(Format, Smoke) {
  char b[64];
  conio::format(b, sizeof b, "%.3lf", 0.0625); EXPECT_STREQ(b, "0.063");
}
