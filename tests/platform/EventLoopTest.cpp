/*
 * Drives an event loop and its timers with a clock that moves only when told to, so firing times
 * can be checked exactly and no test has to sleep. Handlers append to a list, mostly as a name and
 * the tick at which they ran, and the tests compare that list with the expected order. The rest
 * covers calls posted from other threads, quitting, handlers that throw or change the timers, wake
 * notifications, and what happens when loop and timer die in either order.
 */
#include "platform/EventLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace nelvo::platform {
namespace {

// The clock starts at 1000, so a first due time reads as 1000 plus the interval. Timers made by
// the tests are locals and are destroyed before the loop.
class EventLoopTest : public testing::Test {
protected:
  // A timer that logs "name@tick" each time it fires.
  std::unique_ptr<Timer> logging(const std::string& name, uint32_t intervalMs) {
    return std::make_unique<Timer>(loop, intervalMs, true, [this, name](Timer&) {
      fired.push_back(name + "@" + std::to_string(clock.TickCount()));
    });
  }
  // Advances in steps of stepMs up to totalMs, processing after each step.
  void step(uint32_t stepMs, uint32_t totalMs) {
    for (uint32_t t = 0; t < totalMs; t += stepMs) {
      clock.Advance(stepMs);
      loop.ProcessDue();
    }
  }

