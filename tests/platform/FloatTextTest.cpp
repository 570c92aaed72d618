#include "platform/FloatText.h"

#include <gtest/gtest.h>

namespace nelvo::platform {
namespace {

TEST(FloatTextTest, ShortestGeneralForm) {
  EXPECT_EQ(FloatToStr(1.5, '.'), "1.5");
  EXPECT_EQ(FloatToStr(-3, '.'), "-3");
  EXPECT_EQ(FloatToStr(0.1 + 0.2, '.'), "0.3");
  EXPECT_EQ(FloatToStr(1.5, ','), "1,5");
  EXPECT_EQ(FloatToStr(1e20, '.'), "1E20");
  EXPECT_EQ(FloatToStr(123456.789, '.'), "123456.789");
  double v = 0;
  EXPECT_TRUE(TryStrToFloat("1,5", v, ','));
  EXPECT_DOUBLE_EQ(v, 1.5);
  EXPECT_FALSE(TryStrToFloat("1.5", v, ','));
  EXPECT_FALSE(TryStrToFloat("inf", v, '.'));
  EXPECT_FALSE(TryStrToFloat("1e999", v, '.'));
  EXPECT_TRUE(TryStrToFloat(" -2.5E-3 ", v, '.'));
  EXPECT_DOUBLE_EQ(v, -2.5e-3);
}

}  // namespace
}  // namespace nelvo::platform
