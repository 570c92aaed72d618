/*
 * Compares PieceDistance with a brute-force distance on random pairs of lines and arcs, then with
 * distances known from plain geometry. Sketches of one step supply both sides: PieceOf turns the
 * step into a planar piece for the exact calculation, while Sampled walks along its drawn element
 * and measures to the other sketch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "CamSketch.h"
#include "modeller/cam/ContourClearance.h"

// The exact distance of two lines or arcs against the least distance of
// densely sampled points of one from the other.
namespace nelvo::modeller {
namespace {

using test::TSketch;

// Only the first element is converted, so the sketch must hold at least one step; further steps
// would be ignored.
TPlanarPiece PieceOf(TSketch& sketch) {
  const TElementPointers list = sketch.List();
  TPlanarPiece piece;
  EXPECT_TRUE(PlanarPieceOf(*list.front(), piece));
  return piece;
}

double Sampled(TSketch& from, const TSketch& to, double spacing) {
  const TElementPointers list = from.List();
  double least = 1e300;
  for (const auto& [x, y] : test::DenseSamples(*list.front(), spacing))
    least = std::min(least, to.Distance(x, y));
  return least;
}

// A line or an arc of up to 300 degrees, either way round, in a 20 x 20 box.
TSketch RandomPiece(std::mt19937& random) {
  std::uniform_real_distribution<double> at(-10, 10), unit(0, 1);
  const double x = at(random), y = at(random);
  TSketch sketch(x, y);
  const double kind = unit(random);
  // About 40 percent of the pieces are lines, and 30 percent arcs of either direction.
  if (kind < 0.4)
    return sketch.Line(at(random), at(random));
  const double cx = at(random), cy = at(random);
  const double R = std::hypot(x - cx, y - cy);
  // The sweep is 0.05 to 0.85 of a turn, 18 to 306 degrees, so start and end never coincide and
  // the arc can't be taken for a full circle.
  const double sweep = (0.05 + 0.8 * unit(random)) * 2 * std::numbers::pi;
  const double a1 = std::atan2(y - cy, x - cx);
  if (kind < 0.7)
    return sketch.Ccw(cx + R * std::cos(a1 + sweep), cy + R * std::sin(a1 + sweep), cx, cy);
  return sketch.Cw(cx + R * std::cos(a1 - sweep), cy + R * std::sin(a1 - sweep), cx, cy);
}

TEST(ContourClearanceTest, PieceDistanceIsTheLeastOverAllPoints) {
  // The fixed seed gives the same pairs on each run, so the k in a failure's trace identifies a
  // pair that can be repeated.
  std::mt19937 random(4);
  constexpr double spacing = 0.005;
  for (int k = 0; k < 300; ++k) {
    TSketch a = RandomPiece(random), b = RandomPiece(random);
    SCOPED_TRACE(k);
    const double exact = PieceDistance(PieceOf(a), PieceOf(b));
    EXPECT_DOUBLE_EQ(exact, PieceDistance(PieceOf(b), PieceOf(a)));
    // No sampled point is nearer than the exact distance (up to the single
    // precision of the stored ends); the nearest is found between samples.
    const double sampled = std::min(Sampled(a, b, spacing), Sampled(b, a, spacing));
    EXPECT_GE(sampled, exact - 1e-5);
    // Moving along a piece by some length changes the distance by no more than that length, so a
    // sample close to the nearest point exceeds the exact value by less than the spacing.
    EXPECT_LE(sampled, exact + spacing);
  }
}

TEST(ContourClearanceTest, CrossingsTouchesAndOneCentre) {
  struct Case {
    const char* name;
    TSketch a, b;
    double distance;
  };
  // The less obvious values: the arc's gap faces the line's end (-6, 0), so the arc's ends (0, 5)
  // and (0, -5) are nearest, at hypot(6, 5). Arcs of one centre that share a direction differ by
  // their radii; on opposite sides their ends count, here (10, 0) and (0, -4). The full circles
  // have radii 5 and 9 with centres 15 apart, which leaves 1.
  Case cases[] = {
      {"crossing lines", TSketch(0, 0).Line(10, 10), TSketch(0, 10).Line(10, 0), 0},
      {"parallel lines 3 apart", TSketch(0, 0).Line(10, 0), TSketch(-5, 3).Line(5, 3), 3},
      {"line through an arc", TSketch(-20, 0).Line(20, 0), TSketch(0, -5).Ccw(0, 5, 0, 0), 0},
      {"line passing an arc's gap", TSketch(-20, 0).Line(-6, 0), TSketch(0, -5).Ccw(0, 5, 0, 0),
       std::hypot(6, 5)},
      {"line 2 beyond an arc's top", TSketch(-3, 7).Line(3, 7), TSketch(5, 0).Ccw(-5, 0, 0, 0), 2},
      {"arcs of one centre facing each other", TSketch(10, 0).Ccw(0, 10, 0, 0),
       TSketch(4, 4).Cw(4, -4, 0, 0), 10 - std::hypot(4, 4)},
      {"arcs of one centre on opposite sides", TSketch(10, 0).Ccw(0, 10, 0, 0),
       TSketch(-4, 0).Ccw(0, -4, 0, 0), std::hypot(10, 4)},
      {"full circles 1 apart", TSketch(5, 0).Ccw(5, 0, 0, 0), TSketch(24, 0).Cw(24, 0, 15, 0), 1},
      {"arcs crossing", TSketch(5, 0).Ccw(-5, 0, 0, 0), TSketch(11, 3).Ccw(1, 3, 6, 3), 0},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(PieceDistance(PieceOf(c.a), PieceOf(c.b)), c.distance, 1e-5);
    EXPECT_NEAR(PieceDistance(PieceOf(c.b), PieceOf(c.a)), c.distance, 1e-5);
  }
}

}  // namespace
}  // namespace nelvo::modeller
