/*
 * Checks the text and attributes the status display puts on its character screen. Commands change
 * the board state, refreshDisplay carries it to the screen, and the tests read cells back by
 * column and row. Some output is drawn by a command itself, without a refresh. The screen is held
 * by reference, so one variable shows the state after later refreshes too.
 */
#include "simulator/StatusDisplay.h"

#include <gtest/gtest.h>

#include "machine/protocol/CommandCodes.h"
#include "tests/simulator/SimHarness.h"

namespace nelvo::sim::test {
namespace {

using namespace machine::protocol;

// Cuts exactly length cells out of a row, so the expected strings must include the padding blanks;
// this is how alignment and leftovers of longer text are checked.
std::string At(const TScreen& screen, int column, int row, std::size_t length) {
  return screen.Row(row).substr(static_cast<std::size_t>(column), length);
}

TEST(StatusDisplayTest, PositionsInMillimetresRightAlignedWithTheirUnit) {
  TSimHarness h;
  h.sim.startDisplay();
  const TScreen& screen = h.sim.Screen();
  EXPECT_EQ(At(screen, 2, 4, 12), "POSITION M0:");
  for (int row : {6, 8, 10, 12}) {
    EXPECT_EQ(At(screen, 2, row, 14), std::string(1, "XYZA"[(row - 6) / 2]) + ":    0.000 mm");
  }
  // No resolution has been sent, so the start-up value applies, at which a step is 0.005 mm: 200
  // steps show as 1.000, -1 as -0.005 and 2000000 as 10000.000, which fills the nine columns.
  h.Cmd(Payload(CNC_SETM0, Longs({200, -1, 0, 2000000})));
  h.sim.refreshDisplay();
  EXPECT_EQ(At(screen, 4, 6, 9), "    1.000");
  EXPECT_EQ(screen.AttrAt(4, 6), TScreen::kValue);
  EXPECT_EQ(At(screen, 14, 6, 2), "mm");
  EXPECT_EQ(At(screen, 4, 8, 9), "   -0.005");
  EXPECT_EQ(At(screen, 4, 12, 9), "10000.000");
}

TEST(StatusDisplayTest, OutputsAreDrawnWhenTheyChangeOnly) {
  TSimHarness h;
  h.sim.startDisplay();
  TScreen& screen = h.sim.Screen();
  EXPECT_EQ(At(screen, 50, 10, 13), "A04: (vacuum)");
  EXPECT_EQ(At(screen, 66, 10, 3), "OFF");
  EXPECT_EQ(At(screen, 66, 11, 4), "OFF ");
  EXPECT_EQ(At(screen, 66, 15, 3), " ON");  // the clamp is locked after the boot
  h.Cmd("D1 00");
  h.sim.refreshDisplay();
  EXPECT_EQ(At(screen, 66, 14, 3), " ON");
  h.Cmd("F6 00");
  h.sim.refreshDisplay();
  EXPECT_EQ(At(screen, 66, 10, 3), " ON");
  EXPECT_EQ(screen.AttrAt(66, 10), TScreen::kOn);
  EXPECT_EQ(screen.AttrAt(66, 11), TScreen::kValue);
  // Overwrites the cells behind the display's back. As the output has not changed since the last
  // refresh, the marks must survive the next one.
  screen.Print(66, 10, "xxx");
  h.sim.refreshDisplay();
  EXPECT_EQ(At(screen, 66, 10, 3), "xxx");
}

TEST(StatusDisplayTest, StatusRowsAndModes) {
  TSimHarness h;
  h.Cmd(Payload(CNC_F00R, TSimHarness::Word(1234)));
  h.Cmd("DB 00");
  h.Cmd("D9 00");
  h.Cmd("E1 00");
  h.StartAutomatic();
  h.Block(Hex("1C 04 1E 00 00 00 6E 02 07 00"));
  h.Passes(100, 1);
  h.sim.refreshDisplay();
  const TScreen& screen = h.sim.Screen();
  // The row shows the 2000 that StartAutomatic sends and not the 1234 from the start of the test.
  EXPECT_EQ(At(screen, 2, 16, 23), "Feed:     2000.0 mm/min");
  EXPECT_EQ(At(screen, 2, 18, 16), "Tool:          7");
  EXPECT_EQ(At(screen, 2, 19, 16), "Line No:      30");
  EXPECT_EQ(At(screen, 2, 20, 21), "Buffer:        0 Byte");
  EXPECT_EQ(At(screen, 2, 24, 12), "Mode: AUTO  ");
  EXPECT_EQ(At(screen, 18, 24, 11), "Mode: RUN  ");
  EXPECT_EQ(At(screen, 32, 24, 15), "Simulation: ON ");
}

TEST(StatusDisplayTest, WorkZeroAndOffsetBlocks) {
  TSimHarness h;
  h.Cmd(Payload(CNC_SETM0, Longs({1000, 0, 0, 0})));
  // The offset of 200 steps adds to the M0 of 1000 set above: 1200 steps of 0.005 mm give the
  // 6.000 mm expected below.
  TBytes setw{0};
  PutLong(setw, 200);
  h.Cmd(Payload(CNC_SETW, setw));
  const TScreen& screen = h.sim.Screen();
  // Drawn at once by the command, from the reader's side.
  EXPECT_EQ(At(screen, 22, 6, 15), "X:     6.000 mm");
  EXPECT_EQ(At(screen, 22, 13, 9), "Act WP  0");
  h.sim.refreshDisplay();
  EXPECT_EQ(At(screen, 28, 4, 3), "W0:");
  EXPECT_EQ(At(screen, 28, 5, 14), "X:    6.000 mm");
  EXPECT_EQ(At(screen, 28, 9, 11), "WPNo:     0");
  EXPECT_EQ(At(screen, 28, 11, 4), "G92:");
}

}  // namespace
}  // namespace nelvo::sim::test
