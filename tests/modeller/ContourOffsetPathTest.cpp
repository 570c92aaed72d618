/*
 * Tests the path of a tool that runs beside a contour at the distance r, for open and for closed
 * contours. A sketch supplies the elements, Open or Closed runs the calculation into a TRun, and
 * the checks compare the resulting elements, or sample the path and measure it against the sketch.
 * Modes 41 and 42 put the path left and right of the direction of travel, and 40 leaves it on the
 * contour. The searches for the next or previous element that moves in the plane are tested on
 * their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "CamSketch.h"
#include "modeller/cam/ContourOffsetPath.h"
#include "platform/Exceptions.h"
#include "view/ElementStream.h"
#include "view/GBMoves.h"
#include "view/Layer.h"
#include "view/View3DList.h"

namespace nelvo::modeller {
namespace {

using test::TSketch;
using view::TVector;

// Everything one calculation writes to. The path elements refer to the layer held here, so they
// must not be used beyond the run. P1 and Pe lie on the contour, P1Strich and PeStrich are the
// matching points on the offset path.
struct TRun {
  view::TView3DList path;
  TVector P1, P1Strich, Pe, PeStrich;
  TCamLog log;
  view::TLayer layer;
};

void Open(TSketch& sketch, int mode, double r, TRun& run) {
  // The list holds bare pointers to elements that the sketch owns, and the next List() call
  // replaces them, so it is made just before use.
  const TElementPointers list = sketch.List();
  TOffsetPathContext context{&run.layer, [&run](const std::string& s) { run.log.push_back(s); }};
  CalcOpenPath(context, &list, run.path, r, mode, run.P1, run.P1Strich, run.Pe, run.PeStrich);
}

void Closed(TSketch& sketch, int mode, double r, TRun& run) {
  const TElementPointers list = sketch.List();
  // No log function is given here, so run.log stays empty for closed contours.
  TOffsetPathContext context{&run.layer, {}};
  CalcClosedPath(context, &list, run.path, r, mode, run.P1, run.P1Strich, run.Pe, run.PeStrich);
}

void ExpectXY(const TVector& v, double x, double y) {
  EXPECT_NEAR(v.x(), x, 1e-4);
  EXPECT_NEAR(v.y(), y, 1e-4);
}

// Kind and ends of a path element.
void ExpectElement(const view::TGraphBase* e, int32_t id, double x1, double y1, double x2,
                   double y2) {
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->ObjectID(), id) << e->className();
  ExpectXY(e->P1(), x1, y1);
  ExpectXY(e->P2(), x2, y2);
}

TEST(ContourOffsetPathTest, OpenLinesAndCorners) {
  {
    SCOPED_TRACE("one line, G41, r 2");
    TRun run;
    TSketch s(0, 0);
    s.Line(10, 0);
    Open(s, 41, 2, run);
    ASSERT_EQ(run.path.GetCount(), 1);
    // Left of a line running towards +x is +y, so r 2 moves it from y = 0 to y = 2.
    ExpectElement(run.path.Get(0), view::ObjID_ExG01, 0, 2, 10, 2);
    EXPECT_EQ(run.path.Get(0)->Layer(), &run.layer);
    ExpectXY(run.P1Strich, 0, 2);
    ExpectXY(run.PeStrich, 10, 2);
    ExpectXY(run.Pe, 10, 0);
  }
  {
    SCOPED_TRACE("left turn, G42: line, arc round the corner, line");
    TRun run;
    TSketch s(0, 0);
    s.Line(10, 0).Line(10, 10);
    Open(s, 42, 1, run);
    // The tool is on the outside of the corner, where the shifted lines end apart at (10, -1) and
    // (11, 0); an arc of radius 1 about the corner joins them.
    ASSERT_EQ(run.path.GetCount(), 3);
    ExpectElement(run.path.Get(0), view::ObjID_ExG01, 0, -1, 10, -1);
    ExpectElement(run.path.Get(1), view::ObjID_ExG03, 10, -1, 11, 0);
    // Casting to a reference throws if the element is no arc, so a wrong type fails the test
    // instead of giving a null pointer.
    const auto& arc = dynamic_cast<const view::TGBArc&>(*run.path.Get(1));
    ExpectXY(arc.M(), 10, 0);
    ExpectElement(run.path.Get(2), view::ObjID_ExG01, 11, 0, 11, 10);
  }
  {
    SCOPED_TRACE("collinear lines, G42: no arc");
    TRun run;
    TSketch s(0, 0);
    s.Line(10, 0).Line(20, 0);
    Open(s, 42, 1, run);
    // Both shifted lines already meet at (10, -1), so there is no corner to go round.
    ASSERT_EQ(run.path.GetCount(), 2);
    ExpectElement(run.path.Get(1), view::ObjID_ExG01, 10, -1, 20, -1);
  }
  {
    SCOPED_TRACE("vertical moves only: copied as lines");
    TRun run;
    TSketch s(5, 5);
    s.Line(5, 5).Line(5, 5);
    const TElementPointers list = s.List();
    // A sketch has one z for the whole contour, so the plunge is written into the element itself.
    // Calling Open would rebuild the elements and lose it, which is why the calculation is called
    // directly.
    const_cast<view::TGraphBase*>(list[0])->P2().SetZ(-3);
    TOffsetPathContext context{&run.layer, {}};
    CalcOpenPath(context, &list, run.path, 1, 41, run.P1, run.P1Strich, run.Pe, run.PeStrich);
    ASSERT_EQ(run.path.GetCount(), 2);
    EXPECT_EQ(run.path.Get(0)->ObjectID(), view::ObjID_ExG01);
    EXPECT_EQ(run.path.Get(0)->P2().z(), -3);
  }
  {
    SCOPED_TRACE("G40 copies");
    TRun run;
    TSketch s(0, 0);
    s.Line(10, 0).Ccw(20, 0, 15, 0);
    Open(s, 40, 1, run);
    ASSERT_EQ(run.path.GetCount(), 2);
    EXPECT_EQ(run.path.Get(1)->ObjectID(), view::ObjID_ExG03);
    // Without an offset the path ends on the contour's own last point.
    ExpectXY(run.PeStrich, 20, 0);
  }
}

TEST(ContourOffsetPathTest, ClosedSquareStartsAndEndsAtTheCornerBeforeTheFirstSide) {
  TRun run;
  TSketch s(0, 0);
  s.Line(10, 0).Line(10, 10).Line(0, 10).Line(0, 0);
  Closed(s, 41, 1, run);
  // The square runs counter-clockwise, so left is inside. Each side is cut back at both corners,
  // from 10 to 8 long, and no arcs are needed.
  ASSERT_EQ(run.path.GetCount(), 4);
  ExpectElement(run.path.Get(0), view::ObjID_ExG01, 1, 1, 9, 1);
  ExpectElement(run.path.Get(1), view::ObjID_ExG01, 9, 1, 9, 9);
  ExpectElement(run.path.Get(2), view::ObjID_ExG01, 9, 9, 1, 9);
  ExpectElement(run.path.Get(3), view::ObjID_ExG01, 1, 9, 1, 1);
  ExpectXY(run.P1Strich, 1, 1);
  ExpectXY(run.PeStrich, 1, 1);
}

// A line joined to a full circle cannot be offset without the turn crossing
// the line (refused below), so the circle stands alone.
TEST(ContourOffsetPathTest, FullCircleInAnOpenContourIsCut) {
  TSketch circle(10, 0);
  circle.Ccw(10, 0, 0, 0);
  // On a counter-clockwise circle left is inside, so r 1 turns radius 10 into 9 for mode 41 and
  // into 11 for mode 42.
  for (const auto& [mode, radius] : {std::pair{41, 9.0}, std::pair{42, 11.0}}) {
    SCOPED_TRACE(mode);
    TRun run;
    Open(circle, mode, 1, run);
    ASSERT_EQ(run.path.GetCount(), 1);
    ExpectElement(run.path.Get(0), view::ObjID_ExG03, radius, 0, radius, 0);
    EXPECT_NEAR(dynamic_cast<const view::TGBArc&>(*run.path.Get(0)).R(), radius, 1e-4);
    EXPECT_EQ(test::CheckOffsetPath(circle, run.path, 1, false), "");
  }

  TRun closed;
  try {
    Closed(circle, 41, 1, closed);
    FAIL() << "a single circle is no closed contour for this calculation";
  } catch (const platform::Exception& e) {
    // The closed calculation needs two different moving elements to cut with each other; with a
    // single one, first and last are the same.
    EXPECT_STREQ(e.what(), "StartIdx=LastIdx => offene Kontur, falscher Algorithmus");
  }
  // Start and end coincide as in a move without length, but an arc like this must not be skipped.
  EXPECT_EQ(SearchNextIndex(circle.List(), 0), 0) << "a full circle moves";
}

TEST(ContourOffsetPathTest, JunctionsThatCannotBeCutRaiseAndHandOverNothing) {
  struct Case {
    const char* name;
    TSketch sketch;
    bool closed;
    double r;
    const char* message;
  };
  TSketch lens(8, 0);
  // Both arcs have radius 10 and centres 12 apart. With r 5 the offset radii are 5 and 5, too
  // short to meet; with r 1 they are 9 and 9, and the path closes.
  lens.Ccw(-8, 0, 0, -6).Ccw(8, 0, 0, 6);
  TSketch tightArc(0, 0);
  // A tool of 3 on the inside of a half circle of radius 2 leaves no radius to run on.
  tightArc.Line(10, 0).Ccw(10, 4, 10, 2);
  // Arms 8 wide, a tool of 14: the offset of the short end runs back
  // against it, and the path passes 1 from the wall y = 48.
  TSketch ell(0, 40);
  ell.Line(20, 40).Line(20, 48).Line(8, 48).Line(8, 60).Line(0, 60).Line(0, 40);
  TSketch radial(0, 0);
  radial.Line(10, 0).Ccw(10, 0, 0, 0);
  Case cases[] = {
      {"lens, r 5", lens, true, 5, "Contour offset failed at element 1 (error 17)"},
      {"half circle R 2, r 3", tightArc, false, 3, "Contour offset failed at element 1 (error 19)"},
      {"L of arms 8 wide, r 7", ell, true, 7, "Contour offset failed at element 1 (error 20)"},
      {"line from the centre into its circle, r 1: the turn ends on the line", radial, false, 1,
       "Contour offset failed at element 1 (error 21)"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRun run;
    try {
      if (c.closed)
        Closed(c.sketch, 41, c.r, run);
      else
        Open(c.sketch, 41, c.r, run);
      FAIL() << "no error";
    } catch (const platform::Exception& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    // A failed calculation leaves the caller's path empty, not filled up to the failing element.
    EXPECT_EQ(run.path.GetCount(), 0);
  }
  TRun fits;
  Closed(lens, 41, 1, fits);
  EXPECT_EQ(fits.path.GetCount(), 2);
  EXPECT_EQ(test::CheckOffsetPath(lens, fits.path, 1, true), "");
}

TEST(ContourOffsetPathTest, Searches) {
  TSketch s(0, 0);
  // Steps 0, 2 and 4 end where they start, so only 1 and 3 can be found.
  s.Line(0, 0).Line(10, 0).Line(10, 0).Line(10, 10).Line(10, 10);
  const TElementPointers list = s.List();
  EXPECT_EQ(SearchNextIndex({}, 0), -2);
  EXPECT_EQ(SearchNextIndex(list, 0), 1);
  EXPECT_EQ(SearchNextIndex(list, 2), 3);
  // From here to the end nothing moves, which gives -1; the empty list above gives -2.
  EXPECT_EQ(SearchNextIndex(list, 4), -1);
  EXPECT_EQ(SearchNextIndex(list, 9), -1);
  EXPECT_EQ(SearchFullNextIndex(list, 4), 1);
  // The full search goes on from the front, even from an index one past the end, and gives -2 if
  // no element moves.
  EXPECT_EQ(SearchFullNextIndex(list, 5), 1);
  EXPECT_EQ(SearchFullNextIndex({list[0]}, 0), -2);
  // Searching backwards also wraps round: nothing before index 0 moves, so the last moving
  // element, 3, is found.
  EXPECT_EQ(SearchPreviousIndex(list, 0), 3);
  EXPECT_EQ(SearchPreviousIndex(list, 2), 1);
  EXPECT_EQ(SearchPreviousIndex({list[0], list[2]}, 0), -1);
}

}  // namespace
}  // namespace nelvo::modeller
