/*
 * Runs the parts of the board around the program itself: jogging by key and by step, the override
 * ramp, the limit switches, and the waits that hold a program. Most tests send host commands
 * through the harness, advance a manual clock pass by pass, and then read the board state or the
 * reply. Time moves only with those passes, so the number of passes and the milliseconds given for
 * each decide what has happened by the time of a check. The switch edges are tested without a
 * command, by handing switch states straight to the scan.
 */
#include <gtest/gtest.h>

#include "machine/protocol/CommandCodes.h"
#include "machine/protocol/LimitSwitchBits.h"
#include "machine/protocol/LpcManualFeed.h"
#include "machine/protocol/Requests.h"
#include "machine/protocol/StateBits.h"
#include "tests/simulator/SimHarness.h"

namespace nelvo::sim::test {
namespace {

using namespace machine::protocol;

// The same jog limit and ramp on every axis.
TLpcManualFeed UniformFeed(std::int16_t vMax, std::int16_t accel) {
  TLpcManualFeed feed;
  feed.vMax.fill(vMax);
  feed.a1.fill(accel);
  // The braking ramp is stored as a negative number, so it is the acceleration with its sign
  // turned.
  feed.a2.fill(static_cast<std::int16_t>(-accel));
  return feed;
}

TEST(KeyboardJogTest, HeldKeyJogsWithGrowingSegmentsAndBrakesWhenTheKeysTimeOut) {
  TSimHarness h;
  h.Cmd(ManualFeedWriteRequest(UniformFeed(1000, 100)));
  h.Cmd(
      Payload(CNC_F00R, TSimHarness::Word(1000)));  // manual mode: feed 1000, factor at full scale
  h.Cmd("CC 01 01");
  // A reference into the board, so each later look at it sees the current speed without asking
  // again.
  const auto& x = h.board().Jog.Axis(0);
  std::int32_t lastSpeed = 0;
  for (int tick = 1; tick <= 8; ++tick) {
    // Eight passes of 1 ms make one round, and the speed has to be higher after each of the eight
    // rounds.
    h.Passes(8, 1);
    EXPECT_GT(x.Speed, lastSpeed) << tick;
    EXPECT_EQ(x.Direction, 1);
    lastSpeed = x.Speed;
  }
  EXPECT_GT(h.state().M0[0], 0);
  // No further jog command: after about three watchdog checks the keys go.
  ASSERT_TRUE(h.RunUntil([&] { return h.state().JogKeys == 0; }, 500));
  // The 64 are the eight rounds of 8 ms above; the 400 limit how long the keys may stay held
  // without a new jog command.
  EXPECT_LT(h.clock.TickCount(), 1000u + 64 + 400);
  ASSERT_TRUE(h.RunUntil([&] { return x.Speed == 0; }, 1000));
  h.Passes(50, 1);
  // The position is taken after 50 more passes, so that steps still under way at speed 0 are done,
  // and it must then stay the same for another 50.
  const std::int32_t stoppedAt = h.state().M0[0];
  h.Passes(50, 1);
  EXPECT_EQ(h.state().M0[0], stoppedAt);
  // The planner has to agree with the real position, or the next move would start from the wrong
  // place.
  EXPECT_EQ(h.state().PlannerPos[0], stoppedAt);
}

TEST(KeyboardJogTest, NegativeKeyAndTheFeedLimit) {
  TSimHarness h;
  h.Cmd(ManualFeedWriteRequest(UniformFeed(1000, 400)));
  h.Cmd(Payload(CNC_F00R, TSimHarness::Word(600)));
  h.Cmd("CC 01 22");  // y, negative
  const auto& y = h.board().Jog.Axis(1);
  for (int i = 0; i < 10; ++i) {
    // The key is sent again in every round, because without it the watchdog would release the key.
    h.Cmd("CC 01 22");
    h.Passes(8, 1);
  }
  // The feed of 600 is below the axis limit of 1000 and so decides the speed; the sign gives the
  // direction.
  EXPECT_EQ(y.Speed, -600);
  EXPECT_LT(h.state().M0[1], 0);
  EXPECT_EQ(h.state().M0[0], 0);
}

TEST(FeedRampTest, RunRampsTheOverrideUpAndPauseBringsItDownAndStopsTheSteps) {
  TSimHarness h;
  h.StartAutomatic(2000);
  std::uint16_t& override = h.state().EffectiveOverride;
  // The first step of 250 comes with the first pass, and the next only when 25 ms have gone by:
  // nothing after 24 ms, 500 after one more.
  h.Passes(1);
  EXPECT_EQ(override, 250);
  EXPECT_TRUE(h.board().Timer.Enabled());
  h.Passes(1, 24);
  EXPECT_EQ(override, 250);
  h.Passes(1, 1);
  EXPECT_EQ(override, 500);
  // From 500 to 2000 takes six steps of 250; the other four passes show that the ramp stops at the
  // factor and does not run past it.
  h.Passes(10, 25);
  EXPECT_EQ(override, 2000);
  h.Cmd("D9 00");
  h.Passes(1, 25);
  EXPECT_EQ(override, 1750);
  // Seven steps bring 1750 down to 0, and only there do the step timer and the ramp itself switch
  // off.
  h.Passes(10, 25);
  EXPECT_EQ(override, 0);
  EXPECT_FALSE(h.board().Timer.Enabled());
  EXPECT_FALSE(h.board().FeedRamp.Installed());
  // A lower override while running steps down towards it.
  h.Cmd("DC 00");
  h.Passes(12, 25);
  // In automatic mode this changes the factor alone; the override follows by 250 each 25 ms, from
  // 2000 by way of 1750 down to 1000.
  h.Cmd(Payload(CNC_F00R, TSimHarness::Word(1000)));
  h.Passes(1, 25);
  EXPECT_EQ(override, 1750);
  h.Passes(10, 25);
  EXPECT_EQ(override, 1000);
}

TEST(LimitSwitchTest, ByteOperationsOnTheRecord) {
  TSimHarness h;
  struct TCase {
    std::uint8_t mode, value, before, after;
  };
  const TCase cases[] = {
      {lsSET_BITS, 0x0F, 0x30, 0x3F},
      {lsCLR_BITS, 0x0F, 0x3C, 0x30},
      {lsSET_BYTE, 0x0F, 0x30, 0x0F},
      {3, 0xFF, 0x30, 0x30},  // unknown mode: refused
  };
  for (const TCase& c : cases) {
    // Each case starts from its own value, written straight into the record. Clearing 0x0F from
    // 0x3C, for example, leaves 0x30.
    h.state().LimitSwitches.AxisLockNeg = c.before;
    const TBytes reply =
        h.Cmd(Payload(CNC_SET_LIMIT_SWITCH_CONFIGR, {1, lsSET_AXIS_LOCK_NEG, c.mode, c.value}));
    ASSERT_EQ(reply.size(), 30u);
    // The record begins after the two bytes of code and length, and the lock mask for the negative
    // side is its byte 4. The mode is widened to int because a uint8_t would print as a character.
    EXPECT_EQ(reply[2 + 4], c.after) << int{c.mode};
  }
}

TEST(LimitSwitchTest, CaptureSetUps) {
  TSimHarness h;
  h.Cmd(Payload(CNC_SETM0, Longs({10, 20, 30, 40})));
  TBytes reply = h.Cmd(LimitSwitchReadRequest(lsINIT_CAPTURE_STD));
  // The read request applies nothing.
  EXPECT_EQ(TLimitSwitchParams::unpack(std::span(reply).subspan(2)).CapturedPosition, (TAxes{}));
  // The leading 1 makes this a write, so the same operation that the read request left alone now
  // takes effect.
  reply = h.Cmd(Payload(CNC_SET_LIMIT_SWITCH_CONFIGR, {1, lsINIT_CAPTURE_STD}));
  auto ls = TLimitSwitchParams::unpack(std::span(reply).subspan(2));
  EXPECT_EQ(ls.CapturedPosition, (TAxes{16777215, 16777215, 16777215, 16777215}));
  EXPECT_EQ(ls.Capture, 0xAC);
  EXPECT_EQ(ls.CaptureTrigEdge, 0xAC);

  // The third byte picks the axis: 2 sets one value, while 4 announces values for all four axes.
  TBytes one{1, lsSET_CAPTURE_VALUE, 2};
  PutLong(one, -5);
  h.Cmd(Payload(CNC_SET_LIMIT_SWITCH_CONFIGR, one));
  EXPECT_EQ(h.state().LimitSwitches.CapturedPosition[2], -5);
  TBytes all{1, lsSET_CAPTURE_VALUE, 4};
  const TBytes values = Longs({1, 2, 3, 4});
  all.insert(all.end(), values.begin(), values.end());
  h.Cmd(Payload(CNC_SET_LIMIT_SWITCH_CONFIGR, all));
  EXPECT_EQ(h.state().LimitSwitches.CapturedPosition, (TAxes{1, 2, 3, 4}));
  // Setting the capture mask also puts the captured positions back to 0, so the values 1 to 4 from
  // before are gone.
  h.Cmd(LimitSwitchByteRequest(lsSET_CAPTURE, lsSET_BYTE, 0x01));
  EXPECT_EQ(h.state().LimitSwitches.CapturedPosition, (TAxes{}));
  h.Cmd(Payload(CNC_SET_LIMIT_SWITCH_CONFIGR, {1, lsCAPTURE_ALL}));
  EXPECT_EQ(h.state().LimitSwitches.CapturedPosition, (TAxes{10, 20, 30, 40}));
  // This operation works on the machine position M0 and not on the captured values; the axes it
  // does not name keep 20 and 40.
  h.Cmd(Payload(CNC_SET_LIMIT_SWITCH_CONFIGR, {1, 12, 0, 0x12}));  // zero x and z
  EXPECT_EQ(h.state().M0, (TAxes{0, 20, 0, 40}));
}

TEST(LimitSwitchTest, WholeRecordAndItsShortForm) {
  TSimHarness h;
  TLimitSwitchParams params;
  params.Invert = 0x11;
  params.AxisLockedPos = 0x22;
  params.CapturedPosition = {5, 6, 7, 8};
  TBytes reply = h.Cmd(LimitSwitchWriteRequest(params));
  EXPECT_EQ(TLimitSwitchParams::unpack(std::span(reply).subspan(2)), params);
  // With two bytes of data, only State and Invert are given. The rest goes back to the values of a
  // new record, so 0x22 and the positions 5 to 8 from the first write must not survive.
  reply = h.Cmd(Payload(CNC_SET_LIMIT_SWITCH_CONFIGR, {1, lsSET_ALL, 0x01, 0x02}));
  TLimitSwitchParams shortForm;
  shortForm.State = 0x01;
  shortForm.Invert = 0x02;
  EXPECT_EQ(TLimitSwitchParams::unpack(std::span(reply).subspan(2)), shortForm);
}

TEST(LimitSwitchTest, SwitchEdgesLockAndCapture) {
  TSimHarness h;
  TLimitSwitchParams& ls = h.state().LimitSwitches;
  // State and inversion start at 0, so that the first scan sees both switches as rising edges.
  ls.State = 0;
  ls.Invert = 0;
  ls.Capture = END_POSX_MAX | END_POSY_MIN;
  ls.CaptureTrigEdge = END_POSX_MAX;  // x on the rising edge, y on the falling one
  h.state().M0 = {100, 200, 0, 0};
  h.board().LimitSwitches.Scan(END_POSX_MAX | END_POSY_MIN);
  EXPECT_EQ(ls.AxisLockedPos, END_POSX_MAX);  // the default lock masks
  EXPECT_EQ(ls.AxisLockedNeg, END_POSY_MIN);
  EXPECT_EQ(ls.Captured, END_POSX_MAX);
  EXPECT_EQ(ls.CapturedPosition[0], 100);
  h.state().M0 = {150, 250, 0, 0};
  // Both switches fall now. Only y captures on this edge and takes 250; x keeps the 100 of its
  // rising edge although it stands at 150.
  h.board().LimitSwitches.Scan(0);
  EXPECT_EQ(ls.AxisLockedPos, 0);
  EXPECT_EQ(ls.AxisLockedNeg, 0);
  EXPECT_EQ(ls.Captured, END_POSX_MAX | END_POSY_MIN);
  EXPECT_EQ(ls.CapturedPosition, (TAxes{100, 250, 0, 0}));
  EXPECT_EQ(ls.Dummy0, 2);
}

TEST(BlockingWaitTest, DwellHoldsTheProgramWhileTheHostIsStillAnswered) {
  TSimHarness h;
  h.StartAutomatic();
  TBytes block{38, 4};
  PutLong(block, 1000);
  // Item 12 switches the coolant on behind the dwell of 1000 ms, so its output bit shows when the
  // program went on.
  block.insert(block.end(), {12, 0});
  h.Block(block);
  ASSERT_TRUE(h.RunUntil([&] { return h.board().Wait.Installed(); }, 100));
  const std::uint64_t start = h.clock.TickCount();
  ASSERT_TRUE(h.RunUntil([&] { return (h.state().DOutPort & pfCNC_M08_MASK) != 0; }, 2000));
  EXPECT_GE(h.clock.TickCount() - start, 1000u);
  EXPECT_LE(h.clock.TickCount() - start, 1010u);

  // The coolant is still on from the first block, so this second part looks at the wait itself and
  // not at the output.
  h.Block(block);
  ASSERT_TRUE(h.RunUntil([&] { return h.board().Wait.Installed(); }, 100));
  EXPECT_EQ(h.Cmd("F8 00").size(), 42u);
  h.Cmd("D6 00");  // program stop ends the dwell at once
  h.Passes(1, 1);
  EXPECT_FALSE(h.board().Wait.Installed());
  EXPECT_FALSE(h.state().Has(mbCNC_RUN));
}

TEST(BlockingWaitTest, InputWaitLastsUntilTheProgramIsStopped) {
  TSimHarness h;
  h.StartAutomatic();
  h.Block(Hex("1D 00 0C 00"));
  // Five seconds of board time pass, and the coolant item behind the wait must still not have run.
  h.Passes(500, 10);
  EXPECT_EQ(h.board().Wait.Kind(), TBlockingWait::TKind::InputWait);
  EXPECT_EQ(h.state().DOutPort & pfCNC_M08_MASK, 0);
  h.Cmd("D6 00");
  h.Passes(2, 1);
  EXPECT_FALSE(h.board().Wait.Installed());
}

TEST(ManualFeedTest, JogStepsMoveTheAxisByTheirStepInJogMode) {
  TSimHarness h;
  h.Cmd("DD 01 01");  // manual mode with jog
  h.Cmd(JogValueRequest(0, 1000));
  h.Cmd("B3 01 01");  // x plus
  h.Cmd("B3 01 01");
  // Two jog steps of 1000 add up to 2000. The test waits for them to end before it sends the step
  // back, and the extra passes further down show that the axis then stays where it is.
  ASSERT_TRUE(h.RunUntil([&] { return h.state().M0[0] == 2000; }, 20000));
  h.Cmd("BA 01 11");  // x minus
  ASSERT_TRUE(h.RunUntil([&] { return h.state().M0[0] == 1000; }, 20000));
  h.Passes(200, 1);
  EXPECT_EQ(h.state().M0[0], 1000);
  EXPECT_EQ(h.state().PlannerPos[0], 1000);
}

}  // namespace
}  // namespace nelvo::sim::test
