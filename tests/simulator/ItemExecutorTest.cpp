/*
 * Sends single sequence items to a simulated board and checks what each leaves in the board state.
 * The cases are a table of an item, a step that prepares the board and a step that checks it, and
 * one loop at the end plays them all. Each case gets a harness of its own, already in automatic
 * mode, so nothing carries over to the next. The check has to wait until ring and queue are both
 * empty, since the reply to the block does not show that the item has run.
 */
#include "simulator/ItemExecutor.h"

#include <gtest/gtest.h>

#include <functional>

#include "machine/protocol/CommandCodes.h"
#include "machine/protocol/LimitSwitchBits.h"
#include "machine/protocol/StateBits.h"
#include "tests/simulator/SimHarness.h"

namespace nelvo::sim::test {
namespace {

using namespace machine::protocol;

// One command item as the host sends it in a sequence block: the state it
// finds (after the run set-up) and what it must leave.
struct TItemCase {
  const char* name;
  TBytes subCommand;  // [code][length][data]
  // An ASSERT inside one of these functions ends that function alone; the loop below still goes on
  // to send the item.
  std::function<void(TSimHarness&)> before;
  std::function<void(TSimHarness&)> check;
};

// An item has the byte layout of a command payload, so G54S with a number and four longs carries 1
// + 16 = 17 data bytes.
TBytes Item(std::uint8_t code, const TBytes& data = {}) {
  return Payload(code, data);
}

TBytes Cat(TBytes a, const TBytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::uint16_t kSpindleBits = pfCNC_M03_MASK | pfCNC_M04_MASK;

std::vector<TItemCase> Cases() {
  const auto none = [](TSimHarness&) {};
  return {
      {"S00S sets the spindle speed", Item(CNC_S00S, TSimHarness::Word(1234)), none,
       [](TSimHarness& h) { EXPECT_EQ(h.state().SpindleSpeed, 1234); }},
      {"M04S turns a clockwise spindle counter-clockwise", Item(CNC_M04S),
       [](TSimHarness& h) {
         h.Cmd("D1 00");  // M03 from the host
         // With the speed at 0, the check can tell that the item itself puts in the maximum speed.
         h.state().SpindleSpeed = 0;
       },
       [](TSimHarness& h) {
         // Comparing under both masks also shows that the clockwise bit has gone.
         EXPECT_EQ(h.state().DOutPort & kSpindleBits, pfCNC_M04_MASK);
         EXPECT_EQ(h.state().SpindleSpeed, h.state().MaxSpindleSpeed);
       }},
      {"M05S stops the spindle", Item(CNC_M05S), [](TSimHarness& h) { h.Cmd("D2 00"); },
       [](TSimHarness& h) { EXPECT_EQ(h.state().DOutPort & kSpindleBits, 0); }},
      {"M09S turns the coolant off", Item(CNC_M09S),
       [](TSimHarness& h) {
         h.Cmd("D4 00");
         h.Cmd("F6 00");  // vacuum on, which stays
       },
       [](TSimHarness& h) {
         EXPECT_EQ(h.state().DOutPort & (pfCNC_M08_MASK | pfCNC_M10_MASK), pfCNC_M10_MASK);
       }},
      // A board paused by the host takes no item; the program's own run
      // finds the run bit off and the override down while steps still go.
      {"RUNS runs and ramps the override up", Item(CNC_RUNS),
       [](TSimHarness& h) {
         ASSERT_TRUE(
             h.RunUntil([&] { return h.state().EffectiveOverride == h.state().FeedFactor; }, 5000));
         // The ramp is stopped first so that it does not work on the override that is put to 0 by
         // hand below.
         h.board().FeedRamp.Stop();
         h.state().Clear(mbCNC_RUN);
         h.state().EffectiveOverride = 0;
       },
       [](TSimHarness& h) {
         EXPECT_TRUE(h.state().Has(mbCNC_RUN));
         EXPECT_TRUE(
             h.RunUntil([&] { return h.state().EffectiveOverride == h.state().FeedFactor; }, 5000));
         EXPECT_EQ(h.state().FeedFactor, 2000);
       }},
      {"MANS leaves automatic mode", Item(CNC_MANS),
       [](TSimHarness& h) { ASSERT_TRUE(h.state().Has(mbCNC_AUTOMATIC)); },
       [](TSimHarness& h) {
         EXPECT_FALSE(h.state().Has(mbCNC_AUTOMATIC));
         EXPECT_TRUE(h.state().Has(mbCNC_RUN));
       }},
      {"R00S requests the reference run", Item(CNC_R00S), none,
       [](TSimHarness& h) { EXPECT_EQ(h.state().ProcessingState2, mbCNC_R0_REACHED_Mask >> 16); }},
      {"M10S turns the vacuum on", Item(CNC_M10S), none,
       [](TSimHarness& h) { EXPECT_EQ(h.state().DOutPort & pfCNC_M10_MASK, pfCNC_M10_MASK); }},
      {"M11S turns the vacuum off", Item(CNC_M11S),
       [](TSimHarness& h) {
         h.Cmd("F6 00");
         h.Cmd("D4 00");  // coolant on, which stays
       },
       [](TSimHarness& h) {
         EXPECT_EQ(h.state().DOutPort & (pfCNC_M08_MASK | pfCNC_M10_MASK), pfCNC_M08_MASK);
       }},
      {"M68S locks the tool clamp", Item(CNC_M68S), [](TSimHarness& h) { h.Cmd("AE 00"); },
       [](TSimHarness& h) {
         EXPECT_TRUE(h.state().Has(mbCNC_TOOLCHUCK_LOCKED));
         EXPECT_EQ(h.state().DOutPort & pfCNC_M68_MASK, 0);
       }},
      {"M69S releases the tool clamp", Item(CNC_M69S),
       [](TSimHarness& h) { ASSERT_TRUE(h.state().Has(mbCNC_TOOLCHUCK_LOCKED)); },
       [](TSimHarness& h) {
         EXPECT_FALSE(h.state().Has(mbCNC_TOOLCHUCK_LOCKED));
         EXPECT_EQ(h.state().DOutPort & pfCNC_M68_MASK, pfCNC_M68_MASK);
       }},
      {"SET_LIMIT_SWITCH_CONFIGS configures the switches",
       Item(CNC_SET_LIMIT_SWITCH_CONFIGS, {lsSET_AXIS_LOCKED_POS, lsSET_BYTE, 0x28}), none,
       [](TSimHarness& h) {
         // The item's data start with the operation itself, while the real-time command
         // CNC_SET_LIMIT_SWITCH_CONFIGR has a leading 1 before it when it is to write.
         EXPECT_EQ(h.state().LimitSwitches.AxisLockedPos, 0x28);
         EXPECT_EQ(h.state().LimitSwitches.AxisLockedNeg, 0);
       }},
      {"G54S selects a work piece and its zero",
       Item(CNC_G54S, Cat({3}, Longs({10, -20, 30, -40}))),
       [](TSimHarness& h) { h.state().Clear(mbCNC_INFO_CHANGED); },
       [](TSimHarness& h) {
         EXPECT_EQ(h.state().WorkPiece.ActWorkPieceNumber, 3);
         EXPECT_EQ(h.state().WorkPiece.W0, (TAxes{10, -20, 30, -40}));
         EXPECT_TRUE(h.state().Has(mbCNC_INFO_CHANGED));
       }},
      {"G92_2S removes the offsets and keeps their flags", Item(CNC_G92_2S),
       [](TSimHarness& h) {
         h.state().M0 = {1000, 2000, 3000, 4000};
         h.state().G92.Ofs = {100, -200, 300, 0};
         // Cleared here so that the check sees the bit set by the item and not by an earlier
         // change.
         h.state().Clear(mbCNC_INFO_CHANGED);
       },
       [](TSimHarness& h) {
         // The offsets come off M0 axis by axis: 1000 - 100 = 900, 2000 + 200 = 2200, 3000 - 300 =
         // 2700, and the last axis with offset 0 stays at 4000.
         EXPECT_EQ(h.state().M0, (TAxes{900, 2200, 2700, 4000}));
         EXPECT_EQ(h.state().G92.Ofs, (TAxes{}));
         EXPECT_EQ(h.state().G92.Flags, 0);
         EXPECT_TRUE(h.state().Has(mbCNC_INFO_CHANGED));
       }},
      {"SET_DIGITAL_OUTS sets the mask bits whatever the value",
       Item(CNC_SET_DIGITAL_OUTS, Hex("00 00 05 00 01")), none,
       [](TSimHarness& h) {
         // The data are value, mask and operation, low byte first: mask 0x0005 with operation 1
         // sets bits 0 and 2 although the value is 0. In the next case operation 2 takes the same
         // mask out of 0x07, which leaves 0x02.
         EXPECT_EQ(h.state().DOutPort & 0x7F, pfCNC_A00_MASK | pfCNC_A02_MASK);
       }},
      {"SET_DIGITAL_OUTS clears the mask bits with another operation",
       Item(CNC_SET_DIGITAL_OUTS, Hex("FF FF 05 00 02")),
       [](TSimHarness& h) { h.state().DOutPort |= 0x07; },
       [](TSimHarness& h) { EXPECT_EQ(h.state().DOutPort & 0x7F, pfCNC_A01_MASK); }},
  };
}

TEST(ItemExecutorTest, EachCommandItemLeavesItsEffectOnTheBoard) {
  for (const TItemCase& c : Cases()) {
    // Puts the case name into each failure message, also into those from the before and check
    // functions.
    SCOPED_TRACE(c.name);
    TSimHarness h;
    h.StartAutomatic();
    c.before(h);
    ASSERT_EQ(h.Block(c.subCommand).size(), 4u);
    // The item has run once the engine has taken it from the queue.
    ASSERT_TRUE(
        h.RunUntil([&] { return h.board().Ring.Used() == 0 && h.board().Queue.Empty(); }, 5000));
    c.check(h);
  }
}

}  // namespace
}  // namespace nelvo::sim::test
