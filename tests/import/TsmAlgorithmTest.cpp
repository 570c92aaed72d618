/*
 * Checks the route finder that orders points into a short closed tour. Nodes are added with
 * coordinates and an optional pointer of the caller, Calculate orders them, and the route is then
 * read by position, either as the index in order of adding or as that pointer. Until Calculate has
 * run, the index query answers -1. The tests fix small tours exactly, while for large ones they
 * only ask that each node appears once.
 */
#include "import/TsmAlgorithm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "tests/support/ExceptionText.h"

namespace nelvo::import {
namespace {

std::vector<int> route(const TTsmAlgorithm& tsm) {
  std::vector<int> indices;
  for (int i = 0; i < tsm.RouteCount(); ++i) {
    indices.push_back(tsm.GetRouteIdx(i));
  }
  return indices;
}

// Length of the closed tour along X only; the modulo joins the last point back to the first.
double tourLength(const std::vector<double>& xs, const std::vector<int>& order) {
  double length = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    length += std::fabs(xs[static_cast<size_t>(order[i])] -
                        xs[static_cast<size_t>(order[(i + 1) % order.size()])]);
  }
  return length;
}

TEST(TsmAlgorithm, FivePointsOnALineAreVisitedInOrder) {
  const std::vector<double> xs = {0, 4, 1, 3, 2};
  // Sized before the loop, because the nodes keep the addresses of the elements and a growing
  // vector would move them.
  std::vector<int> items(xs.size());
  TTsmAlgorithm tsm;
  EXPECT_EQ(tsm.GetRouteIdx(0), -1);
  for (size_t i = 0; i < xs.size(); ++i) {
    items[i] = static_cast<int>(i);
    ASSERT_TRUE(tsm.AddNode(xs[i], 0, 0, &items[i]));
  }
  EXPECT_EQ(tsm.GetRouteIdx(0), -1);
  tsm.Calculate();
  const std::vector<int> order = route(tsm);
  EXPECT_EQ(order, (std::vector<int>{0, 2, 4, 3, 1}));  // x = 0, 1, 2, 3, 4
  // Four steps of 1 and the way back of 4 make 8, or 800 in hundredths.
  EXPECT_EQ(tourLength(xs, order) * 100, 800);
  EXPECT_EQ(tsm.GetRoute(1), &items[2]);
  // Five nodes have positions 0 to 4, so 5 and -1 give -2. A position beyond the 500 possible
  // nodes gives -3, and the pointer query gives null.
  EXPECT_EQ(tsm.GetRouteIdx(5), -2);
  EXPECT_EQ(tsm.GetRouteIdx(-1), -2);
  EXPECT_EQ(tsm.GetRouteIdx(501), -3);
  EXPECT_EQ(tsm.GetRoute(501), nullptr);
}

TEST(TsmAlgorithm, SmallTourStartsWithTheFirstNode) {
  TTsmAlgorithm one;
  one.AddNode(5, 5, 0, nullptr);
  one.Calculate();
  EXPECT_EQ(route(one), std::vector<int>{0});
  TTsmAlgorithm four;
  four.AddNode(0, 0, 0, nullptr);
  four.AddNode(10, 10, 0, nullptr);
  four.AddNode(10, 0, 0, nullptr);
  four.AddNode(0, 10, 0, nullptr);
  four.Calculate();
  // Farthest insertion alone: the corners in their ring.
  EXPECT_EQ(route(four), (std::vector<int>{0, 2, 1, 3}));
  four.Reset();
  EXPECT_EQ(four.RouteCount(), 0);
  EXPECT_EQ(four.GetRouteIdx(0), -1);
}

// A full list refuses the node by returning false and keeps the 500 it has.
TEST(TsmAlgorithm, TheFiveHundredAndFirstNodeIsRefused) {
  TTsmAlgorithm tsm;
  for (int i = 0; i < TTsmAlgorithm::MaxNodes(); ++i) {
    ASSERT_TRUE(tsm.AddNode(i, 0, 0, nullptr));
  }
  EXPECT_FALSE(tsm.AddNode(0, 0, 0, nullptr));
  EXPECT_EQ(tsm.RouteCount(), 500);
}

TEST(TsmAlgorithm, PointsTwoToTheThirtyFirstHundredthsApartAreRefused) {
  TTsmAlgorithm tsm;
  tsm.AddNode(0, 0, 0, nullptr);
  // In hundredths this is 2147483648, one more than a signed 32-bit integer can hold; the value
  // ending in .47 further down gives 2147483647 and just fits.
  tsm.AddNode(21474836.48, 0, 0, nullptr);
  const std::string text = nelvo::test::MessageOf([&] { tsm.Calculate(); });
  EXPECT_EQ(text.rfind("invalid coordinates for path calculation \r P1 (x/y/z)= (", 0), 0u) << text;
  EXPECT_NE(text.find("\r P2 (x/y/z)= (21474836.48/0/0)"), std::string::npos) << text;
  // Marked calculated; the route keeps the order of adding.
  EXPECT_EQ(route(tsm), (std::vector<int>{0, 1}));

  TTsmAlgorithm justInside;
  justInside.AddNode(0, 0, 0, nullptr);
  justInside.AddNode(21474836.47, 0, 0, nullptr);
  EXPECT_NO_THROW(justInside.Calculate());

  TTsmAlgorithm notANumber;
  notANumber.AddNode(0, 0, 0, nullptr);
  // Ordered comparisons with NaN are false, so a plain test for too large a distance would let it
  // pass; it has to be refused all the same.
  notANumber.AddNode(std::nan(""), 0, 0, nullptr);
  EXPECT_THROW(notANumber.Calculate(), std::exception);
}

TEST(TsmAlgorithm, FarApartPointsAreAllRouted) {
  // Insertion costs far above the old limit of 999999 hundredths.
  TTsmAlgorithm circle;
  for (int i = 0; i < 500; ++i) {
    // 37 and 500 share no factor, so the 500 nodes take each place on the circle once, but in
    // scattered order. Opposite points are 20000 apart, which is 2000000 hundredths.
    const double a = 2 * std::numbers::pi * ((i * 37) % 500) / 500.0;
    circle.AddNode(10000 * std::cos(a), 10000 * std::sin(a), 0, nullptr);
  }
  circle.Calculate();
  std::vector<int> order = route(circle);
  std::sort(order.begin(), order.end());
  for (int i = 0; i < 500; ++i) {
    ASSERT_EQ(order[static_cast<size_t>(i)], i);
  }

  std::mt19937 random(7);
  std::uniform_real_distribution<double> spread(0, 20000);
  TTsmAlgorithm scattered;
  for (int i = 0; i < 60; ++i) {
    scattered.AddNode(spread(random), spread(random), 0, nullptr);
  }
  scattered.Calculate();
  order = route(scattered);
  // Has to be checked before the sort, which would put 0 in front in any case.
  EXPECT_EQ(order[0], 0);
  std::sort(order.begin(), order.end());
  for (int i = 0; i < 60; ++i) {
    ASSERT_EQ(order[static_cast<size_t>(i)], i);
  }
}

}  // namespace
}  // namespace nelvo::import
