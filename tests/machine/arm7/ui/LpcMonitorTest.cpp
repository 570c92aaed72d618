/*
 * Drives the LPC monitor window against a controller wired to a fake board and checks both
 * directions of the traffic. Values written into the controller's info appear in labels and check
 * boxes after a timer tick, while clicks and slider moves are judged by the packets the fake has
 * recorded. The window is bound to the controller in the fixture's constructor, and tests that
 * expect packets call Connected() first. The Qt application runs for the whole suite because no
 * widget may be built without it.
 */
#include "machine/arm7/ui/LpcMonitor.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "machine/protocol/CommandCodes.h"
#include "machine/protocol/StateBits.h"
#include "tests/machine/arm7/LpcFixture.h"
#include "tests/machine/controller/ui/UiApp.h"

namespace nelvo::test {
namespace {

namespace wire = machine::protocol;
using machine::kLpcStateBoxes;
using machine::TfrmLpcMonitor;

class LpcMonitorTest : public LpcFixture {
protected:
  static void SetUpTestSuite() { UiApp::Start(); }
  static void TearDownTestSuite() { UiApp::Stop(); }

  LpcMonitorTest() { monitor.SetController(lpc.get()); }

  // Looks the caption up in kLpcStateBoxes and returns the box at the same index, so the table and
  // chkState must keep one order. An unknown caption gives null, which the callers dereference at
  // once.
  QCheckBox* Box(const char* caption) {
    for (size_t i = 0; i < kLpcStateBoxes.size(); ++i) {
      if (std::string(kLpcStateBoxes[i].caption) == caption) {
        return monitor.chkState[i];
      }
    }
    return nullptr;
  }
  // Reduces each recorded packet to its first byte, the command code, so a test can compare the
  // order of commands without their payloads. An empty packet makes at(0) throw.
  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const auto& p : fake->Sent()) {
      codes.push_back(p.at(0));
    }
    return codes;
  }

  // As a member of the derived fixture, the window is destroyed before the controller that the
  // base fixture holds.
  TfrmLpcMonitor monitor{clock};
};

TEST_F(LpcMonitorTest, RefreshShowsFactorsAndTheMendedStateBits) {
  machine::TControllerInfo& info = lpc->ControllerInfo();
  // 16384 is the full-scale factor: it is displayed as 100.0 percent.
  info.SetSpindleSpeedFactor(16384);
  info.SetFeed(0);
  info.SetFeedFactor(5);
  monitor.lblFeedFactor->setText("keep");
  // The sum is 140032, or 0x22300, which is the hexadecimal text expected in the edit field.
  info.SetProcessingState(256 | 512 | 8192 | 131072);
  monitor.Timer1Timer();
  EXPECT_EQ(monitor.lblSpeedFactor->text(), "100.0");
  EXPECT_EQ(monitor.lblFeedFactor->text(), "keep");  // a feed of 0 divides nothing
  EXPECT_EQ(monitor.edProcessingState->text(), "22300");
  EXPECT_TRUE(Box("V0 reached")->isChecked());
  EXPECT_TRUE(Box("Application timeout flag")->isChecked());
  EXPECT_TRUE(Box("Jog")->isChecked());
  int checked = 0;
  for (QCheckBox* box : monitor.chkState) {
    checked += box->isChecked();
  }
  EXPECT_EQ(checked, 3);  // 131072 has no box
  // This box is ticked by hand to show that a refresh with state 0 clears the state boxes but
  // leaves this one alone.
  monitor.chkR0xReached->setChecked(true);
  info.SetProcessingState(0);
  monitor.Timer1Timer();
  EXPECT_FALSE(Box("Jog")->isChecked());
  EXPECT_TRUE(monitor.chkR0xReached->isChecked());
}

TEST_F(LpcMonitorTest, FeedBarChangesWithin100msSendOneOverride) {
  Connected();
  monitor.sbFeedRate->setValue(40);
  // The move to 60 comes 50 ms after the first one and is held back. The move to 70 comes 150 ms
  // after it, so a second override goes out.
  Run(50);
  monitor.sbFeedRate->setValue(60);
  EXPECT_EQ(fake->PayloadsOf(wire::CNC_F00R).size(), 1u);
  Run(100);
  monitor.sbFeedRate->setValue(70);
  EXPECT_EQ(fake->PayloadsOf(wire::CNC_F00R).size(), 2u);
}

TEST_F(LpcMonitorTest, PutMotionQueueSendsOneBlockUnderTheLinkLock) {
  Connected();
  monitor.btnMotion->click();
  EXPECT_EQ(Codes(), (std::vector<int>{wire::RS_RESET_PROGRAMFILER, wire::CNC_AUTR,
                                       fake->Sent().at(2).at(0), wire::CNC_RUNR}));
  // The third packet carries all motion records. Multi-byte values are little-endian: 0xD2, 0x04
  // is 0x04D2 = 1234, and 0x50, 0xC3 is 0xC350 = 50000.
  const auto block = fake->Sent().at(2);
  const std::vector<uint8_t> expected{
      28,  2,  0xD2, 0x04,                                          // program 1234
      12,  0,                                                       // M08
      5,   2,  0x88, 0x13,                                          // F 5000
      104, 11, 1,    0x50, 0xC3, 0,    0, 0, 0, 0x88, 0x13, 0, 0,   // X 50000
      28,  2,  0x3A, 0x15,                                          // program 5434
      12,  0,  28,   2,    0x2E, 0x16,                              // program 5678
      104, 11, 1,    0,    0,    0,    0, 0, 0, 0x88, 0x13, 0, 0};  // X 0
  // This must be an ASSERT, since with a shorter block the iterator arithmetic below would step in
  // front of its beginning. Comparing the tail leaves the bytes ahead of the records open.
  ASSERT_GE(block.size(), expected.size());
  EXPECT_EQ(std::vector<uint8_t>(block.end() - static_cast<long>(expected.size()), block.end()),
            expected);
  EXPECT_EQ(fake->Violations(), 0);
}

TEST_F(LpcMonitorTest, JogAndResetGoThroughTheDriver) {
  Connected();
  monitor.btnJog->click();
  monitor.btnReset->click();
  EXPECT_EQ(SentHex(), (std::vector<std::string>{"BA 03 AF 0A 00", "D7 00"}));
  EXPECT_EQ(fake->Violations(), 0);
}

TEST_F(LpcMonitorTest, TheDriverEventReportsGoToTheMemo) {
  monitor.Memo1->clear();
  monitor.ControllerConnected();
  monitor.ControllerError(17);
  monitor.TLPCController1Error();
  // The cursor event adds no line, so four calls leave three lines in the memo.
  monitor.CursorEvent();
  EXPECT_EQ(monitor.Memo1->toPlainText(),
            "Connection to NELVO Vesko successful...\n"
            "Error on NELVO Vesko controller, code: 17\n"
            "Error on connect");
}

TEST_F(LpcMonitorTest, Screenshot) {
  lpc->ControllerInfo().SetProcessingState(wire::mbCNC_AUTOMATIC | wire::mbCNC_JOG);
  lpc->ControllerInfo().SetSpindleSpeedFactor(16384);
  monitor.Timer1Timer();
  const QImage shot = SaveScreenshot(monitor, "lpc_monitor.png");
  EXPECT_GT(shot.width(), 300);
  EXPECT_EQ(monitor.windowTitle(), "NELVO Vesko Motion Control");
}

}  // namespace
}  // namespace nelvo::test
