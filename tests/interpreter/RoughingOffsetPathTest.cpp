#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContourProbe.h"
#include "core/CncWords.h"
#include "interpreter/ClosedContourProcessing.h"
#include "interpreter/OpenContourProcessing.h"
#include "platform/Exceptions.h"

// The offset paths of roughing and finishing: moves in x/y only, and the
// start and end points of the programmed and of the offset path.
namespace nelvo::interp {
namespace {

using core::TCncKind;
using probe::G01;
using probe::G02;
using probe::G03;
using probe::TContourSketch;

// The four points, each preset far away so that an unwritten one shows.
struct Ends {
  TCVector P1{-99, -99, -99};
  TCVector P1Strich{-99, -99, -99};
  TCVector Pe{-99, -99, -99};
  TCVector PeStrich{-99, -99, -99};
};

struct PathRun {
  TCncObjectList path;
  core::TMessageLogger log;
  Ends ends;
};

void OpenPath(const TContourSketch& sketch, uint8_t mode, double r, PathRun& run) {
  TOpenContourProcessing builder(run.path, &run.log);
  builder.CalcOpenPath(sketch.List(), run.path, r, mode, run.ends.P1, run.ends.P1Strich,
                       run.ends.Pe, run.ends.PeStrich);
}

void ClosedPath(const TContourSketch& sketch, uint8_t mode, double r, PathRun& run) {
  TClosedContourProcessing builder(run.path, &run.log);
  builder.CalcClosedPath(sketch.List(), run.path, r, mode, run.ends.P1, run.ends.P1Strich,
                         run.ends.Pe, run.ends.PeStrich);
}

void ExpectXYZ(const TCVector& p, double x, double y, double z) {
  EXPECT_DOUBLE_EQ(p.x(), x);
  EXPECT_DOUBLE_EQ(p.y(), y);
  EXPECT_DOUBLE_EQ(p.z(), z);
}

TEST(RoughingOffsetPathTest, OpenLineIsOffsetAndItsEndsReported) {
  PathRun run;
  OpenPath(TContourSketch(0, 0).Line(10, 0), 41, 2, run);
  probe::ExpectPath(run.path, {G01(0, 2, 10, 2)});
  ExpectXYZ(run.ends.P1, 0, 0, 0);
  ExpectXYZ(run.ends.P1Strich, 0, 2, 0);
  ExpectXYZ(run.ends.Pe, 10, 0, 0);
  ExpectXYZ(run.ends.PeStrich, 10, 2, 0);
  EXPECT_EQ(run.log.Count(), 0);
}

TEST(RoughingOffsetPathTest, OpenPathKeepsOnlyTheMovesInXY) {
  // Plunge, a line, a feed word, a clockwise arc, lift: only the two
  // moves in x/y remain, at the height the contour runs at.
  const TContourSketch contour =
      TContourSketch(0, 0, 5).LineZ(-1).Line(10, 0).Feed(200).Cw(20, 0, 15, 0).LineZ(5);
  PathRun run;
  OpenPath(contour, 42, 1, run);
  // The arc turns left off the line, away from the tool: a corner arc, then
  // the arc's offset inside it.
  probe::ExpectPath(run.path,
                    {G01(0, -1, 10, -1), G03(10, -1, 11, 0, 10, 0), G02(11, 0, 19, 0, 15, 0)});
  for (const auto& El : run.path) {
    EXPECT_EQ(El->mP1->z(), -1);
    EXPECT_EQ(El->mP2->z(), -1);
  }
  EXPECT_EQ(run.path[2]->mPL, contour.List()[3]->mPL);
  ExpectXYZ(run.ends.P1, 0, 0, -1);
  ExpectXYZ(run.ends.P1Strich, 0, -1, -1);
  ExpectXYZ(run.ends.Pe, 20, 0, -1);
  ExpectXYZ(run.ends.PeStrich, 19, 0, -1);
}

TEST(RoughingOffsetPathTest, PathsWithoutOffsetTakeTheirPointsFromThePath) {
  struct Case {
    const char* what;
    TContourSketch sketch;
    bool closed;
    uint8_t mode;
    std::vector<probe::Move> path;
  };
  const TContourSketch square =
      TContourSketch(5, 5).Line(15, 5).Feed(100).Line(15, 15).Line(5, 15).Line(5, 5);
  const Case cases[] = {
      {"open, mode 40: every move rebuilt",
       TContourSketch(5, 5).Line(15, 5).Ccw(15, 15, 15, 10),
       false,
       40,
       {G01(5, 5, 15, 5), G03(15, 5, 15, 15, 15, 10)}},
      // Without these, the approach would run to the origin.
      {"closed, mode 40: the word dropped",
       square,
       true,
       40,
       {G01(5, 5, 15, 5), G01(15, 5, 15, 15), G01(15, 15, 5, 15), G01(5, 15, 5, 5)}},
      {"open, vertical moves only",
       TContourSketch(3, 4, 0).LineZ(-1).Feed(100).LineZ(-3),
       false,
       41,
       {G01(3, 4, 3, 4), G01(3, 4, 3, 4)}},
      {"closed, vertical moves only",
       TContourSketch(3, 4, 0).LineZ(-1).LineZ(-3),
       true,
       42,
       {G01(3, 4, 3, 4), G01(3, 4, 3, 4)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PathRun run;
    if (c.closed) {
      ClosedPath(c.sketch, c.mode, 1, run);
    } else {
      OpenPath(c.sketch, c.mode, 1, run);
    }
    probe::ExpectPath(run.path, c.path);
    const TCVector& start = *run.path.front()->mP1;
    const TCVector& end = *run.path.back()->mP2;
    ExpectXYZ(run.ends.P1, start.x(), start.y(), start.z());
    ExpectXYZ(run.ends.P1Strich, start.x(), start.y(), start.z());
    ExpectXYZ(run.ends.Pe, end.x(), end.y(), end.z());
    ExpectXYZ(run.ends.PeStrich, end.x(), end.y(), end.z());
  }
}

TEST(RoughingOffsetPathTest, OpenModeFortyRefusesAWord) {
  TContourSketch contour(0, 0);
  contour.Line(10, 0);
  TCncObjectList list;
  for (const auto& El : contour.List()) {
    list.push_back(El->clone());
  }
  list.push_back(std::make_unique<core::TCncG>(1, 1, "G", 90));
  TCncObjectList path;
  core::TMessageLogger log;
  TOpenContourProcessing builder(path, &log);
  TCVector P1, P1Strich, Pe, PeStrich;
  EXPECT_THAT(
      [&] { builder.CalcOpenPath(list, path, 1, 40, P1, P1Strich, Pe, PeStrich); },
      testing::ThrowsMessage<platform::Exception>(testing::StrEq("unknown Element to process")));
  EXPECT_TRUE(path.empty());
}

TEST(RoughingOffsetPathTest, ClosedSquareStartsAndEndsOnOneOffsetPoint) {
  const TContourSketch square =
      TContourSketch(0, 0).Line(10, 0).Line(10, 10).Line(0, 10).Line(0, 0);
  PathRun run;
  ClosedPath(square, 41, 1, run);
  probe::ExpectPath(run.path, {G01(1, 1, 9, 1), G01(9, 1, 9, 9), G01(9, 9, 1, 9), G01(1, 9, 1, 1)});
  ExpectXYZ(*run.path.front()->mP1, 1, 1, 0);
  ExpectXYZ(*run.path.back()->mP2, 1, 1, 0);
  ExpectXYZ(run.ends.P1Strich, 1, 1, 0);
  ExpectXYZ(run.ends.PeStrich, 1, 1, 0);
  ExpectXYZ(run.ends.P1, 0, 0, 0);
  ExpectXYZ(run.ends.Pe, 0, 0, 0);

  // Run the other way round, with a plunge first: corner arcs, the plunge
  // left out, and still one start and end point.
  PathRun outside;
  TContourSketch plunged(0, 0, 5);
  plunged.LineZ(0).Line(0, 10).Line(10, 10).Line(10, 0).Line(0, 0);
  ClosedPath(plunged, 41, 1, outside);
  ASSERT_EQ(outside.path.size(), 8u);
  EXPECT_EQ(probe::CheckOffsetPath(plunged, outside.path, 1), "");
  ExpectXYZ(*outside.path.front()->mP1, -1, 0, 0);
  ExpectXYZ(*outside.path.back()->mP2, -1, 0, 0);
  ExpectXYZ(outside.ends.PeStrich, -1, 0, 0);
}

TEST(RoughingOffsetPathTest, ClosedContourWithOneMovingElementAppendsNothing) {
  const TContourSketch contours[] = {
      TContourSketch(10, 0).Ccw(10, 0, 0, 0),
      TContourSketch(10, 0, 5).LineZ(0).Ccw(10, 0, 0, 0),
      TContourSketch(0, 0).LineZ(-1),
  };
  for (const TContourSketch& contour : contours) {
    PathRun run;
    EXPECT_NO_THROW(ClosedPath(contour, 41, 1, run));
    EXPECT_TRUE(run.path.empty());
    EXPECT_EQ(run.log.Count(), 0);
    ExpectXYZ(run.ends.P1Strich, -99, -99, -99);
  }
}

TEST(RoughingOffsetPathTest, FaultsAreReportedAsByTheOffsetBuilder) {
  // The lens's shrunk circles never meet: both tips fail.
  PathRun lens;
  ClosedPath(TContourSketch(8, 0).Ccw(-8, 0, 0, -6).Ccw(8, 0, 0, 6), 41, 5, lens);
  EXPECT_EQ(lens.log.ErrorCount(), 2);
  EXPECT_THAT(probe::LogText(lens.log), testing::HasSubstr("Error 00841"));

  // A rapid first cannot be offset: no exception here, the path is cut off
  // where it begins, and the end points are where the tool stands.
  PathRun rapid;
  OpenPath(TContourSketch(0, 0).Rapid(10, 0).Line(20, 0), 41, 1, rapid);
  EXPECT_TRUE(rapid.path.empty());
  EXPECT_THAT(probe::LogText(rapid.log), testing::HasSubstr("Error 00843"));
  ExpectXYZ(rapid.ends.P1Strich, 0, 0, 0);
  ExpectXYZ(rapid.ends.PeStrich, 0, 0, 0);
}

TEST(RoughingOffsetPathTest, DiagnosticsOnlyWhileDebugging) {
  TCncObjectList path;
  core::TMessageLogger log;
  TOpenContourProcessing builder(path, &log);
  builder.SetDebugEnabled(true);
  TCVector P1, P1Strich, Pe, PeStrich;
  const TContourSketch contour = TContourSketch(0, 0).LineZ(-1).Line(10, 0).Line(10, 10);
  builder.CalcOpenPath(contour.List(), path, 1, 41, P1, P1Strich, Pe, PeStrich);
  EXPECT_EQ(probe::LogText(log),
            "--------------------- start calc open path --------------------------\n"
            "Calc P1 and P1 Strich ID = 0\n"
            "G01 move in z ignored 0\n"
            "Calc element ID0 and element ID0\n"
            "Set Pe and calc PeStrich and add element 0\n"
            "------------------- end calc open path -------------------------------\n");
}

}  // namespace
}  // namespace nelvo::interp
