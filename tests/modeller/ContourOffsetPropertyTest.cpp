#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "CamSketch.h"
#include "modeller/cam/ContourOffsetPath.h"
#include "platform/Exceptions.h"
#include "view/View3DList.h"

// The invariant of the offset path over whole contours: the tool centre
// keeps r from the contour, the path is unbroken and a closed one closes,
// or the calculation refuses with an exception.
namespace nelvo::modeller {
namespace {

using test::TSketch;

struct Contour {
  const char* name;
  TSketch sketch;
  bool closed;
};

std::vector<Contour> Contours() {
  auto sketch = [](double x, double y) { return TSketch(x, y); };
  return {
      {"rectangle 40 x 20", sketch(0, 0).Line(40, 0).Line(40, 20).Line(0, 20).Line(0, 0), true},
      {"full circle R 10", sketch(10, 0).Ccw(10, 0, 0, 0), true},
      {"circle of two halves", sketch(10, 0).Ccw(-10, 0, 0, 0).Ccw(10, 0, 0, 0), true},
      {"L shape",
       sketch(0, 0).Line(30, 0).Line(30, 10).Line(10, 10).Line(10, 30).Line(0, 30).Line(0, 0),
       true},
      {"slot with R 5 ends",
       sketch(0, 0).Line(20, 0).Ccw(20, 10, 20, 5).Line(0, 10).Ccw(0, 0, 0, 5), true},
      {"D of a line and a half circle R 10", sketch(0, 10).Line(0, -10).Ccw(0, 10, 0, 0), true},
      {"lens of two R 10 arcs", sketch(8, 0).Ccw(-8, 0, 0, -6).Ccw(8, 0, 0, 6), true},
      {"rectangle with a 0.01 piece in its side",
       sketch(0, 0).Line(20, 0).Line(20.01, 0).Line(40, 0).Line(40, 20).Line(0, 20).Line(0, 0),
       true},
      {"open S of two tangent arcs", sketch(0, 0).Cw(20, 0, 10, 0).Ccw(40, 0, 30, 0), false},
  };
}

TEST(ContourOffsetPropertyTest, ToolKeepsItsRadiusFromEveryContour) {
  constexpr double r = 1;
  for (const Contour& contour : Contours()) {
    const TSketch turned = contour.sketch.Rotated(17);
    const TSketch senses[] = {contour.sketch, contour.sketch.Reversed(), turned, turned.Reversed()};
    for (size_t i = 0; i < std::size(senses); ++i) {
      for (const int mode : {41, 42}) {
        TSketch sketch = senses[i];
        SCOPED_TRACE(testing::Message() << contour.name << ", sense " << i << ", G" << mode);
        const TElementPointers list = sketch.List();
        view::TView3DList path;
        view::TVector P1, P1Strich, Pe, PeStrich;
        try {
          if (contour.closed)
            CalcClosedPath({}, &list, path, r, mode, P1, P1Strich, Pe, PeStrich);
          else
            CalcOpenPath({}, &list, path, r, mode, P1, P1Strich, Pe, PeStrich);
        } catch (const platform::Exception& e) {
          EXPECT_EQ(path.GetCount(), 0) << e.what();
          continue;
        }
        ASSERT_GT(path.GetCount(), 0);
        EXPECT_EQ(test::CheckOffsetPath(sketch, path, r, contour.closed), "");
        if (contour.closed) {
          // Inside or outside as the sense and side say.
          const bool counterClockwise = sketch.SignedArea() > 0;
          const bool inside = counterClockwise == (mode == 41);
          double pathArea = 0;
          for (const auto& e : path.List()) {
            const auto points = test::Samples(*e);
            for (size_t k = 1; k < points.size(); ++k) {
              pathArea +=
                  points[k - 1].first * points[k].second - points[k].first * points[k - 1].second;
            }
          }
          pathArea = std::fabs(pathArea / 2);
          if (inside)
            EXPECT_LT(pathArea, std::fabs(sketch.SignedArea()));
          else
            EXPECT_GT(pathArea, std::fabs(sketch.SignedArea()));
        }
      }
    }
  }
}

}  // namespace
}  // namespace nelvo::modeller

