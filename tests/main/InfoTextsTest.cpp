/*
 * Checks the texts for the current tool and for the board, which fall back to fixed wording when
 * there is no such tool or no board.
 */
#include "main/InfoTexts.h"

#include <gtest/gtest.h>

#include "core/CTool.h"
#include "core/CToolList.h"
#include "machine/settings/NelvoDeviceContext.h"
#include "tests/core/FreshTurret.h"

namespace nelvo::main {
namespace {

class InfoTextsTest : public test::FreshTurret {};

TEST_F(InfoTextsTest, TheToolCaptionNamesTheToolOrSaysItIsUnknown) {
  core::TMessageLogger log;
  core::TCToolList tools(&log, 5);
  tools.Get(3)->SetName("Mill");
  tools.Get(3)->SetDiameter(3.0);
  tools.Get(3)->SetFeed(600);
  // The tool number is padded to two digits, and diameter and feed get two decimals, so 3 reads
  // T03 and 600 reads F600.00.
  EXPECT_EQ(CurrentToolCaption(tools, 3), " T03: Mill, d=3.00mm, F600.00mm/min");
  EXPECT_EQ(CurrentToolCaption(tools, 5), "not identified tool");
  // A negative number has to give the fallback text rather than be used as an index.
  EXPECT_EQ(CurrentToolCaption(tools, -1), "not identified tool");
}

TEST(InfoTexts, TheBoardLinesSayNotAvailableWithoutABoard) {
  const TBoardInfoTexts off = BoardInfoTexts(nullptr);
  EXPECT_EQ(off.FirmwareVersion, "Firmware version: no firmware information available");
  EXPECT_EQ(off.Compilation, "Firmware build information not available");
  EXPECT_EQ(off.CpuName, "CPU name: not available");
  EXPECT_EQ(off.HardwareVersion, "Hardware version: not available");
  EXPECT_EQ(off.FirmwareName, "Controller: not available");
  // A plain local object is enough here, with no connection behind it; only the fields compared
  // below are filled.
  machine::TNelvoDeviceContext board;
  board.FirmwareVersion = "2.1";
  board.CPUName = "LPC2148";
  const TBoardInfoTexts on = BoardInfoTexts(&board);
  EXPECT_EQ(on.FirmwareVersion, "Firmware version: 2.1");
  EXPECT_EQ(on.CpuName, "CPU name: LPC2148");
}

}  // namespace
}  // namespace nelvo::main
