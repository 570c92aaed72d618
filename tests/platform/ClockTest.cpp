/*
 * Checks that the tick and performance counters read whichever clock is current.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace nelvo::platform {
namespace {

TEST(ClockTest, TheCountersFollowTheCurrentClockUntilItIsReset) {
  ManualClock clock(5000);
  SetCurrentClock(&clock);
  EXPECT_EQ(GetTickCount(), 5000u);
  clock.Advance(20);
  // 5000 + 20 + 1.5 ms is 5021.5 ms: the tick count drops the half, the microsecond counter keeps
  // it.
  clock.AdvanceMicroseconds(1500);
  EXPECT_EQ(GetTickCount(), 5021u);
  EXPECT_EQ(QueryPerformanceCounter(), 5'021'500);
  EXPECT_EQ(QueryPerformanceFrequency(), 1'000'000);
  clock.Pass(9);
  EXPECT_EQ(GetTickCount(), 5030u);

  // Must happen before the local clock is destroyed.
  SetCurrentClock(nullptr);
  EXPECT_EQ(&CurrentClock() == &clock, false);
  EXPECT_EQ(QueryPerformanceFrequency(), 1'000'000'000);
  const uint64_t first = GetTickCount();
  const int64_t firstCount = QueryPerformanceCounter();
  EXPECT_GE(GetTickCount(), first);
  EXPECT_GE(QueryPerformanceCounter(), firstCount);
}

}  // namespace
}  // namespace nelvo::platform
