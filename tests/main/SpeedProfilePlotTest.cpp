/*
 * Checks how a move is split into acceleration, cruise and braking, and how those phases are drawn
 * as feed over time. CalcProfile is tested alone with a table, then ShowSpeedProfile is run on
 * small command lists and its points are caught by a recording series. Accelerations are 100 and
 * -100 throughout.
 */
#include "main/SpeedProfilePlot.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/CncArcs.h"
#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "main/FeedSeries.h"

namespace nelvo::main {
namespace {

TEST(SpeedProfilePlotTest, CalcProfileCases) {
  // First row: reaching 10 takes 10 / 100 = 0.1 s and 0.5 mm, braking the same, and the remaining
  // 9 mm at 10 take 0.9 s. Second row: 50 would need 12.5 mm each way, so the speed peaks at
  // sqrt(100 * 10) = 31.623. Third row: the end speed 20 is held down to the cruise speed 10.
  struct Case {
    double vI, vII, vIII, sIII;
    int mcase;
    double dtI, dtII, dtIII, ovII, ovIII;
  } cases[] = {
      {0, 10, 0, 10, 8, 0.1, 0.9, 0.1, 10, 0},
      {0, 50, 0, 10, 7, 0.31623, 0, 0.31623, 31.623, 0},
      {0, 10, 20, 1, 5, 0.1, 0.05, 0, 10, 10},
      {0, 20, 20, 1, 6, 0.14142, 0, 0, 14.142, 14.142},
      {20, 20, 0, 1, 3, 0, 0, 0.2, 20, 0},
      {10, 10, 0, 10, 8, 0, 0.95, 0.1, 10, 0},
      // Shapes without phases keep the planned speeds and hand vIII on.
      {20, 5, 10, 1, 1, 0, 0, 0, 5, 10},
      {5, 3, 20, 1, 4, 0, 0, 0, 3, 20},
  };
  for (const Case& c : cases) {
    const TSpeedProfile p = CalcProfile(c.vI, c.vII, c.vIII, c.sIII, 100, -100);
    SCOPED_TRACE(testing::Message() << c.vI << "," << c.vII << "," << c.vIII << "," << c.sIII);
    EXPECT_EQ(p.mcase, c.mcase);
    EXPECT_NEAR(p.dtI, c.dtI, 1e-5);
    EXPECT_NEAR(p.dtII, c.dtII, 1e-5);
    EXPECT_NEAR(p.dtIII, c.dtIII, 1e-5);
    EXPECT_NEAR(p.ovII, c.ovII, 1e-3);
    EXPECT_NEAR(p.ovIII, c.ovIII, 1e-3);
    EXPECT_EQ(p.ovI, c.vI);
  }
}

struct RecordingSeries : FeedSeries {
  void Clear() override {
    points.clear();
    ++clears;
  }
  void AddPoint(double t, double feed) override {
    // Counts points that arrive while drawing is on, which shows whether the plot suspends it
    // first.
    pointsWhileActive += active ? 1 : 0;
    points.emplace_back(t, feed);
  }
  void SetActive(bool on) override {
    active = on;
    activations += on ? 1 : 0;
  }
  std::vector<std::pair<double, double>> points;
  int clears = 0;
  int activations = 0;
  int pointsWhileActive = 0;
  bool active = true;
};

// owned keeps the commands alive, while list holds the raw pointers that ShowSpeedProfile takes;
// the program must therefore outlive the call.
struct Program {
  std::vector<std::unique_ptr<core::TCncBase>> owned;
  core::TCncRefList list;
  template <typename T>
  T* Add(std::unique_ptr<T> object) {
    T* raw = object.get();
    owned.push_back(std::move(object));
    list.push_back(raw);
    return raw;
  }
  // Speeds are given per minute: 600 is plotted as 10 mm/s.
  core::TCncExG01* Line(double x1, double x2, double vII, double vIII) {
    auto* move = Add(std::make_unique<core::TCncExG01>(x1, 0.0, 0.0, x2, 0.0, 0.0));
    move->mvII = vII;
    move->mvIII = vIII;
    return move;
  }
};

TEST(SpeedProfilePlotTest, TwoLinesPlotContiguousPhases) {
  Program program;
  program.Line(0, 10, 600, 30);
  program.Line(10, 20, 600, 0);
  RecordingSeries series;
  const auto status = ShowSpeedProfile(&program.list, 100, -100, series);
  // One start point plus two points for each of three phases in two moves: 1 + 2 * 3 * 2 = 13.
  ASSERT_EQ(series.points.size(), 13u);
  EXPECT_EQ(series.points.front(), std::make_pair(0.0, 0.0));
  // The first line takes 0.1 + 0.900125 + 0.095 = 1.095125 s, ending at 30 / 60 = 0.5 mm/s; the
  // second mirrors it.
  EXPECT_NEAR(series.points.back().first, 2.19025, 1e-9);
  EXPECT_NEAR(series.points.back().second, 0, 1e-9);
  // Odd indexes start a phase and the next index ends it, so each start must meet the end before
  // it.
  for (size_t i = 1; i + 1 < series.points.size(); i += 2) {
    EXPECT_EQ(series.points[i].first, i == 1 ? 0 : series.points[i - 1].first);
    EXPECT_LT(series.points[i].first, series.points[i + 1].first);
  }
  EXPECT_EQ(status, "s: 20.0mm");
  // Only the start point comes before drawing is suspended.
  EXPECT_EQ(series.pointsWhileActive, 1);
  EXPECT_EQ(series.activations, 1);
  EXPECT_TRUE(series.active);
}

TEST(SpeedProfilePlotTest, OtherCommandsAndTinyMovesAddNothing) {
  Program program;
  program.Line(0, 10, 600, 0);
  program.Add(std::make_unique<core::TCncExG02>(core::TCVector(10, 0, 0), core::TCVector(0, 10, 0),
                                                core::TCVector(0, 0, 0)));
  program.Add(std::make_unique<core::TCncG04>(1, 2, "G04", 4, 1000));
  program.Add(std::make_unique<core::TCncM>(1, 3, "M3", 3));
  program.Line(10, 10 + 1e-7, 600, 0);
  RecordingSeries alone;
  Program first;
  first.Line(0, 10, 600, 0);
  ShowSpeedProfile(&first.list, 100, -100, alone);
  RecordingSeries series;
  const auto status = ShowSpeedProfile(&program.list, 100, -100, series);
  EXPECT_EQ(series.points, alone.points);
  // The arc's length is left out of the sum too.
  EXPECT_EQ(status, "s: 10.0mm");
}

TEST(SpeedProfilePlotTest, LongCruiseShowsOneSecondAndNoListLeavesTheSeriesEmpty) {
  Program program;
  program.Line(0, 10000, 60, 0);
  RecordingSeries series;
  ShowSpeedProfile(&program.list, 100, -100, series);
  ASSERT_EQ(series.points.size(), 7u);
  // At 1 mm/s the cruise would last nearly 10000 s, yet it is drawn as one second; the status
  // still gives the full length.
  EXPECT_NEAR(series.points[4].first - series.points[3].first, 1.0, 1e-12);
  EXPECT_EQ(ShowSpeedProfile(&program.list, 100, -100, series), "s: 10000.0mm");

  EXPECT_EQ(ShowSpeedProfile(nullptr, 100, -100, series), std::nullopt);
  // The points of the earlier calls must be cleared even without a list.
  EXPECT_TRUE(series.points.empty());
}

}  // namespace
}  // namespace nelvo::main
