#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "modeller/cam/CamCode.h"

namespace nelvo::modeller {
namespace {

using view::TVector;

void ExpectXY(const TVector& v, double x, double y) {
  EXPECT_NEAR(v.x(), x, 1e-5);
  EXPECT_NEAR(v.y(), y, 1e-5);
}

struct LineLineCase {
  const char* name;
  TVector P3;
  int mode;
  int count;
  bool arc;
  double s1x, s1y, s2x, s2y;
};

TEST(CamCodeTest, CalcLineLineGivesCornerOrConnectingArc) {
  const LineLineCase cases[] = {
      {"left turn, G41: offsets meet", TVector(10, 10, 0), 41, 1, false, 8, 2, 0, 0},
      {"left turn, G42: arc round the corner", TVector(10, 10, 0), 42, 2, true, 10, -2, 12, 0},
      {"collinear, G41: end of the first offset", TVector(20, 0, 0), 41, 1, false, 10, 2, 0, 0},
      {"collinear, G42: an arc with equal ends", TVector(20, 0, 0), 42, 2, true, 10, -2, 10, -2},
      {"G40 keeps the junction", TVector(10, 10, 0), 40, 1, false, 10, 0, 0, 0},
  };
  for (const LineLineCase& c : cases) {
    SCOPED_TRACE(c.name);
    TVector S1, S2;
    int count = -1;
    bool arc = true;
    CalcLineLine(TVector(0, 0, 0), TVector(10, 0, 0), c.P3, 2, c.mode, S1, S2, count, arc);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(arc, c.arc);
    ExpectXY(S1, c.s1x, c.s1y);
    if (c.arc)
      ExpectXY(S2, c.s2x, c.s2y);
  }
}

TEST(CamCodeTest, CalcSPLineCircleCountsHitsTouchesAndMisses) {
  const TVector M(0, 0, 0);
  TVector S1, S2;
  int count = -1;
  CalcSPLineCircle(M, 5, TVector(-10, 3, 0), TVector(10, 3, 0), S1, S2, count);
  EXPECT_EQ(count, 2);
  ExpectXY(S1, -4, 3);
  ExpectXY(S2, 4, 3);

  CalcSPLineCircle(M, 5, TVector(-10, 5, 0), TVector(10, 5, 0), S1, S2, count);
  EXPECT_EQ(count, 1);
  ExpectXY(S1, 0, 5);

  CalcSPLineCircle(M, 5, TVector(3, -10, 0), TVector(3, 10, 0), S1, S2, count);
  EXPECT_EQ(count, 2);
  ExpectXY(S1, 3, 4);
  ExpectXY(S2, 3, -4);

  // An oblique line that misses the circle has no point, as a parallel one.
  CalcSPLineCircle(M, 5, TVector(0, 10, 0), TVector(10, 20, 0), S1, S2, count);
  EXPECT_EQ(count, 0);
  CalcSPLineCircle(M, 5, TVector(-10, 10, 0), TVector(10, 10, 0), S1, S2, count);
  EXPECT_EQ(count, 0);

  // Oblique through the circle: y = x.
  CalcSPLineCircle(M, 5, TVector(-1, -1, 0), TVector(1, 1, 0), S1, S2, count);
  EXPECT_EQ(count, 2);
  const double h = 5 / std::sqrt(2.0);
  ExpectXY(S1, h, h);
  ExpectXY(S2, -h, -h);
}

TEST(CamCodeTest, CalcSPCircleCircle) {
  TVector S1, S2;
  int count = -1;
  double c1 = 0, h = 0;
  CalcSPCircleCircle(TVector(0, 0, 0), TVector(8, 0, 0), 5, 5, S1, S2, count, c1, h);
  EXPECT_EQ(count, 2);
  ExpectXY(S1, 4, 3);
  ExpectXY(S2, 4, -3);
  EXPECT_DOUBLE_EQ(c1, 4);
  EXPECT_DOUBLE_EQ(h, 3);

  CalcSPCircleCircle(TVector(1, 1, 0), TVector(1, 1, 0), 5, 3, S1, S2, count, c1, h);
  EXPECT_EQ(count, 3);
  CalcSPCircleCircle(TVector(0, 0, 0), TVector(20, 0, 0), 5, 5, S1, S2, count, c1, h);
  EXPECT_EQ(count, 0);
  CalcSPCircleCircle(TVector(0, 0, 0), TVector(10, 0, 0), 5, 5, S1, S2, count, c1, h);
  EXPECT_EQ(count, 1);
  ExpectXY(S1, 5, 0);
  // Touching inside: on the far side of the smaller circle, either way round.
  CalcSPCircleCircle(TVector(0, 26, 0), TVector(0, 0, 0), 4.5, 30.5, S1, S2, count, c1, h);
  EXPECT_EQ(count, 1);
  ExpectXY(S1, 0, 30.5);
  CalcSPCircleCircle(TVector(0, 0, 0), TVector(0, 26, 0), 30.5, 4.5, S1, S2, count, c1, h);
  EXPECT_EQ(count, 1);
  ExpectXY(S1, 0, 30.5);
}

// Nearly straight inside corners of a wide tool are cut where the offsets
// cross, not taken for straight on (which would cut r (1 - cos phi) into the
// next side) nor, for a tool on the right, turned round the corner.
TEST(CamCodeTest, CalcLineLineCutsNearlyStraightInsideCornersOfWideTools) {
  const double r = 10;
  struct Case {
    const char* name;
    double length, turnDegrees;
    int mode;
  };
  const Case cases[] = {
      {"left turn of 0.9 degrees, G41", 10, 0.9, 41},
      {"right turn of 3 degrees between sides 0.3 long, G42", 0.3, -3, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double t = c.turnDegrees * std::numbers::pi / 180;
    const TVector P2(c.length, 0, 0);
    const TVector P3(c.length * (1 + std::cos(t)), c.length * std::sin(t), 0);
    TVector S1, S2;
    int count = -1;
    bool arc = true;
    CalcLineLine(TVector(0, 0, 0), P2, P3, r, c.mode, S1, S2, count, arc);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(arc);
    // r from both lines, short of the junction by r tan(phi / 2) (up to
    // the single precision of P3 over sin phi).
    EXPECT_NEAR(S1.x(), c.length - r * std::tan(std::fabs(t) / 2), 1e-4);
    EXPECT_NEAR(S1.y(), c.mode == 41 ? r : -r, 1e-4);
  }
  // With a narrow tool the same corners stay straight on.
  TVector S1, S2;
  int count = -1;
  bool arc = true;
  CalcLineLine(TVector(0, 0, 0), TVector(10, 0, 0),
               TVector(10 + 10 * std::cos(0.9 * std::numbers::pi / 180),
                       10 * std::sin(0.9 * std::numbers::pi / 180), 0),
               1, 41, S1, S2, count, arc);
  ExpectXY(S1, 10, 1);
}

// A line along +x into a counter-clockwise arc R 5 that leaves tangentially.
TEST(CamCodeTest, LineIntoTangentArcMeetsOnTheOffsets) {
  double R = 0, RStrich = 0;
  TVector P2Strich, S;
  int count = -1;
  bool arc = true;
  CalcLineCircleG03(TVector(0, 0, 0), TVector(10, 0, 0), TVector(10, 5, 0), 1, 41, R, RStrich,
                    P2Strich, S, count, arc);
  EXPECT_DOUBLE_EQ(R, 5);
  EXPECT_DOUBLE_EQ(RStrich, 4);
  EXPECT_FALSE(arc);
  EXPECT_GT(count, 0);
  ExpectXY(S, 10, 1);

  CalcLineCircleG03(TVector(0, 0, 0), TVector(10, 0, 0), TVector(10, 5, 0), 1, 42, R, RStrich,
                    P2Strich, S, count, arc);
  EXPECT_DOUBLE_EQ(RStrich, 6);
  EXPECT_FALSE(arc);
  ExpectXY(S, 10, -1);
}

TEST(CamCodeTest, ArcArcOffsetsMeetOrFail) {
  // Two counter-clockwise R 10 arcs of a lens, tool inside.
  double R1 = 0, R2 = 0, R1s = 0, R2s = 0;
  TVector S1, S2;
  int count = -1;
  bool arc = true;
  CalcCircleCircleG03G03(TVector(0, -6, 0), TVector(0, 6, 0), TVector(-8, 0, 0), 1, 41, R1, R2, R1s,
                         R2s, S1, S2, count, arc);
  EXPECT_FALSE(arc);
  EXPECT_EQ(count, 2);
  EXPECT_DOUBLE_EQ(R1s, 9);
  ExpectXY(S1, -std::sqrt(81.0 - 36.0), 0);
  CalcCircleCircleG03G03(TVector(0, -6, 0), TVector(0, 6, 0), TVector(-8, 0, 0), 5, 41, R1, R2, R1s,
                         R2s, S1, S2, count, arc);
  EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace nelvo::modeller