  // The loop is built on the clock, so the clock must be declared first; it is then also destroyed
  // last.
  ManualClock clock{1000};
  EventLoop loop{clock};
  std::vector<std::string> fired;
};

TEST_F(EventLoopTest, TimersFireOnTheirIntervalsEarliestFirst) {
  auto slow = logging("slow", 30);
  auto fast = logging("fast", 20);
  clock.Advance(19);
  EXPECT_EQ(loop.ProcessDue(), 0);
  // The shorter interval decides: 1000 + 20 = 1020, while the slow timer is due at 1030. The clock
  // stands at 1019 here, and 41 steps of 1 ms bring it to 1060, where both timers are due in the
  // same round.
  EXPECT_EQ(loop.NextDue(), 1020u);
  step(1, 41);
  EXPECT_EQ(fired, (std::vector<std::string>{"fast@1020", "slow@1030", "fast@1040", "slow@1060",
                                             "fast@1060"}));
}

TEST_F(EventLoopTest, MissedPeriodsFireOnceAndKeepThePhase) {
  auto timer = logging("t", 100);
  // The periods at 1100, 1200 and 1300 have all passed by 1350, yet the timer fires once. Its next
  // time stays on the original grid at 1400 instead of moving to 1350 + 100 = 1450.
  clock.Advance(350);
  EXPECT_EQ(loop.ProcessDue(), 1);
  EXPECT_EQ(loop.NextDue(), 1400u);
  clock.Advance(50);
  loop.ProcessDue();
  EXPECT_EQ(fired, (std::vector<std::string>{"t@1350", "t@1400"}));
}

TEST_F(EventLoopTest, OnlyAnEnabledTimerWithIntervalAndHandlerRuns) {
  Timer noHandler(loop, 10, true);
  auto disabled = logging("disabled", 10);
  disabled->SetEnabled(false);
  auto zero = logging("zero", 0);
  EXPECT_FALSE(noHandler.Running());
  EXPECT_FALSE(loop.NextDue().has_value());
  step(10, 50);
  EXPECT_TRUE(fired.empty());

  // Starting counts the interval from now.
  disabled->SetEnabled(true);
  // Both timers start at 1050, when the earlier steps have ended. The 10 ms timer is therefore due
  // at 1060, 1070 and 1080, and the 25 ms one at 1075.
  zero->SetInterval(25);
  step(5, 30);
  EXPECT_EQ(fired, (std::vector<std::string>{"disabled@1060", "disabled@1070", "zero@1075",
                                             "disabled@1080"}));
}

TEST_F(EventLoopTest, AHandlerThatChangesItsTimerRestartsOrStopsIt) {
  int ticks = 0;
  // The second tick, at 1020, sets the interval to 50, which counts from that moment and gives
  // 1070. The third tick disables the timer, so the remaining steps up to 1200 add nothing.
  Timer timer(loop, 10, true, [&](Timer& self) {
    ++ticks;
    if (ticks == 2) {
      self.SetInterval(50);
    }
    if (ticks == 3) {
      self.SetEnabled(false);
    }
    fired.push_back(std::to_string(clock.TickCount()));
  });
  step(5, 200);
  EXPECT_EQ(fired, (std::vector<std::string>{"1010", "1020", "1070"}));
  EXPECT_FALSE(timer.Enabled());
}

TEST_F(EventLoopTest, AHandlerMayDestroyItsOwnOrAnotherDueTimer) {
  std::unique_ptr<Timer> second;
  // Both timers are due at 1010, but the first removes the second before its turn, so the round
  // counts one call. Resetting its own pointer is the handler's last statement, because its
  // captures must not be used once the timer is gone.
  std::unique_ptr<Timer> first = std::make_unique<Timer>(loop, 10, true, [&](Timer&) {
    fired.push_back("first");
    second.reset();
    first.reset();
  });
  second = logging("second", 10);
  clock.Advance(10);
  EXPECT_EQ(loop.ProcessDue(), 1);
  EXPECT_EQ(fired, (std::vector<std::string>{"first"}));
  EXPECT_FALSE(loop.NextDue().has_value());
}

TEST_F(EventLoopTest, AHandlerThatProcessesTimersNeverReentersItself) {
  auto other = logging("other", 10);
  int depth = 0;
  int calls = 0;
  // The other timer fires at 1010 in the outer round and at 1020 in the inner one, hence two
  // entries. The waiting timer is due again at 1020 too, but its handler is still running and must
  // be skipped; depth would otherwise be 1 on entry.
  Timer waiting(loop, 10, true, [&](Timer&) {
    ++calls;
    EXPECT_EQ(depth++, 0);
    // A handler that waits while keeping the program responsive.
    clock.Advance(10);
    loop.ProcessDue();
    --depth;
  });
  clock.Advance(10);
  loop.ProcessDue();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(fired.size(), 2u);
}

TEST_F(EventLoopTest, RunForLetsTheManualClockPassAndRunEndsOnQuit) {
  auto timer = logging("t", 100);
  loop.RunFor(350);
  EXPECT_EQ(clock.TickCount(), 1350u);
  EXPECT_EQ(fired, (std::vector<std::string>{"t@1100", "t@1200", "t@1300"}));

  int ticks = 0;
  // Setting the handler restarts the interval at 1350, so the three ticks come at 1450, 1550 and
  // 1650, not at 1400, 1500 and 1600. The comparison is with exactly 3, so the tick at 1750
  // further down does not quit again.
  timer->SetOnTimer([&](Timer&) {
    if (++ticks == 3) {
      loop.Quit();
    }
  });
  loop.Run();
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(clock.TickCount(), 1650u);

  // A Quit before the loop runs makes it return at once, and only once.
  loop.Quit();
  loop.RunFor(1000);
  EXPECT_EQ(clock.TickCount(), 1650u);
  loop.RunFor(100);
  EXPECT_EQ(clock.TickCount(), 1750u);
}

// Changing the interval after the loop is gone must still work on the timer's own state and must
// not reach into the destroyed loop.
TEST(EventLoopLifetimeTest, ATimerMayOutliveItsLoop) {
  ManualClock clock;
  auto loop = std::make_unique<EventLoop>(clock);
  Timer timer(*loop, 10, true, [](Timer&) {});
  loop.reset();
  timer.SetInterval(20);
  EXPECT_EQ(timer.Interval(), 20u);
}

TEST_F(EventLoopTest, PostedCallsRunOnTheLoopsThreadInOrderBeforeTimers) {
  auto timer = logging("timer", 10);
  std::vector<std::thread::id> threads;
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i) {
      // The index is captured by value because the worker's loop variable is gone when the call
      // runs. The two lists need no lock, since the calls run on the thread that owns the loop and
      // the worker has been joined by then.
      loop.Post([&, i] {
        fired.push_back("post" + std::to_string(i));
        threads.push_back(std::this_thread::get_id());
      });
    }
  });
  worker.join();
  EXPECT_TRUE(fired.empty()) << "nothing runs before the loop does";

  clock.Advance(10);
  // The count covers three posted calls and one timer.
  EXPECT_EQ(loop.ProcessDue(), 4);
  EXPECT_EQ(fired, (std::vector<std::string>{"post0", "post1", "post2", "timer@1010"}));
  EXPECT_EQ(threads, std::vector<std::thread::id>(3, std::this_thread::get_id()));

  // A call that posts again is not re-entered: its follower waits a turn.
  fired.clear();
  loop.Post([&] {
    fired.push_back("first");
    loop.Post([&] { fired.push_back("second"); });
  });
  EXPECT_EQ(loop.ProcessDue(), 1);
  EXPECT_EQ(loop.ProcessDue(), 1);
  EXPECT_EQ(fired, (std::vector<std::string>{"first", "second"}));
}