namespace nelvo::modeller {
namespace {

using test::TSketch;

// A corner of every kind: a first element ending at the origin heading
// along +x, a second leaving it at the angle turn. Lines are 10 long, arcs
// sweep 40 degrees with radius R.
enum class Kind { Line, Cw, Ccw };

TSketch Corner(Kind first, Kind second, double turnDegrees, double R) {
  const double sweep = 40 * std::numbers::pi / 180;
  const double half = std::numbers::pi / 2;
  TSketch sketch = first == Kind::Line ? TSketch(-10, 0)
                   : first == Kind::Cw
                       ? TSketch(R * std::cos(half + sweep), -R + R * std::sin(half + sweep))
                       : TSketch(R * std::cos(-half - sweep), R + R * std::sin(-half - sweep));
  if (first == Kind::Line)
    sketch.Line(0, 0);
  else if (first == Kind::Cw)
    sketch.Cw(0, 0, 0, -R);
  else
    sketch.Ccw(0, 0, 0, R);
  const double t = turnDegrees * std::numbers::pi / 180;
  const double dx = std::cos(t), dy = std::sin(t);
  if (second == Kind::Line)
    return sketch.Line(10 * dx, 10 * dy);
  const double side = second == Kind::Cw ? -1 : 1;
  const double cx = -side * R * dy, cy = side * R * dx;
  const double end = std::atan2(-cy, -cx) + side * sweep;
  const double ex = cx + R * std::cos(end), ey = cy + R * std::sin(end);
  return second == Kind::Cw ? sketch.Cw(ex, ey, cx, cy) : sketch.Ccw(ex, ey, cx, cy);
}

// Where the tool fits every corner (R 12 and 30) the path must keep r; with
// R 4 some corners are too tight, and those must be refused rather than cut.
TEST(ContourOffsetPropertyTest, EveryKindOfCornerKeepsTheRadiusOrIsRefused) {
  const Kind kinds[] = {Kind::Line, Kind::Cw, Kind::Ccw};
  const char* names[] = {"line", "G02", "G03"};
  int refused = 0;
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 3; ++b) {
      for (const double R : {4.0, 12.0, 30.0}) {
        for (int turn = -120; turn <= 120; turn += 15) {
          for (const int mode : {41, 42}) {
            SCOPED_TRACE(testing::Message() << names[a] << " into " << names[b] << ", R " << R
                                            << ", turn " << turn << ", G" << mode);
            TSketch sketch = Corner(kinds[a], kinds[b], turn, R);
            const TElementPointers list = sketch.List();
            view::TView3DList path;
            view::TVector P1, P1Strich, Pe, PeStrich;
            try {
              CalcOpenPath({}, &list, path, 1, mode, P1, P1Strich, Pe, PeStrich);
            } catch (const platform::Exception& e) {
              if (R > 4)
                ADD_FAILURE() << e.what();
              EXPECT_EQ(path.GetCount(), 0);
              ++refused;
              continue;
            }
            EXPECT_EQ(test::CheckOffsetPath(sketch, path, 1, false), "");
          }
        }
      }
    }
  }
  EXPECT_GT(refused, 0) << "no corner was too tight; the sweep tests less than it says";
}

}  // namespace
}  // namespace nelvo::modeller

