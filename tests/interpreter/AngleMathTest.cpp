/*
 * Checks the interpreter's angle and coordinate helpers against values worked out by hand, with
 * the edge cases of a near vertical direction, a zero vector and full bytes.
 */
#include <gtest/gtest.h>

#include "interpreter/AngleMath.h"

namespace nelvo::interp {
namespace {

TEST(AngleMathTest, PhiVDegCoversEveryQuadrantAndTheNearVerticals) {
  struct Case {
    double vx, vy, deg;
  };
  // A vx of 0.0000005 still counts as vertical, while 0.000002 is already computed. The zero
  // vector gives 270, not an error.
  const Case cases[] = {{0, 1, 90},
                        {0, -1, 270},
                        {-1, 0, 180},
                        {1, -1, 315},
                        {1, 1, 45},
                        {-1, -1, 225},
                        {1, 0, 0},
                        {0.0000005, 1, 90},
                        {0, 0, 270},
                        {-0.0000005, 1, 90},
                        {0.000002, 1, 90 - 0.000002 * 180 / 3.14159265358979323846}};
  for (const Case& c : cases) {
    EXPECT_NEAR(PhiVDeg(c.vx, c.vy), c.deg, 1e-9) << c.vx << "," << c.vy;
  }
}

TEST(AngleMathTest, TransformXYRotatesThenMoves) {
  double xt = 0;
  double yt = 0;
  // (10, 0) turned by 90 degrees is (0, 10), and the offset makes it (5, 15).
  TransformXY(10, 0, 5, 5, 90, xt, yt);
  EXPECT_NEAR(xt, 5, 1e-12);
  EXPECT_NEAR(yt, 15, 1e-12);
  // The origin has no direction and stays at the offset.
  TransformXY(0, 0, 3, -4, 45, xt, yt);
  EXPECT_NEAR(xt, 3, 1e-12);
  EXPECT_NEAR(yt, -4, 1e-12);
  TransformXY(-3, 4, 0, 0, -180, xt, yt);
  EXPECT_NEAR(xt, 3, 1e-12);
  EXPECT_NEAR(yt, -4, 1e-12);
}

TEST(AngleMathTest, SwapWordAndDegToRad) {
  // The first argument is the high byte: 1 * 256 + 2 = 258.
  EXPECT_EQ(SwapWord(1, 2), 258);
  EXPECT_EQ(SwapWord(255, 255), 65535);
  EXPECT_DOUBLE_EQ(DegToRad(180), 3.14159265358979323846);
}

}  // namespace
}  // namespace nelvo::interp