TEST_F(EventLoopTest, ARaisingHandlerNeitherStopsItsTimerNorDropsLaterCalls) {
  std::vector<std::string> errors;
  loop.SetErrorHandler([&](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      errors.push_back(e.what());
    }
  });
  int ticks = 0;
  // This timer is due before the steady one in each round, so the steady entries show that a throw
  // does not cut the round short. The errors arrive in the order of the calls, posted ones first,
  // and the timer keeps its 10 ms grid: 1010, 1020, next 1030.
  Timer raising(loop, 10, true, [&](Timer&) {
    ++ticks;
    throw std::runtime_error("tick " + std::to_string(ticks));
  });
  auto steady = logging("steady", 10);
  loop.Post([] { throw std::runtime_error("posted"); });
  loop.Post([&] { fired.push_back("after"); });
  step(10, 20);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(fired, (std::vector<std::string>{"after", "steady@1010", "steady@1020"}));
  EXPECT_EQ(errors, (std::vector<std::string>{"posted", "tick 1", "tick 2"}));
  EXPECT_EQ(loop.NextDue(), 1030u);
}

TEST_F(EventLoopTest, WithoutAHandlerTheFirstErrorIsRaisedAfterTheWholeRound) {
  loop.Post([] { throw std::runtime_error("first"); });
  loop.Post([] { throw std::runtime_error("second"); });
  loop.Post([&] { fired.push_back("third"); });
  auto timer = logging("timer", 5);
  clock.Advance(5);
  // The inner catch checks which error came out and then rethrows it, so that the macro can still
  // check its type. The second error is not kept for later: the next round returns 0 and raises
  // nothing.
  EXPECT_THROW(
      {
        try {
          loop.ProcessDue();
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "first");
          throw;
        }
      },
      std::runtime_error);
  EXPECT_EQ(fired, (std::vector<std::string>{"third", "timer@1005"}));
  EXPECT_EQ(loop.ProcessDue(), 0);
}

TEST_F(EventLoopTest, TheNotifierHearsPostsAndTimerChanges) {
  // Atomic because the notifier may run on the thread that posts.
  std::atomic<int> wakes{0};
  loop.SetWakeNotifier([&] { ++wakes; });
  Timer timer(loop, 10, false, [](Timer&) {});
  // How many wakes adding a timer causes is left open as long as there is at least one; later
  // counts are taken relative to this value.
  const int afterAdd = wakes;
  EXPECT_GE(afterAdd, 1);
  timer.SetEnabled(true);
  EXPECT_EQ(wakes, afterAdd + 1);
  std::thread([&] { loop.Post([] {}); }).join();
  EXPECT_EQ(wakes, afterAdd + 2);
  // Clearing the notifier matters beyond the last check: the loop belongs to the fixture and
  // outlives the local counter that the notifier refers to.
  loop.SetWakeNotifier({});
  loop.Post([] {});
  EXPECT_EQ(wakes, afterAdd + 2);
}

TEST(EventLoopLifetimeTest, CallsStillQueuedAreDroppedWithTheLoop) {
  ManualClock clock;
  auto token = std::make_shared<int>(0);
  auto loop = std::make_unique<EventLoop>(clock);
  loop->Post([token] { ++*token; });
  // One reference is held here and one by the queued call's capture. When the count falls back to
  // 1 the call has been destroyed, and the value still being 0 shows that it never ran.
  EXPECT_EQ(token.use_count(), 2);
  loop.reset();
  EXPECT_EQ(token.use_count(), 1);
  EXPECT_EQ(*token, 0);
}

}  // namespace
}  // namespace nelvo::platform
