/*
 * Checks how CalcSegmentProfile splits a segment into steps of acceleration, cruise and
 * deceleration, and how the leading axis and the step count follow from the deltas. Exact splits
 * are compared for typical shapes, then a sweep over many speeds checks only that no part is
 * negative and that the parts add up. The last profile test covers the paths for which there is no
 * split, where the result is -1 instead of 0.
 */
#include "simulator/MotionPlanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nelvo::sim {
namespace {

const TProfileLimits kLimits{100000, -100000, {1000, 1000, 1000, 1000}};

// Moves x alone, so the step count is the size of dx and the parts of the split must add up to it.
TSegment Line(std::int64_t dx, std::int32_t v0, std::int32_t vmax, std::int32_t v1) {
  TSegment seg;
  seg.Delta = {dx, 0, 0, 0};
  seg.StepCount = StepCount(seg.Delta);
  seg.v0 = v0;
  seg.vmax = vmax;
  seg.v1 = v1;
  return seg;
}

TEST(MotionPlannerTest, ProfileCases) {
  struct TCase {
    const char* what;
    std::int64_t dx;
    std::int32_t v0, vmax, v1;
    std::int64_t accel, constant, decel;
    std::int32_t startSpeed;
  };
  // 10 mm at 1 µm per step; 10000 µm/s reaches cruise after 500 µm.
  const TCase cases[] = {
      {"trapezoid", 10000, 0, 10000, 0, 500, 9000, 500, 0},
      {"triangle", 10000, 0, 100000, 0, 5000, 0, 5000, 0},
      {"too short to reach cruise: all acceleration", 100, 0, 10000, 30000, 100, 0, 0, 0},
      {"start, cruise and end alike: all cruise", 100000, 10000, 10000, 10000, 0, 100000, 0, 10000},
      {"entering too fast to brake: all deceleration from cruise", 10000, 100000, 10000, 0, 0, 0,
       10000, 10000},
      {"cruise below the end speed", 10000, 0, 5000, 8000, 125, 9875, 0, 0},
  };
  // A speed change takes v * v / (2 * a) µm: 10000 gives 500, and 5000 gives 125, which leaves
  // 9875 for the cruise. The function also writes v0 back: entering at 100000 with a cruise of
  // 10000, the segment starts at 10000.
  for (const TCase& c : cases) {
    TSegment seg = Line(c.dx, c.v0, c.vmax, c.v1);
    ASSERT_EQ(CalcSegmentProfile(seg, kLimits, {}), 0) << c.what;
    EXPECT_EQ(seg.AccelSteps, c.accel) << c.what;
    EXPECT_EQ(seg.ConstSteps, c.constant) << c.what;
    EXPECT_EQ(seg.DecelSteps, c.decel) << c.what;
    EXPECT_EQ(seg.v0, c.startSpeed) << c.what;
  }
}

TEST(MotionPlannerTest, SplitAlwaysMakesAllStepsWhateverTheSpeeds) {
  const std::int32_t speeds[] = {0, 1, 999, 16666, 1092250};
  for (std::int64_t dx : {1, 7, 1000, 123457}) {
    for (std::int32_t v0 : speeds) {
      for (std::int32_t vmax : speeds) {
        for (std::int32_t v1 : speeds) {
          TSegment seg = Line(dx, v0, vmax, v1);
          ASSERT_EQ(CalcSegmentProfile(seg, kLimits, {}), 0);
          EXPECT_GE(seg.AccelSteps, 0);
          EXPECT_GE(seg.ConstSteps, 0);
          EXPECT_GE(seg.DecelSteps, 0);
          EXPECT_EQ(seg.AccelSteps + seg.ConstSteps + seg.DecelSteps, dx);
        }
      }
    }
  }
}

// The return value is -1 in both cases, but only the path beyond the registers sends a message.
TEST(MotionPlannerTest, PathOfNoLengthOrBeyondTheRegistersGivesNoSplit) {
  std::vector<std::string> messages;
  const TDiagnostic diagnostic = [&](const std::string& text) { messages.push_back(text); };
  TSegment tiny = Line(500, 0, 1000, 0);
  const TProfileLimits fine{100000, -100000, {1, 1, 1, 1}};
  EXPECT_EQ(CalcSegmentProfile(tiny, fine, diagnostic), -1);
  EXPECT_TRUE(messages.empty());

  TSegment huge = Line(2000000000, 0, 1000, 0);
  const TProfileLimits coarse{100000, -100000, {2000000000, 1, 1, 1}};
  EXPECT_EQ(CalcSegmentProfile(huge, coarse, diagnostic), -1);
  ASSERT_EQ(messages.size(), 1u);
  // rfind with position 0 looks at the start of the text only, so this tests the beginning of the
  // message and leaves its rest open.
  EXPECT_EQ(messages[0].rfind("s kleiner 0, ", 0), 0u);
}

TEST(MotionPlannerTest, DominantAxisIsTheLargestDeltaAndTheLaterOnATie) {
  struct TCase {
    std::array<std::int64_t, 4> delta;
    std::size_t dominant;
  };
  const TCase cases[] = {
      {{100, 100, 0, 0}, 1}, {{0, 0, 0, 5}, 3}, {{-9, 8, 0, 0}, 0},
      {{3, -3, 3, 0}, 2},    {{0, 0, 0, 0}, 3}, {{1, 0, -2, 2}, 3},
  };
  // Sizes count without their sign: in {3, -3, 3, 0} three axes tie and the last of them, 2, wins,
  // and with no motion at all the answer is 3.
  for (const TCase& c : cases) {
    EXPECT_EQ(DominantAxis(c.delta), c.dominant);
  }
  EXPECT_EQ(StepCount({-9, 8, 0, 0}), 9);
}

}  // namespace
}  // namespace nelvo::sim
