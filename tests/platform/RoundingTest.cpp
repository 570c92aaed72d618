/*
 * Exact halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while 1.2500001 is no
 * half.
 */
#include "platform/Rounding.h"

#include <gtest/gtest.h>

#include <cfenv>

namespace nelvo::platform {
namespace {

TEST(RoundingTest, HalvesGoToEven) {
  EXPECT_EQ(roundEven(2.5), 2);
  EXPECT_EQ(roundEven(3.5), 4);
  EXPECT_EQ(roundEven(-2.5), -2);
  EXPECT_EQ(roundEven(-3.5), -4);
  EXPECT_EQ(roundEven(1.2500001), 1);
  EXPECT_EQ(roundEven(0.5), 0);
  EXPECT_EQ(roundEven(1.5), 2);
}

}  // namespace
}  // namespace nelvo::platform
