/*
 * Steps a TAxisFeedController tick by tick towards a target and checks position and speed on the
 * way.
 */
#include "simulator/AxisFeedController.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace nelvo::sim {
namespace {

TEST(AxisFeedControllerTest, ArrivesExactlyWithoutOvershootInBothDirections) {
  for (std::int64_t target : {1, 99, 250, 1000, 12345, 400000, -1, -777, -400000}) {
    TAxisFeedController c;
    c.Target = target;
    int ticks = 0;
    while (c.Position != target && ticks < 10000) {
      const std::int64_t before = std::llabs(target - c.Position);
      c.Tick();
      // The distance left may never grow, in either direction of travel.
      EXPECT_LE(std::llabs(target - c.Position), before) << target;
      EXPECT_LE(std::llabs(c.Speed), c.TopSpeed) << target;
      ++ticks;
    }
    EXPECT_EQ(c.Position, target);
    // One more tick at the target brings the speed to 0.
    c.Tick();
    EXPECT_EQ(c.Speed, 0);
  }
}

TEST(AxisFeedControllerTest, TurnsBackWhenTheTargetMovesBehindIt) {
  TAxisFeedController c;
  c.Target = 100000;
  for (int i = 0; i < 10; ++i) {
    c.Tick();
  }
  ASSERT_GT(c.Speed, 0);
  c.Target = 0;
  int ticks = 0;
  // Both values count, since a moving axis can pass through 0 without stopping there.
  while ((c.Position != 0 || c.Speed != 0) && ticks < 10000) {
    c.Tick();
    ++ticks;
  }
  EXPECT_EQ(c.Position, 0);
  EXPECT_LT(ticks, 10000);
}

}  // namespace
}  // namespace nelvo::sim
