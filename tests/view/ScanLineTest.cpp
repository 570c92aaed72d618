/*
 * Checks where a horizontal scan line cuts feed moves and how the resulting points are ordered and
 * shared. Intersect creates a point but enters it nowhere; the caller adds it to the line and to
 * the move, and both lists share ownership. Neighbour queries follow the line's order, so the
 * points are sorted before they are asked for.
 */
#include "view/ScanLine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "view/GBMoves.h"

namespace nelvo::view {
namespace {

TEST(ScanLineTest, IntersectsFeedMovesBetweenStartAndEnd) {
  TScanLine line(TVector(-100, 5, 0), TVector(100, 5, 0), nullptr, nullptr);
  EXPECT_EQ(line.ObjectID(), 127);
  struct Case {
    TVector from, to;
    int result;
    float x;
    uint8_t flag;
  };
  // The result is 1 for a hit, 0 for a miss, -1 for a move lying on the line and -2 for a parallel
  // one. Counting the end but not the start keeps two joined moves from both reporting their
  // common point.
  const std::vector<Case> cases = {
      {TVector(0, 0, 0), TVector(10, 10, 0), 1, 5, 0},
      {TVector(0, 0, 0), TVector(10, 5, 0), 1, 10, 1},  // through the end point
      {TVector(0, 5, 0), TVector(10, 9, 0), 0, 0, 0},   // the start is excluded
      {TVector(0, 0, 0), TVector(10, 4, 0), 0, 0, 0},
      {TVector(0, 5, 0), TVector(10, 5, 0), -1, 0, 0},  // lies on the line
      {TVector(0, 3, 0), TVector(10, 3, 0), -2, 0, 0},
  };
  for (const Case& c : cases) {
    // The pointer is fresh for each case, so null afterwards means that no point was made.
    TGBExG01 feed(c.from, c.to, nullptr, nullptr);
    std::shared_ptr<TIntersectionPoint> isp;
    EXPECT_EQ(line.Intersect(feed, isp), c.result);
    if (c.result != 1) {
      EXPECT_EQ(isp, nullptr);
      continue;
    }
    ASSERT_NE(isp, nullptr);
    EXPECT_FLOAT_EQ(isp->SP.x(), c.x);
    EXPECT_FLOAT_EQ(isp->SP.y(), 5);
    EXPECT_EQ(isp->flag, c.flag);
    EXPECT_EQ(isp->El, &feed);
    EXPECT_EQ(isp->SL, &line);
    EXPECT_FALSE(isp->visited);
    EXPECT_TRUE(line.IntersectionPointList().empty());  // not entered anywhere yet
  }
  // Has the same geometry as the first case, yet a rapid move yields neither a hit nor a point.
  TGBExG00 rapid(0, 0, 0, 10, 10, 0, nullptr, nullptr);
  std::shared_ptr<TIntersectionPoint> none;
  EXPECT_EQ(line.Intersect(rapid, none), 0);
  EXPECT_EQ(none, nullptr);
}

TEST(ScanLineTest, NeighboursFollowTheSortedLine) {
  TScanLine line(TVector(0, 5, 0), TVector(100, 5, 0), nullptr, nullptr);
  std::vector<std::unique_ptr<TGBExG01>> moves;
  // Entered out of order, so the neighbour checks below depend on the sort.
  for (const float x : {30.0f, 10.0f, 20.0f}) {
    moves.push_back(std::make_unique<TGBExG01>(x, 0, 0, x, 10, 0, nullptr, nullptr));
    std::shared_ptr<TIntersectionPoint> isp;
    ASSERT_EQ(line.Intersect(*moves.back(), isp), 1);
    line.Add(isp);
    moves.back()->IntersectionPointList().push_back(isp);
  }
  line.SortLeftToRight();
  const auto& list = line.IntersectionPointList();
  EXPECT_FLOAT_EQ(list[0]->SP.x(), 10);
  EXPECT_FLOAT_EQ(list[2]->SP.x(), 30);
  EXPECT_EQ(line.GetRightIsp(list[2].get()), nullptr);
  EXPECT_EQ(line.GetRightIsp(list[1].get()), list[2]);
  EXPECT_EQ(line.GetLeftIsp(list[0].get()), nullptr);
  // This move holds just its own point at x = 30, yet it finds the one at 10 to the left of 20:
  // the neighbours come from the scan line, not from the move's list.
  EXPECT_EQ(moves[0]->GetPreviousIsp(list[1].get()), list[0]);
  EXPECT_EQ(moves[0]->GetNextIsp(list[0].get()), list[1]);
  // Through the base the element facility answers none.
  const TGraphBase& base = *moves[0];
  EXPECT_EQ(base.GetNextIsp(list[0].get()), nullptr);

  // The point names the line but is not in its list, so it has no neighbour.
  const TIntersectionPoint stray(TVector(), false, nullptr, &line);
  EXPECT_EQ(line.GetRightIsp(&stray), nullptr);
  EXPECT_EQ(line.GetRightIsp(nullptr), nullptr);

  // The point lives while either list holds it.
  const std::weak_ptr<TIntersectionPoint> watch = list[0];
  line.IntersectionPointList().clear();
  EXPECT_FALSE(watch.expired());
  // moves[1] is the move at x = 10 and thus the last owner of the watched point.
  moves[1]->IntersectionPointList().clear();
  EXPECT_TRUE(watch.expired());
}

TEST(ScanLineTest, AnElementSortsItsPointsAlongItself) {
  TGBExG01 feed(0, 0, 0, 10, 10, 0, nullptr, nullptr);
  for (const float t : {8.0f, 2.0f, 5.0f})
    feed.IntersectionPointList().push_back(
        std::make_shared<TIntersectionPoint>(TVector(t, t, 0), false, &feed, nullptr));
  // Orders by position along the move from its start, so 8, 2, 5 becomes 2, 5, 8.
  feed.SortByLambda();
  EXPECT_FLOAT_EQ(feed.IntersectionPointList()[0]->SP.x(), 2);
  EXPECT_FLOAT_EQ(feed.IntersectionPointList()[2]->SP.x(), 8);
}

}  // namespace
}  // namespace nelvo::view
