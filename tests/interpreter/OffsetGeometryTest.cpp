#include "interpreter/OffsetGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "interpreter/CornerPrimitives.h"

namespace nelvo::interp {
namespace {

constexpr double kEps = 1e-9;
constexpr double kZ = 7;  // z and a every output starts with
constexpr double kA = 9;

TCVector P(double x, double y) {
  return TCVector(x, y, 0);
}

TCVector Dir(double degrees) {
  const double rad = degrees * M_PI / 180;
  return P(std::cos(rad), std::sin(rad));
}

// An output vector as a caller hands it in: somewhere else, with its own z, a.
TCVector Out() {
  return TCVector(-55, -66, kZ, kA);
}

void ExpectXY(const TCVector& v, double x, double y, const char* what) {
  EXPECT_NEAR(v.x(), x, kEps) << what;
  EXPECT_NEAR(v.y(), y, kEps) << what;
}

void ExpectZAKept(const TCVector& v, const char* what) {
  EXPECT_EQ(v.z(), kZ) << what;
  EXPECT_EQ(v.a(), kA) << what;
}

TEST(OffsetGeometryTest, AnglesAndTurns) {
  struct Case {
    TCVector v, w;
    double turn;
  };
  const Case cases[] = {
      {P(1, 0), P(0, 1), 90},    {P(0, 1), P(1, 0), 270},        {Dir(10), Dir(10.0005), 0},
      {Dir(10), Dir(9.9995), 0}, {Dir(10), Dir(9.998), 359.998}, {P(1, 0), P(-1, 0), 180},
      {P(1, 1), P(1, 1), 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(PhiVToW(c.v, c.w), c.turn, kEps) << c.w.x() << "," << c.w.y();
  }
  EXPECT_EQ(CalcPhi(P(0, 0)), 270);
  EXPECT_EQ(CalcPhi(P(0, 5)), 90);
  EXPECT_NEAR(CalcPhi(P(-1, 0)), 180, kEps);
  EXPECT_NEAR(CalcPhi(P(1, -1)), 315, kEps);
  EXPECT_NEAR(CalcPhi(P(-1, -1)), 225, kEps);

  // Arc sweeps in the arc's own direction; ends on one ray: the full circle.
  EXPECT_NEAR(ArcSweep(P(0, 0), P(1, 0), P(0, 1), false), 90, kEps);
  EXPECT_NEAR(ArcSweep(P(0, 0), P(1, 0), P(0, 1), true), 270, kEps);
  EXPECT_NEAR(ArcSweep(P(5, 5), P(6, 5), P(4, 5), true), 180, kEps);
  EXPECT_EQ(ArcSweep(P(0, 0), P(1, 0), P(2, 0), true), 360);
}

TEST(OffsetGeometryTest, VectorsAndNormals) {
  TCVector n = Out();
  CalcN0pos(P(0, 0), P(0.01, 0), n);
  ExpectXY(n, 0, 1, "left normal of a 0.01 segment");
  ExpectZAKept(n, "normal");
  // A segment of a few micrometres still has its normal.
  CalcN0neg(P(1, 1), P(1, 1.000002), n);
  ExpectXY(n, 1, 0, "right normal of a 2 um segment");
  CalcN0pos(P(3, 4), P(3, 4), n);
  ExpectXY(n, 0, 0, "zero segment");

  TCVector v = Out();
  CalcV(TCVector(1, 2, 3), TCVector(4, 6, 8), v);
  EXPECT_EQ(v.x(), 3);
  EXPECT_EQ(v.y(), 4);
  EXPECT_EQ(v.z(), 5);
  EXPECT_EQ(v.a(), kA);

  TCVector u(3, 4, kZ, kA);
  NormalizeVector(u, u);
  ExpectXY(u, 0.6, 0.8, "normalized in place");
  ExpectZAKept(u, "normalized");
  NormalizeVector(P(0, 0), u);
  ExpectXY(u, 0, 0, "zero vector");
  EXPECT_NEAR(CalcAbstand(TCVector(0, 0, 100), TCVector(3, 4, -100)), 5, kEps);
}

TEST(OffsetGeometryTest, LineCircleIntersections) {
  struct Case {
    const char* what;
    TCVector p1, p2;
    int count;
    double x1, y1, x2, y2;
  };
  const TCVector m = P(0, 0);
  const Case cases[] = {
      {"horizontal, two points", P(-10, 3), P(10, 3), 2, -4, 3, 4, 3},
      {"horizontal, touching", P(-10, 5), P(10, 5), 1, 0, 5, 0, 5},
      {"vertical, two points", P(3, -10), P(3, 10), 2, 3, 4, 3, -4},
      {"vertical, touching", P(-5, -1), P(-5, 1), 1, -5, 0, -5, 0},
      {"general, two points", P(-5, 0), P(0, 5), 2, 0, 5, -5, 0},
      // Within a hair of the vertical the slope form would lose every digit.
      {"steep, two points", P(3, -10), P(3 + 1e-12, 10), 2, 3, 4, 3, -4},
      {"steep, touching", P(-5 - 1e-13, -10), P(-5, 10), 1, -5, 0, -5, 0},
      // A line that misses by more than the tolerance still yields its foot
      // point twice, with the code -1.
      {"general, missing", P(-10, 0), P(0, 10), -1, -5, 5, -5, 5},
  };
  for (const Case& c : cases) {
    TCVector s1 = Out();
    TCVector s2 = Out();
    int count = 99;
    CalcSPLineCircle(m, 5, c.p1, c.p2, s1, s2, count);
    EXPECT_EQ(count, c.count) << c.what;
    ExpectXY(s1, c.x1, c.y1, c.what);
    ExpectXY(s2, c.x2, c.y2, c.what);
    ExpectZAKept(s1, c.what);
    ExpectZAKept(s2, c.what);
  }
  TCVector s1 = Out();
  TCVector s2 = Out();
  int count = 99;
  CalcSPLineCircle(m, 5, P(6, -1), P(6, 1), s1, s2, count);
  EXPECT_EQ(count, 0);
  ExpectXY(s1, -55, -66, "a vertical miss writes nothing");
}

TEST(OffsetGeometryTest, CircleCircleIntersections) {
  TCVector s1 = Out();
  TCVector s2 = Out();
  int count = 0;
  double c1 = 0;
  double h = 0;
  CalcSPCircleCircle(P(0, 0), P(8, 0), 5, 5, s1, s2, count, c1, h);
  EXPECT_EQ(count, 2);
  ExpectXY(s1, 4, 3, "left of M1-M2");
  ExpectXY(s2, 4, -3, "right of M1-M2");
  ExpectZAKept(s1, "S1");
  ExpectZAKept(s2, "S2");
  EXPECT_NEAR(c1, 4, kEps);
  EXPECT_NEAR(h, 3, kEps);

  struct Case {
    const char* what;
    TCVector m2;
    double r1, r2;
    int count;
    double x, y;  // S1 for the count 1
  };
  const Case cases[] = {
      {"apart", P(20, 0), 5, 5, 0, 0, 0},
      {"one inside the other", P(1, 0), 10, 2, 0, 0, 0},
      {"concentric", P(0, 0), 5, 6, 3, 0, 0},
      {"touching from outside", P(8, 0), 5, 3, 1, 5, 0},
      {"touching from inside, larger first", P(-5, 0), 11, 6, 1, -11, 0},
      // The smaller circle first: the touching point lies behind M1.
      {"touching from inside, smaller first", P(0, -5), 6, 11, 1, 0, 6},
  };
  for (const Case& c : cases) {
    TCVector t1 = Out();
    TCVector t2 = Out();
    CalcSPCircleCircle(P(0, 0), c.m2, c.r1, c.r2, t1, t2, count, c1, h);
    EXPECT_EQ(count, c.count) << c.what;
    if (c.count == 1) {
      ExpectXY(t1, c.x, c.y, c.what);
    } else {
      ExpectXY(t1, -55, -66, c.what);
    }
    ExpectXY(t2, -55, -66, c.what);
  }
}

TEST(OffsetGeometryTest, LineLineCorners) {
  struct Case {
    const char* what;
    TCVector p1, p2, p3;
    double r;
    int code;
    bool arc;
    double x1, y1, x2, y2;  // S1, and S2 when arc
  };
  const double kRight = 0.001 / 10;  // slope of a right turn of 0.0057 degrees
  const Case cases[] = {
      {"left turn, tool inside", P(0, 0), P(10, 0), P(10, 10), 2, 41, false, 8, 2, 0, 0},
      {"left turn, tool outside", P(0, 0), P(10, 0), P(10, 10), 2, 42, true, 10, -2, 12, 0},
      {"right turn, tool outside", P(0, 0), P(10, 0), P(10, -10), 2, 41, true, 10, 2, 12, 0},
      {"right turn, tool inside", P(0, 0), P(10, 0), P(10, -10), 2, 42, false, 8, -2, 0, 0},
      {"collinear, left", P(0, 0), P(10, 0), P(20, 0), 2, 41, false, 10, 2, 0, 0},
      {"collinear, right", P(0, 0), P(10, 0), P(20, 0), 2, 42, true, 10, -2, 10, -2},
      {"reversal, left", P(0, 0), P(10, 0), P(0, 0), 2, 41, true, 10, 2, 10, -2},
      // Two short segments meet like long ones: the corner is their
      // intersection, not the end of the first offset line.
      {"short segments", P(0, 0), P(0.02, 0), P(0.02, 0.02), 1, 41, false, -0.98, 1, 0, 0},
      // A hair of a right turn is an inside corner for a right tool; joined
      // by an arc it would loop round the corner point.
      {"slight right turn, tool inside", P(0, 0), P(10, 0), P(20, -10 * kRight), 20, 42, false,
       10 - 20 * std::tan(std::atan(kRight) / 2), -20, 0, 0},
  };
  for (const Case& c : cases) {
    TCVector s1 = Out();
    TCVector s2 = Out();
    int count = 0;
    bool arc = !c.arc;
    CalcLineLine(c.p1, c.p2, c.p3, c.r, c.code, s1, s2, count, arc);
    EXPECT_EQ(arc, c.arc) << c.what;
    EXPECT_EQ(count, c.arc ? 2 : 1) << c.what;
    EXPECT_NEAR(s1.x(), c.x1, 1e-7) << c.what;
    EXPECT_NEAR(s1.y(), c.y1, 1e-7) << c.what;
    ExpectZAKept(s1, c.what);
    if (c.arc) {
      ExpectXY(s2, c.x2, c.y2, c.what);
      ExpectZAKept(s2, c.what);
    } else {
      ExpectXY(s2, -55, -66, c.what);
    }
  }
  // Without offset the corner is the programmed point, all four axes.
  TCVector s1 = Out();
  TCVector s2 = Out();
  int count = 0;
  bool arc = true;
  CalcLineLine(P(0, 0), TCVector(10, 0, 1, 2), P(10, 10), 2, 40, s1, s2, count, arc);
  EXPECT_FALSE(arc);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(s1.x(), 10);
  EXPECT_EQ(s1.z(), 1);
  EXPECT_EQ(s1.a(), 2);
}

// A clockwise arc of radius 10 that turns 30 degrees to the right into (or
// out of) a 10 mm line along +x at the origin, tool right, r 1: an inside
// corner. The offset line y = -1 crosses the shrunk circle twice; the corner
// is the crossing next to the origin, however the line runs.
TEST(OffsetGeometryTest, LineAndArcInsideCornerIsTheNearCrossing) {
  const double shift = std::sqrt(81 - std::pow(10 * std::sqrt(3.0) / 2 - 1, 2));
  double R = 0;
  double RStrich = 0;
  int count = 0;
  bool arc = true;
  TCVector lineEnd = Out();
  TCVector s = Out();
  CalcLineCircleG02(P(-10, 0), P(0, 0), P(-5, -5 * std::sqrt(3.0)), 1, 42, R, RStrich, lineEnd, s,
                    count, arc);
  EXPECT_FALSE(arc);
  EXPECT_EQ(count, 2);
  EXPECT_NEAR(RStrich, 9, kEps);
  ExpectXY(s, -5 + shift, -1, "line into the arc");
  ExpectZAKept(s, "line into the arc");

  TCVector lineStart = Out();
  CalcCircleLineG02(P(0, 0), P(10, 0), P(5, -5 * std::sqrt(3.0)), 1, 42, R, RStrich, lineStart, s,
                    count, arc);
  EXPECT_FALSE(arc);
  EXPECT_EQ(count, 2);
  ExpectXY(s, 5 - shift, -1, "arc into the line");
  ExpectZAKept(s, "arc into the line");
}

TEST(OffsetGeometryTest, LineAndArcCorners) {
  double R = 0;
  double RStrich = 0;
  int count = 0;
  bool arc = false;
  TCVector lineEnd = Out();
  TCVector s = Out();
  // Tangent into a clockwise arc around (0, -5), tool left: outside of the
  // arc, the offset line touches the grown circle.
  CalcLineCircleG02(P(-10, 0), P(0, 0), P(0, -5), 1, 41, R, RStrich, lineEnd, s, count, arc);
  EXPECT_FALSE(arc);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(R, 5);
  EXPECT_EQ(RStrich, 6);
  ExpectXY(s, 0, 1, "tangent");
  // Turning right into a counter-clockwise arc, tool left: outside corner,
  // from the end of the offset line to the start of the shrunk arc.
  CalcLineCircleG03(P(-10, 0), P(0, 0), P(0, -5), 1, 41, R, RStrich, lineEnd, s, count, arc);
  EXPECT_TRUE(arc);
  EXPECT_EQ(RStrich, 4);
  ExpectXY(lineEnd, 0, 1, "offset line end");
  ExpectXY(s, 0, -1, "offset arc start");
  ExpectZAKept(lineEnd, "offset line end");
  // A counter-clockwise arc around (0, 5) ending at the origin, then the
  // line along -x: a right turn, tool left, so the arc's shrunk offset ends
  // at (0, 1) and a corner arc leads to the offset line start (0, -1).
  TCVector lineStart = Out();
  CalcCircleLineG03(P(0, 0), P(-10, 0), P(0, 5), 1, 41, R, RStrich, lineStart, s, count, arc);
  EXPECT_TRUE(arc);
  ExpectXY(s, 0, 1, "offset arc end");
  ExpectXY(lineStart, 0, -1, "offset line start");
}

TEST(OffsetGeometryTest, ArcArcCorners) {
  using Primitive = void (*)(const TCVector&, const TCVector&, const TCVector&, double, int,
                             double&, double&, double&, double&, TCVector&, TCVector&, int&, bool&);
  struct Case {
    const char* what;
    Primitive primitive;
    TCVector m1, m2, p2;
    int code;
    bool arc;
    bool fails;
    double x1, y1, x2, y2;  // S1, and S2 when arc
  };
  const double h = std::sqrt(45.0);
  // The tip (8, 0) of a lens of two R 10 arcs around (0, 6) and (0, -6).
  const TCVector lower = P(0, 6), upper = P(0, -6), tip = P(8, 0);
  const Case cases[] = {
      {"lens counter-clockwise, tool inside", CalcCircleCircleG03G03, lower, upper, tip, 41, false,
       false, h, 0, 0, 0},
      {"lens counter-clockwise, tool outside", CalcCircleCircleG03G03, lower, upper, tip, 42, true,
       false, 8.8, -0.6, 8.8, 0.6},
      {"lens clockwise, tool outside", CalcCircleCircleG02G02, upper, lower, tip, 41, true, false,
       8.8, 0.6, 8.8, -0.6},
      {"lens clockwise, tool inside", CalcCircleCircleG02G02, upper, lower, tip, 42, false, false,
       h, 0, 0, 0},
      // Two halves of one circle: the offsets are one circle as well.
      {"split circle", CalcCircleCircleG03G03, P(0, 0), P(0, 0), P(-10, 0), 41, false, false, -9, 0,
       0, 0},
      // Back along the same circle: the offsets are concentric, 2r apart.
      {"reversal", CalcCircleCircleG02G03, P(0, 0), P(0, 0), P(10, 0), 42, false, true, 0, 0, 0, 0},
      // An S of two tangent arcs: the offset circles touch where the arcs do.
      {"S, tangent", CalcCircleCircleG02G03, P(0, 0), P(20, 0), P(10, 0), 41, false, false, 11, 0,
       0, 0},
  };
  for (const Case& c : cases) {
    double R1 = 0, R2 = 0, R1Strich = 0, R2Strich = 0;
    TCVector s1 = Out();
    TCVector s2 = Out();
    int count = 0;
    bool arc = !c.arc;
    c.primitive(c.m1, c.m2, c.p2, 1, c.code, R1, R2, R1Strich, R2Strich, s1, s2, count, arc);
    EXPECT_EQ(arc, c.arc) << c.what;
    EXPECT_EQ(count <= 0, c.fails) << c.what;
    if (c.fails) {
      continue;
    }
    ExpectXY(s1, c.x1, c.y1, c.what);
    EXPECT_EQ(s1.z(), 0) << "S1 takes z of M1: " << c.what;
    EXPECT_EQ(s1.a(), kA) << c.what;
    if (c.arc) {
      ExpectXY(s2, c.x2, c.y2, c.what);
    }
  }
}

}  // namespace
}  // namespace nelvo::interp
