/*
 * Sends sequence blocks to the simulated board and checks what becomes of their sub-commands on
 * the way from the ring through the interpreter into the queue and the board state. The harness
 * frames a block as the host would, and main-loop passes then take sub-commands out of the ring.
 * With DB 00 alone the step timer stays stopped, so items pile up in the queue and can be counted;
 * after StartAutomatic they are executed as well. The planner position changes when a sub-command
 * is interpreted and M0 follows when its item runs, which is why tests wait for M0.
 */
#include "simulator/SequenceInterpreter.h"

#include <gtest/gtest.h>

#include "machine/protocol/CommandCodes.h"
#include "machine/protocol/G92Records.h"
#include "machine/protocol/Requests.h"
#include "machine/protocol/StateBits.h"
#include "tests/simulator/SimHarness.h"

namespace nelvo::sim::test {
namespace {

using namespace machine::protocol;

TEST(SequenceInterpreterTest, CommandItemsRunInOrderAndUnknownCodesArePassedOver) {
  TSimHarness h;
  h.StartAutomatic();
  TBytes block = Hex("1C 04 D2 04 00 00 6E 02 03 00");
  // An arc, which the board does not execute, between two items that it does.
  block.insert(block.end(), {108, 17});
  // Fills the arc up to the 17 data bytes its length byte claims. Without them the block would not
  // divide into whole sub-commands, and the ring would refuse all of it.
  block.resize(block.size() + 17, 0);
  const TBytes tail = Hex("09 00 1C 02 39 30");
  block.insert(block.end(), tail.begin(), tail.end());
  h.Block(block);
  h.Passes(200, 1);
  EXPECT_EQ(h.state().CurrentTool, 3);
  EXPECT_TRUE(h.state().Has(mbCNC_T0X_REACHED_Mask));
  EXPECT_EQ(h.state().DOutPort & pfCNC_M03_MASK, pfCNC_M03_MASK);
  // The last program number came as a word.
  EXPECT_EQ(h.state().CurrentProgramNo, 12345);
  EXPECT_TRUE(h.board().Queue.Empty());
  EXPECT_EQ(h.board().Ring.Used(), 0);
}

TEST(SequenceInterpreterTest, ProgramNumberAsLong) {
  TSimHarness h;
  h.StartAutomatic();
  h.Block(Hex("1C 04 D2 04 00 00"));
  h.Passes(20, 1);
  EXPECT_EQ(h.state().CurrentProgramNo, 1234);
}

TEST(SequenceInterpreterTest, ProbingMoveHoldsTheRingUntilItEndsAlsoWithoutFeed) {
  TSimHarness h;
  h.StartAutomatic();
  h.Block(Hex("05 02 00 00 1E 00 1C 04 07 00 00 00"));
  // Feed, then the probe's sub-command: the hold stops the ring there.
  h.Passes(2, 0);
  EXPECT_TRUE(h.state().Has(kSequenceHold));
  // Of the 12 bytes sent, the feed took 4 and the probe 2, so the 6 of the program number are
  // still waiting behind the hold.
  EXPECT_EQ(h.board().Ring.Used(), 6);
  ASSERT_TRUE(h.RunUntil([&] { return h.state().Has(mbCNC_V0_REACHD_Mask); }, 200));
  EXPECT_EQ(h.state().Feed, 0);
  EXPECT_EQ(h.state().M0[2], -1);
  EXPECT_EQ(h.state().PlannerPos[2], -1);
  EXPECT_FALSE(h.state().Has(mbCNC_PROCESSING_RUNNING));
  ASSERT_TRUE(h.RunUntil([&] { return h.state().CurrentProgramNo == 7; }, 200));
  // A line after the probe starts from where the probe stopped.
  h.Block(Hex("65 0B 00 00 00 00 00 00 00 58 02 00 00"));  // z to 0 at 600 mm/min
  ASSERT_TRUE(h.RunUntil([&] { return h.state().M0[2] == 0 && h.board().Queue.Empty(); }, 5000));
}

TEST(SequenceInterpreterTest, AutomaticModeReleasesTheProbeHold) {
  TSimHarness h;
  h.Block(Hex("1E 00 1C 04 07 00 00 00"));
  h.Passes(3);
  EXPECT_TRUE(h.state().Has(kSequenceHold));
  h.Cmd("DB 00");
  EXPECT_FALSE(h.state().Has(kSequenceHold));
}

TEST(SequenceInterpreterTest, LineToThePlannerPositionQueuesNothing) {
  TSimHarness h;
  h.Block(Hex("7E 19 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"));
  h.Passes(1);
  EXPECT_EQ(h.board().Ring.Used(), 0);
  EXPECT_TRUE(h.board().Queue.Empty());
}

TEST(SequenceInterpreterTest, FullQueueLeavesTheRestInTheRing) {
  TSimHarness h;
  h.Cmd("DB 00");  // automatic, step timer stopped: nothing is taken from the queue
  // Eight blocks of 40 two-byte commands make 320. The queue takes 255, so 65 commands, or 130
  // bytes, stay in the ring. The 400 passes exceed 320, so the full queue is the limit and not the
  // number of passes.
  for (int block = 0; block < 8; ++block) {
    TBytes commands;
    for (int i = 0; i < 40; ++i) {
      commands.insert(commands.end(), {12, 0});
    }
    h.Block(commands);
  }
  h.Passes(400);
  EXPECT_EQ(h.board().Queue.Count(), 255);
  EXPECT_EQ(h.board().Ring.Used(), (320 - 255) * 2);
}

TEST(SequenceInterpreterTest, SubCommandTooLargeForAnItemIsDroppedAlone) {
  TSimHarness h;
  h.Cmd("DB 00");
  // 30 data bytes are within the ring's limit of 41, so the block is stored and the drop happens
  // later, when the sub-command should become a queue item.
  TBytes block{7, 30};
  block.resize(32, 0);
  block.insert(block.end(), {12, 0});
  h.Block(block);
  h.Passes(2);
  ASSERT_EQ(h.board().Queue.Count(), 1);
  EXPECT_EQ(h.board().Queue.Pop()->Code(), 12);
}

TEST(SequenceInterpreterTest, LineOfWrongLengthIsPassedOver) {
  TSimHarness h;
  h.Cmd("DB 00");
  h.Block(Hex("68 04 00 10 27 00 0C 00"));
  h.Passes(2);
  ASSERT_EQ(h.board().Queue.Count(), 1);
  EXPECT_EQ(h.board().Queue.Pop()->Code(), 12);
  EXPECT_EQ(h.state().PlannerPos, (TAxes{}));
}

TEST(SequenceInterpreterTest, G92ItemsSetThePositionAndTheOffsetCancelFlag) {
  TSimHarness h;
  h.StartAutomatic();
  // The 17 data bytes are one mask byte and four longs. Mask 0x05 has bits 0 and 2 set, so x takes
  // 100 and z takes 300, while 200 and 400 are ignored.
  TBytes g92{35, 17, 0x05};
  const TBytes offsets = Longs({100, 200, 300, 400});
  g92.insert(g92.end(), offsets.begin(), offsets.end());
  h.Block(g92);
  h.Passes(1);
  EXPECT_EQ(h.state().PlannerPos, (TAxes{100, 0, 300, 0}));
  ASSERT_TRUE(h.RunUntil([&] { return h.state().M0[0] == 100; }, 100));
  EXPECT_EQ(h.state().M0, (TAxes{100, 0, 300, 0}));
  EXPECT_EQ(h.state().G92.Ofs, (TAxes{100, 0, 300, 0}));
  EXPECT_TRUE(h.state().Has(mbCNC_INFO_CHANGED));

  h.Block(Hex("24 00"));
  ASSERT_TRUE(h.RunUntil([&] { return h.state().G92.Flags == 1; }, 100));
  EXPECT_EQ(h.state().M0, (TAxes{}));
  TG92FlagCmd clear;
  clear.Mask = 1;
  clear.BitOperation = 1;
  EXPECT_EQ(ToHex(h.Cmd(G92FlagRequest(clear))), "AA 01 00");
}

}  // namespace
}  // namespace nelvo::sim::test
