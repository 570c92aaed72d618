/*
 * Checks angle normalisation, plane normals, unit vectors and distances on hand-computed values.
 * NormalizeByTurns is a slow reference that NormalizePhi must match exactly, while huge and
 * infinite angles, which the reference could not finish, are tested apart. Vectors preset to 9
 * reveal writes beyond x and y.
 */
#include "view/PlanarFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace nelvo::view {
namespace {

// The turn-by-turn rule, for angles small enough for it to end.
double NormalizeByTurns(double phi) {
  while (phi < 0)
    phi += 360;
  // Stops at 360 rather than below it, so 360 stays 360 and 720 ends at 360, while 725 goes
  // through 365 to 5.
  while (phi - 360 > 0)
    phi -= 360;
  return phi;
}

TEST(PlanarFunctionsTest, NormalizePhiKeepsTheTurnByTurnResults) {
  // Adding 360 to -1e-20 rounds to exactly 360, so tiny negative angles land on the upper bound
  // and not on 0.
  const double angles[] = {-30,   0,     360,    720,     725,    -720,      -725.3,    -1e-20,
                           -1e-9, 359.9, 360.01, 1080.25, -0.125, 1e6 + 0.1, -1e6 - 0.7};
  for (const double phi : angles)
    EXPECT_EQ(NormalizePhi(phi), NormalizeByTurns(phi)) << phi;
  EXPECT_EQ(NormalizePhi(-30), 330);
  EXPECT_EQ(NormalizePhi(360), 360);
  EXPECT_EQ(NormalizePhi(720), 360);
  EXPECT_EQ(NormalizePhi(725), 5);
  // EXPECT_EQ takes -0 and 0 as equal, so the sign bit needs its own check.
  EXPECT_FALSE(std::signbit(NormalizePhi(-720)));
}

TEST(PlanarFunctionsTest, NormalizePhiEndsForHugeAndNonFiniteAngles) {
  // At 1e300 a step of 360 is lost in rounding, so a subtracting loop would never end.
  for (const double phi : {1e300, -1e300, 1e17, -std::numeric_limits<double>::max()}) {
    const double result = NormalizePhi(phi);
    EXPECT_GE(result, 0) << phi;
    EXPECT_LE(result, 360) << phi;
  }
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(NormalizePhi(inf), inf);
  EXPECT_EQ(NormalizePhi(-inf), -inf);
  EXPECT_TRUE(std::isnan(NormalizePhi(std::nan(""))));
}

TEST(PlanarFunctionsTest, NormalsAndUnitVectorsWriteOnlyXAndY) {
  TVector n(9, 9, 9, 9);
  CalcN0pos(TVector(1, 1, 5), TVector(3, 1, -5), n);
  EXPECT_FLOAT_EQ(n.x(), 0);
  EXPECT_FLOAT_EQ(n.y(), 1);
  EXPECT_EQ(n.z(), 9);
  EXPECT_EQ(n.a(), 9);
  CalcN0neg(TVector(1, 1, 5), TVector(3, 1, -5), n);
  EXPECT_FLOAT_EQ(n.x(), 0);
  EXPECT_FLOAT_EQ(n.y(), -1);
  // The direction (3, 4) has length 5, so the positive normal is (-4/5, 3/5).
  CalcN0pos(TVector(0, 0, 0), TVector(3, 4, 0), n);
  EXPECT_FLOAT_EQ(n.x(), -0.8f);
  EXPECT_FLOAT_EQ(n.y(), 0.6f);

  // The limit is on the squared length: 0.003 is too short, 0.0032 is not.
  CalcN0pos(TVector(), TVector(0.003, 0, 0), n);
  EXPECT_EQ(n.x(), 0);
  EXPECT_EQ(n.y(), 0);
  CalcN0neg(TVector(), TVector(0.0032, 0, 0), n);
  EXPECT_FLOAT_EQ(n.y(), -1);

  TVector v(3, -4, 7);
  // Source and target are one object, so x must not be overwritten before the length is known.
  NormalizeVector(v, v);
  EXPECT_FLOAT_EQ(v.x(), 0.6f);
  EXPECT_FLOAT_EQ(v.y(), -0.8f);
  EXPECT_EQ(v.z(), 7);
  NormalizeVector(TVector(0.002, 0.002, 1), v);
  EXPECT_EQ(v.x(), 0);
  EXPECT_EQ(v.y(), 0);
}

TEST(PlanarFunctionsTest, DifferenceAndDistance) {
  TVector v(0, 0, 0, 5);
  CalcV(TVector(1, 2, 3), TVector(4, 6, 2), v);
  EXPECT_EQ(v.x(), 3);
  EXPECT_EQ(v.y(), 4);
  EXPECT_EQ(v.z(), -1);
  EXPECT_EQ(v.a(), 5);
  EXPECT_DOUBLE_EQ(CalcAbstand(TVector(1, 2, 100), TVector(4, 6, -100)), 5);
}

TEST(PlanarFunctionsTest, CalcPhiInDegrees) {
  struct Case {
    TVector v;
    double phi;
  };
  // The zero vector counts as 270. The vector (1e-6, -5) truly points about 1.1e-5 degrees past
  // 270, far outside the tolerance, so a tiny x must be treated as vertical.
  const Case cases[] = {
      {TVector(0, 0, 0), 270}, {TVector(-1, 0, 0), 180},    {TVector(1, -1, 0), 315},
      {TVector(1, 0, 0), 0},   {TVector(1, 1, 0), 45},      {TVector(-1, -1, 0), 225},
      {TVector(0, 2, 0), 90},  {TVector(1e-6, -5, 0), 270}, {TVector(-1, 1, 0), 135},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(CalcPhi(c.v), c.phi, 1e-9) << c.v.x() << ", " << c.v.y();
  }
}

TVector Direction(double degrees) {
  const double rad = degrees * std::numbers::pi / 180;
  return TVector(std::cos(rad), std::sin(rad), 0);
}

TEST(PlanarFunctionsTest, PhiVToWCountsCounterClockwise) {
  // The result is the second angle minus the first, with a turn added when negative: 350 - 10 =
  // 340, and 10 - 350 = -340 becomes 20.
  EXPECT_NEAR(PhiVToW(Direction(10), Direction(350)), 340, 1e-4);
  EXPECT_NEAR(PhiVToW(Direction(350), Direction(10)), 20, 1e-4);
  // The tolerance sees the raw difference -359.9996, not the wrapped 0.0004.
  EXPECT_NEAR(PhiVToW(Direction(359.9996), Direction(0)), 0.0004, 1e-5);
  EXPECT_EQ(PhiVToW(Direction(30), Direction(30.0005)), 0);
}

}  // namespace
}  // namespace nelvo::view
