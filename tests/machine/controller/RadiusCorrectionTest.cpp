/*
 * Checks the arc centre correction and its two angle helpers against fixed values. The correction
 * takes a start, an end and a centre offset that may not fit both points, and returns the nearest
 * fitting centre in whole steps, or 2 with the offset unchanged when there is none.
 */
#include "machine/controller/RadiusCorrection.h"

#include <gtest/gtest.h>

#include "tests/support/ExceptionText.h"

namespace nelvo::machine {
namespace {

struct Case {
  double x2, y2, i, j;
  int32_t mode;
  int32_t result, inew, jnew;
};

TEST(RadiusCorrectionTest, MovesTheCentreOntoTheBisectorOnTheSweepsSide) {
  // For the chord to (200,0) with radius 101 the centre lies at X 100, and sqrt(101*101 - 100*100)
  // is about 14.2, hence 14. The mode picks the side of the chord.
  const Case cases[] = {
      {100, 100, 2, 99, 2, 0, 1, 99},
      {100, 100, 100, 0, 2, 0, 100, 0},
      {100, 100, 100, 0, 3, 0, 100, 0},
      {200, 0, 101, 0, 2, 0, 100, 14},
      {200, 0, 101, 0, 3, 0, 100, -14},
      {200, 0, 50, 0, 2, 2, 50, 0},    // radius below half the chord
      {0, 0, 50, 0, 2, 2, 50, 0},      // no chord
      {100, 0, 0, 0, 3, 2, 0, 0},      // no radius
      {200, 0, 101, 0, 1, 2, 101, 0},  // no such mode
  };
  for (const Case& c : cases) {
    // A value that no case expects, which shows that the outputs are written even when the result
    // is 2.
    int32_t inew = -7;
    int32_t jnew = -7;
    EXPECT_EQ(CalcRadiusCorrection(0, 0, c.x2, c.y2, c.i, c.j, c.mode, inew, jnew), c.result);
    EXPECT_EQ(inew, c.inew) << c.x2 << " " << c.i << " mode " << c.mode;
    EXPECT_EQ(jnew, c.jnew) << c.x2 << " " << c.i << " mode " << c.mode;
  }
}

TEST(RadiusCorrectionTest, OffsetsBeyondThirtyTwoBitsAreARangeError) {
  int32_t inew = 0;
  int32_t jnew = 0;
  EXPECT_EQ(test::MessageOf([&] { CalcRadiusCorrection(0, 0, 1, 1, 3e9, 0, 2, inew, jnew); }),
            "Range check error");
}

TEST(RadiusCorrectionTest, DirectionsAndTurns) {
  EXPECT_EQ(CalcPhi(0, 0), 270);
  EXPECT_EQ(CalcPhi(0, 1), 90);
  // An X this small counts as zero, so the angle is exactly 270.
  EXPECT_EQ(CalcPhi(1e-6, -1), 270);
  EXPECT_DOUBLE_EQ(CalcPhi(-1, 0), 180);
  EXPECT_DOUBLE_EQ(CalcPhi(1, -1), 315);
  EXPECT_DOUBLE_EQ(CalcPhi(-1, -1), 225);
  EXPECT_EQ(PhiVToW(1, 1, 2, 2), 0);
  // The turn is counted counterclockwise, from 90 degrees on to 360, hence 270 and not 90.
  EXPECT_DOUBLE_EQ(PhiVToW(0, 1, 1, 0), 270);
  EXPECT_DOUBLE_EQ(PhiVToW(1, 0, 0, 1), 90);
}

}  // namespace
}  // namespace nelvo::machine
