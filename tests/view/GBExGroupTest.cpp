/*
 * A group owns its members and passes moving, selecting, copying and drawing on to them, and these
 * tests check that hand-over. Cylinders and tools are groups that build their own members: two
 * circles for a cylinder, a direction line and a cylinder for a tool. Screen results such as hits,
 * extents and drawn lines need Show first, because they work on projected points. The group's own
 * end points and state bits are kept apart from those of its members, and several tests rely on
 * that difference.
 */
#include "view/GBExGroup.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/RecordingCanvas.h"
#include "tests/view/ElementTestSupport.h"
#include "view/Canvas.h"
#include "view/GBArc.h"
#include "view/GBExCylinder.h"
#include "view/GBExTool.h"
#include "view/GBMoves.h"
#include "view/Layer.h"

namespace nelvo::view {
namespace {

using test::RecordingCanvas;

// Members (0, 0, 0) -> (10, 0, 0) and (10, 0, 0) -> (10, 10, 0).
TGBExGroup MakeCorner(const TProjection* projection, TLayer* layer) {
  // The group's own end points are passed in and not worked out from the members. Tests index the
  // members in the order they are added here.
  TGBExGroup g(0, 0, 0, 10, 10, 0, projection, layer);
  g.Add(std::make_unique<TGBLine>(0, 0, 0, 10, 0, 0, projection, layer));
  g.Add(std::make_unique<TGBLine>(10, 0, 0, 10, 10, 0, projection, layer));
  return g;
}

// ChangeP1 takes a position and shifts everything by the difference from the old P1. Going from
// (0, 0, 0) to (5, 5, 0) adds 5 to x and y of the group, of its members, of the nested group's
// line and of each polyline vertex, so (2, 2) becomes (7, 7).
TEST(GBExGroupTest, MovingP1MovesEveryMemberWhole) {
  TGBExGroup g = MakeCorner(nullptr, nullptr);
  EXPECT_EQ(g.ObjectID(), 101);
  auto nested = std::make_unique<TGBExGroup>(0, 0, 0, 1, 1, 0, nullptr, nullptr);
  nested->Add(std::make_unique<TGBLine>(0, 0, 0, 1, 1, 0, nullptr, nullptr));
  g.Add(std::move(nested));
  auto poly = std::make_unique<TGBPLine>(0, 0, 0, nullptr, nullptr);
  poly->PLineTo(2, 0, 0);
  poly->PLineTo(2, 2, 0);
  g.Add(std::move(poly));

  g.ChangeP1(TVector(5, 5, 0));
  ExpectAt(g.P1(), 5, 5);
  ExpectAt(g.P2(), 15, 15);
  ExpectAt(g.GroupList()[0]->P1(), 5, 5);
  ExpectAt(g.GroupList()[1]->P2(), 15, 15);
  const auto& inner = static_cast<const TGBExGroup&>(*g.GroupList()[2]);
  ExpectAt(inner.P2(), 6, 6);
  ExpectAt(inner.GroupList()[0]->P2(), 6, 6);
  const auto& moved = static_cast<const TGBPLine&>(*g.GroupList()[3]);
  ExpectAt(moved.LineList()[1]->P1(), 7, 5);
  ExpectAt(moved.LineList()[1]->P2(), 7, 7);

  // The shift is measured from the current P1 of (5, 5, 0), so it is (-5, -5, 1) and the first
  // line starts at (0, 0, 1).
  g.ChangeP1(0, 0, 1);
  ExpectAt(g.GroupList()[0]->P1(), 0, 0, 1);
}

TEST(GBExGroupTest, AHitOnAnyMemberSelectsAllAndAClickNeverDeselects) {
  const TProjection projection;
  TGBExGroup g = MakeCorner(&projection, nullptr);
  Show(g);
  EXPECT_FALSE(g.SelectXY(50, 50));
  // The click is 2 pixels beside the vertical member at x = 10 and beyond the end of the
  // horizontal one. One member is hit, yet both must be selected.
  EXPECT_TRUE(g.SelectXY(12, 5));
  // The second round checks the state after a repeated click, which must leave the selection on
  // and not toggle it.
  for (int round = 0; round < 2; ++round) {
    for (const auto& m : g.GroupList())
      EXPECT_NE(m->State() & sfSelected, 0);
    EXPECT_EQ(g.State() & sfSelected, 0);  // the group's own bit stays
    EXPECT_TRUE(g.SelectXY(12, 5));
  }
  g.Deselect();
  for (const auto& m : g.GroupList())
    EXPECT_EQ(m->State() & sfSelected, 0);
}

// The extents are in screen pixels: 10 units at zoom 2 give 20. GetTop returns the largest y, not
// the smallest.
TEST(GBExGroupTest, TheExtentComesFromTheMembersOrTheGroupsOwnPoints) {
  const TProjection projection;
  TGBExGroup g = MakeCorner(&projection, nullptr);
  Show(g, 2);
  EXPECT_EQ(g.GetLeft(), 0);
  EXPECT_EQ(g.GetRight(), 20);
  EXPECT_EQ(g.GetTop(), 20);
  EXPECT_EQ(g.GetPRight().x, 20);
  // With no members the group falls back on its own projected points. Show does not project those,
  // so the result is 0 and not the 7 and 3 passed in.
  TGBExGroup empty(3, 4, 0, 7, 9, 0, &projection, nullptr);
  Show(empty);  // a group projects its members only
  EXPECT_EQ(empty.GetRight(), 0);
  EXPECT_EQ(empty.GetPLeft().x, 0);
}

// Cloning is deep for members, so moving a point of the original leaves the copy alone. The layer
// is shared by pointer and has to outlive both groups.
TEST(GBExGroupTest, ACopyOwnsNewMembersOfTheSameClasses) {
  TLayer layer;
  TGBExGroup g = MakeCorner(nullptr, &layer);
  g.Add(std::make_unique<TGBCircle>(0, 0, 0, 1, nullptr, &layer));
  auto copy = g.clone();
  g.GroupList()[0]->P1().SetX(99);
  const auto& twin = static_cast<const TGBExGroup&>(*copy);
  ASSERT_EQ(twin.GroupList().size(), 3u);
  EXPECT_EQ(twin.GroupList()[0]->P1().x(), 0);
  EXPECT_EQ(twin.GroupList()[2]->ObjectID(), 6);
  EXPECT_EQ(twin.GroupList()[2]->Layer(), &layer);
  EXPECT_NE(twin.GroupList()[2].get(), g.GroupList()[2].get());
}

TEST(GBExGroupTest, AGroupDrawsItsMembersOnlyWhenVisibleAndLayered) {
  const TProjection projection;
  TLayer layer;
  TGBExGroup g = MakeCorner(&projection, &layer);
  Show(g);
  RecordingCanvas canvas;
  g.Draw(canvas);
  EXPECT_EQ(canvas.Lines().size(), 2u);
  // Visibility is tested on the group before its members are reached, so clearing the group's bit
  // hides them without touching their own.
  g.SetState(sfVisible, false);  // the group only; the members keep theirs
  canvas.clear();
  g.Draw(canvas);
  EXPECT_TRUE(canvas.calls().empty());
  EXPECT_NE(g.GroupList()[0]->State() & sfVisible, 0);
}

// The first circle lies at the base point and the second at the base plus the height. The circle
// with the smaller z gets sfOrthoXY and is left out of the top view: with height -5 that is the
// second one, at z = -5, and with height 4 from z = 3 it is the first.
TEST(GBExGroupTest, ACylinderIsTwoCirclesJoinedByItsOutline) {
  const TProjection projection;
  TLayer layer;
  TGBExCylinder c(TVector(0, 0, 0), 3, -5, &projection, &layer);
  EXPECT_EQ(c.ObjectID(), 117);
  ASSERT_EQ(c.GroupList().size(), 2u);
  const auto& lower = static_cast<const TGBCircle&>(*c.GroupList()[0]);
  const auto& upper = static_cast<const TGBCircle&>(*c.GroupList()[1]);
  ExpectAt(upper.M(), 0, 0, -5);
  EXPECT_EQ(lower.State() & sfOrthoXY, 0);
  EXPECT_NE(upper.State() & sfOrthoXY, 0);
  const TGBExCylinder byNumbers(1, 2, 3, 1, 4, &projection, &layer);
  ExpectAt(byNumbers.P2(), 1, 2, 7);
  EXPECT_NE(byNumbers.GroupList()[0]->State() & sfOrthoXY, 0);

  // In the top view one circle and the outline lines are drawn.
  Show(c, 10);
  RecordingCanvas canvas;
  c.Draw(canvas);
  EXPECT_EQ(canvas.Lines().size(), 36u + 2u);
  const auto lines = canvas.Lines();
  EXPECT_EQ(lines[36].points[0].x, -30);
  EXPECT_EQ(lines[37].points[1].x, 30);

  c.SetState(sfVisible, false);
  canvas.clear();
  c.Draw(canvas);
  EXPECT_TRUE(canvas.calls().empty());
}

// The circles are rebuilt around the cylinder's current end points, so a radius set after a move
// does not throw them back to the old place: 10 + 4 = 14 is the new start of the upper circle. R()
// goes on reporting the constructed radius, so the current one has to be read from the circles.
TEST(GBExGroupTest, SetRadiusRecentresTheCirclesOnTheMovedCylinder) {
  TGBExCylinder c(TVector(0, 0, 0), 3, -5, nullptr, nullptr);
  c.ChangeP1(TVector(10, 0, 0));
  c.SetRadius(4);
  EXPECT_EQ(c.R(), 3);
  const auto& lower = static_cast<const TGBCircle&>(*c.GroupList()[0]);
  const auto& upper = static_cast<const TGBCircle&>(*c.GroupList()[1]);
  ExpectAt(lower.M(), 10, 0, 0);
  ExpectAt(upper.M(), 10, 0, -5);
  EXPECT_EQ(lower.R(), 4);
  ExpectAt(upper.LineList()[0]->P1(), 14, 0, -5);
  c.SetHeight(100);
  ExpectAt(upper.M(), 10, 0, -5);

  TGBExCylinder empty(nullptr);
  empty.SetRadius(1);  // fewer than two members: nothing
  EXPECT_TRUE(empty.GroupList().empty());
  const auto copy = c.clone();
  EXPECT_EQ(static_cast<const TGBExCylinder&>(*copy).H(), -5);
}

// The travel runs along x, and the tool is shifted across it by its radius of 2: to y = -2 for
// left, y = 2 for right, and not at all for centre. The direction line and the cylinder get the
// same shift. The line points along the travel and is 2 long here.
TEST(GBExGroupTest, AToolOutlineSitsOnTheCutterSide) {
  struct Case {
    TCorrection side;
    float y;
  };
  for (const Case& c :
       {Case{TCorrection::correction_left, -2}, Case{TCorrection::correction_right, 2},
        Case{TCorrection::correction_center, 0}}) {
    const TGBExTool tool(TVector(0, 0, 0), TVector(10, 0, 0), 2, 5, c.side, nullptr, nullptr);
    EXPECT_EQ(tool.ObjectID(), 116);
    EXPECT_EQ(tool.Correction(), c.side);
    ASSERT_EQ(tool.GroupList().size(), 2u);
    const TGraphBase& direction = *tool.GroupList()[0];
    EXPECT_EQ(direction.ObjectID(), 103);
    ExpectAt(direction.P1(), 0, c.y);
    ExpectAt(direction.P2(), 2, c.y);
    const auto& body = static_cast<const TGBExCylinder&>(*tool.GroupList()[1]);
    ExpectAt(body.P1(), 0, c.y);
    EXPECT_EQ(body.R(), 2);
    EXPECT_EQ(body.H(), 5);
  }
}

}  // namespace
}  // namespace nelvo::view
