/*
 * Checks a start/stop timer against a hand-moved clock, so elapsed times come out exact. The
 * fixture makes its own clock the current one before a test and withdraws it afterwards; tests set
 * absolute times with At and then read the timer. Record turns the three callbacks into strings in
 * one shared list, so their order relative to each other can be compared as well as their values.
 */
#include "panels/StartStopTimer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Clock.h"

namespace nelvo::panels {
namespace {

using TState = TStartStopTimer::TState;

class StartStopTimerTest : public testing::Test {
protected:
  void SetUp() override { platform::SetCurrentClock(&clock); }
  void TearDown() override { platform::SetCurrentClock(nullptr); }
  // Takes an absolute time and advances by the difference: At(2500) after At(1000) adds 1500.
  // Times must not run backwards, since ms is unsigned.
  void At(uint64_t ms) { clock.Advance(ms - clock.TickCount()); }
  void Record(TStartStopTimer& timer) {
    timer.OnStart = [this](TStartStopTimer*) { events.push_back("start"); };
    timer.OnStop = [this](TStartStopTimer* t) {
      events.push_back("stop " + std::to_string(t->ElapsedTime()));
    };
    timer.OnStateChange = [this](TStartStopTimer*, TState s) {
      events.push_back(s == TState::stStarted ? "started" : "stopped");
    };
  }

  platform::ManualClock clock{0};
  std::vector<std::string> events;
};

TEST_F(StartStopTimerTest, PauseKeepsTheTimeAndStopReportsIt) {
  TStartStopTimer timer;
  Record(timer);
  At(1000);
  timer.Run();
  At(2500);
  timer.Pause();
  EXPECT_FALSE(timer.isRunning());
  At(5000);
  EXPECT_EQ(timer.ElapsedTime(), 1500);
  timer.Run();
  At(6000);
  EXPECT_EQ(timer.ElapsedTime(), 2500);
  timer.Stop();
  EXPECT_EQ(timer.ElapsedTime(), 2500);
  EXPECT_EQ(timer.StopTime(), 2500);
  EXPECT_EQ(timer.ElapsedTimerStr(), "2.5");
  At(9000);
  timer.Stop();
  // Pause leaves no entry here, and the second Stop reports 2500 again although the clock has
  // moved on to 9000.
  const std::vector<std::string> expected{"start",   "started",   "start", "started",
                                          "stop 2500", "stopped", "stop 2500", "stopped"};
  EXPECT_EQ(events, expected);
  timer.Reset();
  EXPECT_EQ(timer.ElapsedTime(), 0);
  EXPECT_EQ(timer.StopTime(), 0);
}

TEST_F(StartStopTimerTest, ARunAcrossThe32BitWrapCountsRight) {
  At((uint64_t{1} << 32) - 700);
  TStartStopTimer timer;
  timer.Run();
  // 700 ms before the wrap plus 1300 after it make 2000.
  At((uint64_t{1} << 32) + 1300);
  EXPECT_EQ(timer.ElapsedTime(), 2000);
  EXPECT_EQ(timer.ElapsedTimerStr(), "2.0");
}

}  // namespace
}  // namespace nelvo::panels
