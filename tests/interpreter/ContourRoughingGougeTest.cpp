#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "ContourProbe.h"
#include "interpreter/ClosedContourProcessing.h"
#include "interpreter/OpenContourProcessing.h"

// No pass of the roughing cuts into the contour: roughing keeps r plus the
// allowance from it, finishing keeps r.
namespace nelvo::interp {
namespace {

using probe::TContourSketch;

constexpr double kTolerance = 1e-6;  // mm
constexpr double kDeltaT = 2;

struct Contour {
  const char* name;
  TContourSketch sketch;
};

std::vector<Contour> Contours() {
  const TContourSketch square =
      TContourSketch(0, 0).Line(10, 0).Line(10, 10).Line(0, 10).Line(0, 0);
  const TContourSketch slot =
      TContourSketch(0, 0).Line(20, 0).Ccw(20, 10, 20, 5).Line(0, 10).Ccw(0, 0, 0, 5);
  const TContourSketch ell = TContourSketch(0, 0).Line(20, 0).Ccw(30, 10, 20, 10).Line(30, 25);
  return {{"square, counter-clockwise", square}, {"square, clockwise", square.Reversed()},
          {"slot, counter-clockwise", slot},     {"slot, clockwise", slot.Reversed()},
          {"open L with a rounded corner", ell}, {"open L, run back", ell.Reversed()}};
}

// The number of moves of an offset path for radius r.
size_t PathLength(const TContourSketch& sketch, uint8_t mode, double r) {
  TCncObjectList path;
  TCVector P1, P1Strich, Pe, PeStrich;
  if (sketch.Closed()) {
    TClosedContourProcessing proc(path, nullptr);
    proc.CalcClosedPath(sketch.List(), path, r, mode, P1, P1Strich, Pe, PeStrich);
  } else {
    TOpenContourProcessing proc(path, nullptr);
    proc.CalcOpenPath(sketch.List(), path, r, mode, P1, P1Strich, Pe, PeStrich);
  }
  return path.size();
}

// Empty when every point of the moves [from, to) keeps at least `least`
// from the contour, else where one does not.
std::string CheckClearance(const TContourSketch& sketch, const TCncObjectList& moves, size_t from,
                           size_t to, double least) {
  for (size_t i = from; i < to; ++i) {
    for (const probe::TPlaneSample p : probe::SamplePoints(*moves[i], 1, 0.01)) {
      const double d = probe::DistanceToContour(sketch.List(), p);
      if (d < least - kTolerance) {
        std::ostringstream text;
        text << "move " << i << " passes " << p.x << "," << p.y << " at " << d << ", less than "
             << least;
        return text.str();
      }
    }
  }
  return "";
}

TEST(ContourRoughingGougeTest, NoPassComesCloserThanItsRadius) {
  const TCVector current(-20, -20, 10);
  for (const Contour& contour : Contours()) {
    for (const TToolSide side : {tsLeft, tsRight}) {
      for (const double r : {0.5, 2.0}) {
        for (const double DeltaS : {0.25, 1.0}) {
          for (const double T : {4.0, 5.0}) {
            SCOPED_TRACE(testing::Message() << contour.name << ", side " << int(side) << ", r " << r
                                            << ", DeltaS " << DeltaS << ", T " << T);
            const uint8_t mode = side == tsLeft ? 41 : 42;
            const size_t rough = PathLength(contour.sketch, mode, r + DeltaS);
            const size_t finish = PathLength(contour.sketch, mode, r);
            TCncObjectList moves;
            core::TMessageLogger log;
            if (contour.sketch.Closed()) {
              TClosedContourProcessing proc(moves, &log);
              proc.SetParams(contour.sketch.List(), current, nullptr, nullptr, 2, DeltaS, r, side,
                             T, kDeltaT);
              proc.Process();
            } else {
              TOpenContourProcessing proc(moves, &log);
              proc.SetParams(contour.sketch.List(), current, nullptr, nullptr, 2, DeltaS, r, side,
                             T, kDeltaT);
              proc.Process();
            }
            EXPECT_EQ(log.ErrorCount() + log.WarningCount(), 0) << probe::LogText(log);
            // Approach and the rapid down to the path start, then per pass
            // a plunge and the path; the link to the finishing path, the
            // finishing pass and the lift.
            const size_t passes = T == 4 ? 2 : 3;
            const size_t finishing = 2 + passes * (rough + 1);
            ASSERT_EQ(moves.size(), finishing + finish + 2);
            for (size_t pass = 0; pass < passes; ++pass) {
              const size_t plunge = 2 + pass * (rough + 1);
              EXPECT_EQ(moves[plunge]->mP1->x(), moves[plunge]->mP2->x());
              EXPECT_EQ(moves[plunge]->mP1->y(), moves[plunge]->mP2->y());
              EXPECT_LT(moves[plunge]->mP2->z(), moves[plunge]->mP1->z());
              EXPECT_EQ(
                  CheckClearance(contour.sketch, moves, plunge, plunge + rough + 1, r + DeltaS),
                  "");
            }
            EXPECT_EQ(CheckClearance(contour.sketch, moves, finishing, finishing + finish + 1, r),
                      "");
            // Everything at depth runs at the full depth or above it.
            for (const auto& move : moves) {
              EXPECT_GE(std::min(move->mP1->z(), move->mP2->z()), -T - kTolerance);
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace nelvo::interp
