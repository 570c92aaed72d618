/*
 * Checks how the cursor thread turns held keys into one direction value per axis in the shared
 * parameters. Most checks call Sample() directly without starting the thread; the last one runs it
 * to test stopping. A plus key gives the axis bit 1, 2, 4 or 8, and a minus key gives the same bit
 * in both nibbles, such as 0x22 for y.
 */
#include "machine/controller/CursorThread.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <thread>

#include "machine/settings/CncParams.h"

namespace nelvo::machine {
namespace {

// The keys held down together and the value each of the four axes must then have.
struct SampleCase {
  std::initializer_list<int> keys;
  std::array<int32_t, 4> cursor;
};

TEST(CursorThreadTest, SampleWritesTheDirectionOfEachAxis) {
  const SampleCase cases[] = {
      {{CURSOR_BTN_POS_X, CURSOR_BTN_NEG_X}, {1, 0, 0, 0}},  // plus wins
      {{CURSOR_BTN_NEG_X}, {0x11, 0, 0, 0}},
      {{CURSOR_BTN_POS_Y}, {0, 2, 0, 0}},
      {{CURSOR_BTN_NEG_Y}, {0, 0x22, 0, 0}},
      {{CURSOR_BTN_NEG_Z}, {0, 0, 0x44, 0}},  // F1
      {{CURSOR_BTN_POS_Z}, {0, 0, 4, 0}},     // F2
      {{CURSOR_BTN_NEG_A}, {0, 0, 0, 0x88}},  // J
      {{CURSOR_BTN_POS_A, CURSOR_BTN_NEG_Y}, {0, 0x22, 0, 8}},
  };
  for (const auto& c : cases) {
    TCncParams params;
    TKeyStateTable keys;
    for (int key : c.keys) {
      keys.SetDown(key, true);
    }
    // Cleared first, so that the check at the end proves Sample() itself raised the flag.
    params.CursorChanged = false;
    TCursorThread thread(params, keys);
    thread.Sample();
    for (size_t axis = 0; axis < 4; ++axis) {
      EXPECT_EQ(params.Cursor[axis].load(), c.cursor[axis]) << "axis " << axis;
    }
    EXPECT_TRUE(params.CursorChanged.load());
  }
}

TEST(CursorThreadTest, NoKeyClearsTheAxesButLeavesCursorChanged) {
  TCncParams params;
  TKeyStateTable keys;
  TCursorThread thread(params, keys);
  // Both starting values are tried because a sample without keys must neither raise nor clear the
  // flag, even though it resets the axis.
  for (bool before : {false, true}) {
    params.Cursor[0] = 0x11;
    params.CursorChanged = before;
    thread.Sample();
    EXPECT_EQ(params.Cursor[0].load(), 0);
    EXPECT_EQ(params.CursorChanged.load(), before);
  }
}

TEST(CursorThreadTest, TerminateEndsTheWaitAtOnce) {
  TCncParams params;
  TKeyStateTable keys;
  keys.SetDown(CURSOR_BTN_POS_Y, true);
  params.CursorChanged = false;
  TCursorThread thread(params, keys);
  // An hour's period: only a wait that Terminate cuts short lets this end.
  thread.SetDeltaT(3600 * 1000);
  thread.Start();
  // The flag rises with the first sample, so the thread has done its work once before it is told
  // to stop.
  while (!params.CursorChanged.load()) {
    std::this_thread::yield();
  }
  thread.TerminateAndWait();
  EXPECT_TRUE(thread.Finished());
  EXPECT_EQ(params.Cursor[1].load(), 2);
}

}  // namespace
}  // namespace nelvo::machine
