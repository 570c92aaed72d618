/*
 * Checks the state machine that turns held keys into cursor events for four axes. Each timer tick
 * reads the key table, and a change or a due repeat calls the handler, which records the time and
 * the state of the one axis under test. Some tests let the event loop deliver the ticks on a
 * manual clock, others call onTimer() directly, where time stands still. A key passes through
 * pressed, held, released and idle, after which the axis falls silent.
 */
#include "machine/controller/LpcCursor.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/EventLoop.h"

namespace nelvo::machine {
namespace {

struct Event {
  uint64_t time;
  TCursorKey axis;  // the axis under test as the event gave it
};

class LpcCursorTest : public testing::Test {
protected:
  LpcCursorTest() {
    // Records the watched axis only, so a test must set its index before the first tick it cares
    // about.
    cursor.SetOnCursorChanged([this](TLpcCursor& sender, const TCursorKeys& state) {
      EXPECT_EQ(&sender, &cursor);
      events.push_back({clock.TickCount(), state[watched]});
    });
  }

  // Lets ms pass in timer ticks.
  void Run(uint64_t ms) {
    // Advances in steps of 10 ms and serves the loop after each, so every tick sees its own time.
    // A span that is no multiple of 10 is rounded up.
    for (uint64_t t = 0; t < ms; t += 10) {
      clock.Advance(10);
      loop.ProcessDue();
    }
  }

  platform::ManualClock clock{0};
  platform::EventLoop loop{clock};
  TKeyStateTable keys;
  TLpcCursor cursor{loop, keys, clock};
  size_t watched = 0;
  std::vector<Event> events;
};

TEST_F(LpcCursorTest, AHeldKeyGivesPressRepeatsReleaseAndIdle) {
  watched = 1;
  cursor.Enable();
  // The first tick comes 10 ms after Enable: the press is seen at t = 10.
  keys.SetDown(CURSOR_BTN_POS_Y, true);
  Run(1000);
  keys.SetDown(CURSOR_BTN_POS_Y, false);
  Run(500);

  // The press at 10 repeats every 200 ms up to 810. The key goes up at t = 1000, so the tick at
  // 1010 reports the release in place of a repeat, and the next tick reports idle.
  const std::vector<uint64_t> times{10, 210, 410, 610, 810, 1010, 1020};
  ASSERT_EQ(events.size(), times.size());
  for (size_t i = 0; i < times.size(); ++i) {
    EXPECT_EQ(events[i].time, times[i]) << i;
  }
  EXPECT_EQ(events[0].axis.TriggerState, ctPressed);
  EXPECT_EQ(events[0].axis.KeyMask, 2);
  EXPECT_EQ(events[0].axis.KeyDownTime, 10);
  EXPECT_EQ(events[1].axis.TriggerState, ctHeld);
  EXPECT_EQ(events[4].axis.KeyMask, 2);
  EXPECT_EQ(events[5].axis.TriggerState, ctReleased);
  EXPECT_EQ(events[5].axis.KeyMask, 0);
  EXPECT_TRUE(events[5].axis.Changed);
  EXPECT_EQ(events[6].axis.TriggerState, ctIdle);
  EXPECT_FALSE(events[6].axis.Changed);
}

TEST_F(LpcCursorTest, AnInjectedPressCountsForOneTick) {
  cursor.SetCursorKeys(2);  // minus of x
  cursor.onTimer();
  cursor.onTimer();
  cursor.onTimer();
  // The fourth tick raises nothing: press, release and idle have already been reported.
  cursor.onTimer();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].axis.TriggerState, ctPressed);
  EXPECT_EQ(events[0].axis.KeyMask, 0x11);
  EXPECT_EQ(events[1].axis.TriggerState, ctReleased);
  EXPECT_EQ(events[2].axis.TriggerState, ctIdle);
  EXPECT_EQ(cursor.CursorKeys(), 0);
}

TEST_F(LpcCursorTest, PlusWinsAndIdleAxesRaiseNothing) {
  watched = 2;
  // With both keys of the axis down the mask is 4, the plus value, and not 0x44.
  keys.SetDown(CURSOR_BTN_POS_Z, true);
  keys.SetDown(CURSOR_BTN_NEG_Z, true);
  cursor.onTimer();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].axis.KeyMask, 4);
  // Between repeats the mask stays but no event is raised.
  cursor.onTimer();
  EXPECT_EQ(events.size(), 1u);
  EXPECT_EQ(cursor.CursorKey()[2].KeyMask, 4);
  EXPECT_EQ(cursor.CursorKey()[2].TriggerState, ctHeld);
}

TEST_F(LpcCursorTest, TheTimerRunsOnlyWhileEnabled) {
  keys.SetDown(CURSOR_BTN_POS_X, true);
  Run(100);
  EXPECT_TRUE(events.empty());
  cursor.Enable();
  EXPECT_TRUE(cursor.Enabled());
  Run(10);
  EXPECT_EQ(events.size(), 1u);
  cursor.Disable();
  EXPECT_FALSE(cursor.Enabled());
  // Had the timer kept running, this release would raise another event.
  keys.SetDown(CURSOR_BTN_POS_X, false);
  Run(100);
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(LpcCursorTest, SetHotKeyReplacesOneKeyOfAnAxis) {
  // The arguments are key code, axis and direction. A bad axis gives -1 and direction 0 gives -2,
  // and neither touches the table.
  EXPECT_EQ(cursor.SetHotKey(65, 4, 1), -1);
  EXPECT_EQ(cursor.SetHotKey(65, -1, 1), -1);
  EXPECT_EQ(cursor.SetHotKey(65, 0, 0), -2);
  EXPECT_EQ(cursor.CursorKeyCode(), DefaultCursorKeyCodes);

  EXPECT_EQ(cursor.SetHotKey(65, 3, 1), 0);
  EXPECT_EQ(cursor.SetHotKey(66, 3, -1), 0);
  // The table holds two keys per axis, plus before minus, so axis 3 has its keys at 2 * 3 = 6 and
  // at 7.
  EXPECT_EQ(cursor.CursorKeyCode()[6], 65);
  EXPECT_EQ(cursor.CursorKeyCode()[7], 66);

  watched = 3;
  keys.SetDown(66, true);
  cursor.onTimer();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].axis.KeyMask, 0x88);
}

}  // namespace
}  // namespace nelvo::machine
