#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ContourProbe.h"

// The invariant of radius compensation over whole contours and over single
// corners of every kind: the tool centre keeps r from the contour at every
// point, the path is unbroken, and the tool is on its side.
namespace nelvo::interp {
namespace {

using probe::TContourSketch;
using probe::TOffsetRun;

constexpr double kR = 1;

struct Contour {
  const char* name;
  TContourSketch sketch;
  bool closed;  // runs round and back to its start
};

std::vector<Contour> Contours() {
  return {
      {"rectangle 40 x 20", TContourSketch(0, 0).Line(40, 0).Line(40, 20).Line(0, 20).Line(0, 0),
       true},
      {"full circle R 10", TContourSketch(10, 0).Ccw(10, 0, 0, 0), true},
      {"circle of two halves", TContourSketch(10, 0).Ccw(-10, 0, 0, 0).Ccw(10, 0, 0, 0), true},
      {"L shape",
       TContourSketch(0, 0).Line(30, 0).Line(30, 10).Line(10, 10).Line(10, 30).Line(0, 30).Line(0,
                                                                                                0),
       true},
      {"slot with R 5 ends",
       TContourSketch(0, 0).Line(20, 0).Ccw(20, 10, 20, 5).Line(0, 10).Ccw(0, 0, 0, 5), true},
      {"D of a line and a half circle R 10", TContourSketch(0, 10).Line(0, -10).Ccw(0, 10, 0, 0),
       true},
      {"lens of two R 10 arcs", TContourSketch(8, 0).Ccw(-8, 0, 0, -6).Ccw(8, 0, 0, 6), true},
      {"rectangle with a 0.01 piece in its side",
       TContourSketch(0, 0).Line(20, 0).Line(20.01, 0).Line(40, 0).Line(40, 20).Line(0, 20).Line(0,
                                                                                                 0),
       true},
      {"open S of two tangent arcs", TContourSketch(0, 0).Cw(20, 0, 10, 0).Ccw(40, 0, 30, 0),
       false},
  };
}

TEST(ContourOffsetPropertyTest, ToolKeepsItsRadiusFromEveryContour) {
  for (const Contour& contour : Contours()) {
    // Turned off the axes as well, where every intersection is a general one.
    const TContourSketch turned = contour.sketch.Rotated(17);
    const TContourSketch senses[] = {contour.sketch, contour.sketch.Reversed(), turned,
                                     turned.Reversed()};
    for (size_t i = 0; i < std::size(senses); ++i) {
      const TContourSketch& sketch = senses[i];
      const bool counterClockwise = probe::SignedEnclosedArea(sketch.List()) > 0;
      for (const uint8_t mode : {41, 42}) {
        SCOPED_TRACE(testing::Message()
                     << contour.name << (counterClockwise ? ", counter-clockwise" : ", clockwise")
                     << (i >= 2 ? ", turned" : "") << ", G" << int(mode));
        TOffsetRun run;
        probe::RunOffset(sketch, mode, kR, run);
        EXPECT_EQ(probe::LogText(run.log), "");
        EXPECT_EQ(probe::CheckOffsetPath(sketch, run.path, kR), "");
        if (contour.closed) {
          ASSERT_FALSE(run.path.empty());
          EXPECT_LT(probe::EndGap(run.path), 1e-9) << "the path does not close";
          const bool inside = counterClockwise == (mode == 41);
          const double programmed = std::fabs(probe::SignedEnclosedArea(sketch.List()));
          const double offset = probe::EnclosedArea(run.path);
          if (inside) {
            EXPECT_LT(offset, programmed);
          } else {
            EXPECT_GT(offset, programmed);
          }
        }
      }
    }
  }
}

// A corner of every kind: a first element ending at the origin heading
// along +x, and a second one leaving it at the angle `turn`. Lines are 10
// long; arcs sweep 40 degrees with the given radius.
enum class Kind { Line, Cw, Ccw };

TContourSketch Corner(Kind first, Kind second, double turnDegrees, double R) {
  const double sweep = 40 * std::numbers::pi / 180;
  TContourSketch sketch = [&] {
    switch (first) {
      case Kind::Line:
        return TContourSketch(-10, 0);
      case Kind::Cw:  // centre to the right, end at the top of the circle
        return TContourSketch(R * std::cos(std::numbers::pi / 2 + sweep),
                              -R + R * std::sin(std::numbers::pi / 2 + sweep));
      case Kind::Ccw:
        return TContourSketch(R * std::cos(-std::numbers::pi / 2 - sweep),
                              R + R * std::sin(-std::numbers::pi / 2 - sweep));
    }
    return TContourSketch(0, 0);
  }();
  if (first == Kind::Line) {
    sketch.Line(0, 0);
  } else if (first == Kind::Cw) {
    sketch.Cw(0, 0, 0, -R);
  } else {
    sketch.Ccw(0, 0, 0, R);
  }
  const double t = turnDegrees * std::numbers::pi / 180;
  const double dx = std::cos(t), dy = std::sin(t);
  if (second == Kind::Line) {
    sketch.Line(10 * dx, 10 * dy);
    return sketch;
  }
  // The centre lies on the right of the direction for a clockwise arc.
  const double side = second == Kind::Cw ? -1 : 1;
  const double cx = -side * R * dy, cy = side * R * dx;
  const double start = std::atan2(-cy, -cx);
  const double end = start + side * sweep;
  const double ex = cx + R * std::cos(end), ey = cy + R * std::sin(end);
  if (second == Kind::Cw) {
    sketch.Cw(ex, ey, cx, cy);
  } else {
    sketch.Ccw(ex, ey, cx, cy);
  }
  return sketch;
}

// With R 12 and more the tool fits every corner and the path must keep r.
// With R 4 some inside corners are too tight for it: those must be reported,
// and a corner that is not reported must keep r all the same.
TEST(ContourOffsetPropertyTest, EveryKindOfCornerKeepsTheRadius) {
  const Kind kinds[] = {Kind::Line, Kind::Cw, Kind::Ccw};
  const char* names[] = {"line", "G02", "G03"};
  int reported = 0;
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 3; ++b) {
      for (const double R : {4.0, 12.0, 30.0}) {
        for (int turn = -120; turn <= 120; turn += 15) {
          for (const uint8_t mode : {41, 42}) {
            SCOPED_TRACE(testing::Message() << names[a] << " into " << names[b] << ", R " << R
                                            << ", turn " << turn << ", G" << int(mode));
            const TContourSketch sketch = Corner(kinds[a], kinds[b], turn, R);
            ASSERT_FALSE(sketch.Closed());
            TOffsetRun run;
            probe::RunOffset(sketch, mode, kR, run);
            if (R > 4) {
              EXPECT_EQ(probe::LogText(run.log), "");
            }
            if (run.log.Count() == 0) {
              EXPECT_EQ(probe::CheckOffsetPath(sketch, run.path, kR), "");
            }
            reported += run.log.Count() > 0;
          }
        }
      }
    }
  }
  EXPECT_GT(reported, 0) << "no corner was too tight; the sweep tests less than it says";
}

}  // namespace
}  // namespace nelvo::interp