namespace nelvo::modeller {
namespace {

using test::TSketch;

// Tool diameters 1 to 20.
constexpr double kRadii[] = {0.5, 1, 2.5, 4.5, 7, 10};

// "" when a run keeps its promise: an accepted path (sampled `spacing` apart)
// lies nowhere nearer the contour than r - 0.001 and has no gap; a refused
// one names the element and code and hands nothing over.
std::string Outcome(TSketch& sketch, bool closed, int mode, double r, bool& accepted,
                    double spacing = 0.01) {
  const TElementPointers list = sketch.List();
  view::TView3DList path;
  view::TVector P1, P1Strich, Pe, PeStrich;
  try {
    if (closed)
      CalcClosedPath({}, &list, path, r, mode, P1, P1Strich, Pe, PeStrich);
    else
      CalcOpenPath({}, &list, path, r, mode, P1, P1Strich, Pe, PeStrich);
  } catch (const platform::Exception& e) {
    accepted = false;
    static const std::regex failure(R"(Contour offset failed at element \d+ \(error \d+\))");
    if (!std::regex_match(e.what(), failure))
      return std::string("refused with \"") + e.what() + "\"";
    if (path.GetCount() != 0)
      return "refused but handed over " + std::to_string(path.GetCount()) + " elements";
    return "";
  }
  accepted = true;
  if (path.GetCount() == 0)
    return "accepted an empty path";
  return test::CheckOffsetPath(sketch, path, r, closed, test::TBand::NoNearer, spacing);
}

// Shapes a wide tool fits only partly, each counter-clockwise, with the
// largest radius that fits inside and the smallest that cannot; outside,
// every radius fits.
struct Feature {
  const char* name;
  TSketch sketch;
  double fitsInside;
  double refusedInside;
};

std::vector<Feature> Features() {
  auto sketch = [](double x, double y) { return TSketch(x, y); };
  return {
      {"rectangle 40 x 20", sketch(0, 0).Line(40, 0).Line(40, 20).Line(0, 20).Line(0, 0), 9.99,
       10.01},
      {"circle of two half arcs R 10", sketch(10, 0).Ccw(-10, 0, 0, 0).Ccw(10, 0, 0, 0), 9.99,
       10.01},
      {"L of arms 8 wide",
       sketch(0, 40).Line(20, 40).Line(20, 48).Line(8, 48).Line(8, 60).Line(0, 60).Line(0, 40),
       3.99, 4.01},
      {"slot 8 wide: two half arcs joined by lines",
       sketch(0, 0).Line(20, 0).Ccw(20, 8, 20, 4).Line(0, 8).Ccw(0, 0, 0, 4), 3.99, 4.01},
      {"curved slot 8 wide of two arcs R 30 and R 22 with round ends",
       sketch(30, 0).Ccw(0, 30, 0, 0).Ccw(0, 22, 0, 26).Cw(22, 0, 0, 0).Ccw(30, 0, 26, 0), 3.99,
       4.01},
      {"lens of two R 10 arcs", sketch(8, 0).Ccw(-8, 0, 0, -6).Ccw(8, 0, 0, 6), 3.99, 4.01},
  };
}

TEST(ContourOffsetPropertyTest, WideToolsFitOrAreRefused) {
  for (const Feature& feature : Features()) {
    for (const bool reversed : {false, true}) {
      TSketch sketch = reversed ? feature.sketch.Reversed() : feature.sketch;
      for (const int mode : {41, 42}) {
        // Counter-clockwise with the tool on the left is inside.
        const bool inside = reversed == (mode == 42);
        for (const double r :
             {0.5, 1.0, 2.5, feature.fitsInside, feature.refusedInside, 7.0, 10.0}) {
          SCOPED_TRACE(testing::Message() << feature.name << (reversed ? ", reversed" : "") << ", G"
                                          << mode << ", r " << r);
          bool accepted = false;
          EXPECT_EQ(Outcome(sketch, true, mode, r, accepted), "");
          if (!inside || r <= feature.fitsInside) {
            EXPECT_TRUE(accepted) << "a tool that fits is refused";
          } else if (r >= feature.refusedInside) {
            EXPECT_FALSE(accepted) << "a tool wider than the feature is accepted";
          }
        }
      }
    }
  }
}

// An outline divided into many short sides, as drawings bring circles: each
// corner nearly straight, but taken for straight on it cuts r (1 - cos phi)
// into the next side, and a wide tool must not be refused for that.
TEST(ContourOffsetPropertyTest, FinelyDividedCirclesKeepTheRadiusOfWideTools) {
  for (const int n : {360, 720}) {
    TSketch polygon(50, 0);
    for (int k = 1; k <= n; ++k)
      polygon.Line(50 * std::cos(2 * std::numbers::pi * k / n),
                   50 * std::sin(2 * std::numbers::pi * k / n));
    for (const bool reversed : {false, true}) {
      TSketch sketch = reversed ? polygon.Reversed() : polygon;
      for (const int mode : {41, 42}) {
        for (const double r : {1.0, 7.0, 10.0}) {
          SCOPED_TRACE(testing::Message() << n << " sides" << (reversed ? ", clockwise" : "")
                                          << ", G" << mode << ", r " << r);
          bool accepted = false;
          EXPECT_EQ(Outcome(sketch, true, mode, r, accepted, 0.1), "");
          EXPECT_TRUE(accepted);
        }
      }
    }
  }
}

// A star of n corners at random radii, counter-clockwise, some of its sides
// arcs bulging in or out by up to 0.4 of half their chord.
TSketch RandomStar(std::mt19937& random, bool withArcs) {
  std::uniform_int_distribution<int> corners(5, 12);
  std::uniform_real_distribution<double> unit(0, 1);
  const int n = corners(random);
  std::vector<std::pair<double, double>> points;
  for (int k = 0; k < n; ++k) {
    const double angle = (k + 0.6 * (unit(random) - 0.5)) * 2 * std::numbers::pi / n;
    const double radius = 6 + 34 * unit(random);
    points.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
  }
  TSketch sketch(points[0].first, points[0].second);
  for (int k = 1; k <= n; ++k) {
    const auto [ax, ay] = points[k - 1];
    const auto [bx, by] = points[k % n];
    if (!withArcs || unit(random) < 0.6) {
      sketch.Line(bx, by);
      continue;
    }
    const double chord = std::hypot(bx - ax, by - ay), half = chord / 2;
    const double sagitta = half * (0.1 + 0.3 * unit(random));
    const double R = (half * half + sagitta * sagitta) / (2 * sagitta);
    const double nx = -(by - ay) / chord, ny = (bx - ax) / chord;  // left of the side
    const double mx = (ax + bx) / 2, my = (ay + by) / 2;
    if (unit(random) < 0.5)  // out: the centre on the left
      sketch.Ccw(bx, by, mx + (R - sagitta) * nx, my + (R - sagitta) * ny);
    else
      sketch.Cw(bx, by, mx - (R - sagitta) * nx, my - (R - sagitta) * ny);
  }
  return sketch;
}

TEST(ContourOffsetPropertyTest, RandomConcaveContoursKeepTheRadiusOrAreRefused) {
  std::mt19937 random(48);
  int accepted = 0, refused = 0;
  for (int k = 0; k < 30; ++k) {
    const bool withArcs = k % 2 == 1;
    const TSketch star = RandomStar(random, withArcs);
    for (const bool reversed : {false, true}) {
      TSketch sketch = reversed ? star.Reversed() : star;
      // Open: the star without its last side.
      TSketch open = sketch;
      open.DropLast();
      for (const int mode : {41, 42}) {
        for (const double r : kRadii) {
          for (const bool closed : {true, false}) {
            SCOPED_TRACE(testing::Message() << "star " << k << (withArcs ? " with arcs" : "")
                                            << (reversed ? ", reversed" : "") << ", G" << mode
                                            << ", r " << r << (closed ? ", closed" : ", open"));
            bool ok = false;
            EXPECT_EQ(Outcome(closed ? sketch : open, closed, mode, r, ok, 0.02), "");
            (ok ? accepted : refused)++;
          }
        }
      }
    }
  }
  // Both outcomes must be common, or the stars test less than they say.
  EXPECT_GT(accepted, 200);
  EXPECT_GT(refused, 200);
}

}  // namespace
}  // namespace nelvo::modeller
