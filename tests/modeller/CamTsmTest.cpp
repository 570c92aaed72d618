/*
 * Checks the tour calculation with small operations whose start points lie on one line, so the
 * expected visiting order can be worked out by hand. AddNode takes pointers, Calculate reads the
 * start points and sets the route, and GetRoute and GetRouteNode then give the index or the
 * operation at a position. The operations stay with the caller, so a test's vector must keep its
 * elements in place while the tour refers to them. After a failed calculation the route is the
 * order of adding.
 */
#include "modeller/cam/CamTsm.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/ExceptionText.h"

namespace nelvo::modeller {
namespace {

// An operation as the tour sees it: a start point it owns, or none.
struct TestOperation {
  explicit TestOperation(double x, double y = 0, double z = 0)
      : mPStart(std::make_unique<view::TVector>(x, y, z)) {}
  TestOperation() = default;
  view::TVector* PStart() const { return mPStart.get(); }
  std::unique_ptr<view::TVector> mPStart;
};

using Tsm = TCamTsmAlgorithm<TestOperation>;

// RouteCount counts the added nodes, not the calculated positions, so a node added after Calculate
// would show up here as -2.
std::vector<int> route(const Tsm& tsm) {
  std::vector<int> indices;
  for (int i = 0; i < tsm.RouteCount(); ++i) {
    indices.push_back(tsm.GetRoute(i));
  }
  return indices;
}

std::vector<TestOperation> operationsAt(const std::vector<double>& xs) {
  std::vector<TestOperation> ops;
  ops.reserve(xs.size());
  for (double x : xs) {
    ops.emplace_back(x);
  }
  return ops;
}

void addAll(Tsm& tsm, std::vector<TestOperation>& ops) {
  for (TestOperation& op : ops) {
    // ASSERT_TRUE leaves this helper only; the calling test runs on after a refused node.
    ASSERT_TRUE(tsm.AddNode(&op));
  }
}

TEST(CamTsm, ThreeOperationsGoFirstThirdSecond) {
  std::vector<TestOperation> ops = operationsAt({0, 100, 50});
  Tsm tsm;
  addAll(tsm, ops);
  // Positions -1 and 3 lie outside the three nodes, yet they give -1 like the rest: before
  // Calculate the missing route decides, not the index.
  for (int i = -1; i <= 3; ++i) {
    EXPECT_EQ(tsm.GetRouteNode(i), nullptr) << i;
    EXPECT_EQ(tsm.GetRoute(i), -1) << i;
  }
  // The list itself keeps the order of adding; only the route is a tour.
  EXPECT_EQ(tsm.Calculate(), (std::vector<TestOperation*>{&ops[0], &ops[1], &ops[2]}));
  // Going 0, 50, 100 is 100 long, where the order of adding would take 100 + 50 = 150.
  EXPECT_EQ(route(tsm), (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(tsm.GetRouteNode(0), &ops[0]);
  EXPECT_EQ(tsm.GetRouteNode(1), &ops[2]);
  EXPECT_EQ(tsm.GetRouteNode(2), &ops[1]);
  EXPECT_EQ(tsm.GetRoute(3), -2);
  EXPECT_EQ(tsm.GetRoute(-1), -2);
  // An index far beyond the tour's capacity has its own code, -3, apart from the -2 of a position
  // without a route entry.
  EXPECT_EQ(tsm.GetRoute(501), -3);
  EXPECT_EQ(tsm.GetRouteNode(3), nullptr);
  // The operations are only referred to: untouched by the calculation.
  EXPECT_EQ(ops[1].PStart()->x(), 100.0f);
}

TEST(CamTsm, FivePointsOnALineTakeTheImprovedTour) {
  std::vector<TestOperation> ops = operationsAt({0, 4, 1, 3, 2});
  Tsm tsm;
  addAll(tsm, ops);
  tsm.Calculate();
  EXPECT_EQ(route(tsm), (std::vector<int>{0, 2, 4, 3, 1}));  // x = 0, 1, 2, 3, 4
}

TEST(CamTsm, StartPointIsReadAtCalculate) {
  std::vector<TestOperation> ops = operationsAt({0, 100, 50});
  Tsm tsm;
  addAll(tsm, ops);
  // Now the third is the farthest from the first and enters the tour first.
  ops[1].mPStart->SetX(10);
  tsm.Calculate();
  EXPECT_EQ(route(tsm), (std::vector<int>{0, 1, 2}));
  ops[1].mPStart->SetX(100);
  // Calculating again needs no Reset: the moved start is read afresh and the former route
  // replaced.
  tsm.Calculate();
  EXPECT_EQ(route(tsm), (std::vector<int>{0, 2, 1}));
}

TEST(CamTsm, AFiveHundredAndFirstOperationIsRefused) {
  // These operations have no start point and are still taken, since the start is first needed in
  // Calculate.
  std::vector<TestOperation> ops(import::Maxpoints + 1);
  Tsm tsm;
  for (int i = 0; i < import::Maxpoints; ++i) {
    ASSERT_TRUE(tsm.AddNode(&ops[static_cast<size_t>(i)])) << i;
  }
  EXPECT_FALSE(tsm.AddNode(&ops.back()));
  EXPECT_EQ(tsm.RouteCount(), import::Maxpoints);
}

TEST(CamTsm, MissingStartPointRaisesAndKeepsTheOrderOfAdding) {
  struct Case {
    const char* name;
    bool nullNode;
  };
  for (const Case c : {Case{"operation without start", false}, Case{"no operation", true}}) {
    std::vector<TestOperation> ops = operationsAt({0, 100, 50});
    TestOperation withoutStart;
    Tsm tsm;
    addAll(tsm, ops);
    // The null node becomes a fourth entry too, so both cases fail only in Calculate and with the
    // same text.
    tsm.AddNode(c.nullNode ? nullptr : &withoutStart);
    EXPECT_EQ(test::MessageOf([&] { tsm.Calculate(); }), "mPStart not initialized") << c.name;
    EXPECT_EQ(route(tsm), (std::vector<int>{0, 1, 2, 3})) << c.name;
  }
}

TEST(CamTsm, PointsTooFarApartRaiseTheEnginesMessage) {
  // The engine gets the single values widened exactly, so 0.1 shows as
  // the float it is.
  std::vector<TestOperation> ops = operationsAt({0.1, 3.0e7, 5});
  Tsm tsm;
  addAll(tsm, ops);
  EXPECT_EQ(test::MessageOf([&] { tsm.Calculate(); }),
            "invalid coordinates for path calculation \r P1 (x/y/z)= (0.100000001490116/0/0)\r"
            " P2 (x/y/z)= (30000000/0/0)");
  EXPECT_EQ(route(tsm), (std::vector<int>{0, 1, 2}));
}

TEST(CamTsm, ResetLeavesTheOperationsToTheCaller) {
  std::vector<TestOperation> ops = operationsAt({0, 100, 50});
  Tsm tsm;
  addAll(tsm, ops);
  tsm.Calculate();
  tsm.Reset();
  EXPECT_EQ(tsm.RouteCount(), 0);
  // Reset drops the route with the nodes, so the answer is -1 again, as before the first
  // Calculate.
  EXPECT_EQ(tsm.GetRoute(0), -1);
  EXPECT_EQ(ops[2].PStart()->x(), 50.0f);
  // Reused for a new tour.
  addAll(tsm, ops);
  tsm.Calculate();
  EXPECT_EQ(route(tsm), (std::vector<int>{0, 2, 1}));
}

TEST(CamTsm, OperationAddedAfterCalculateIsNotInTheRoute) {
  std::vector<TestOperation> ops = operationsAt({0, 100, 50, 25});
  Tsm tsm;
  for (size_t i = 0; i < 3; ++i) {
    tsm.AddNode(&ops[i]);
  }
  tsm.Calculate();
  tsm.AddNode(&ops[3]);
  EXPECT_EQ(tsm.RouteCount(), 4);
  EXPECT_EQ(tsm.GetRoute(3), -2);
  EXPECT_EQ(tsm.GetRouteNode(3), nullptr);
}

}  // namespace
}  // namespace nelvo::modeller
