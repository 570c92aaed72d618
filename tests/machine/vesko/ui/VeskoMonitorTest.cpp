/*
 * Checks the monitor window in both directions: driver state is pulled into labels, buffer bar and
 * plot by Timer1Timer, and operations on the controls come out as frames on the fixture's board or
 * as entries in the driver's execution queue. The tests call Timer1Timer directly and advance the
 * fixture's clock by hand, so none of them waits for real time. Tests that look for sent frames
 * call Connect first.
 */
#include "machine/vesko/ui/VeskoMonitor.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <utility>

#include "machine/exec/ExecMoves.h"
#include "machine/vesko/ui/XYPlot.h"
#include "tests/machine/controller/ui/UiApp.h"
#include "tests/machine/vesko/VeskoFixture.h"

namespace nelvo::test {
namespace {

using machine::TfrmVeskoMonitor;

class VeskoMonitorTest : public VeskoFixture {
protected:
  static void SetUpTestSuite() { UiApp::Start(); }
  static void TearDownTestSuite() { UiApp::Stop(); }

  VeskoMonitorTest() { monitor.SetController(&driver); }

  // As a member of the derived class it is destroyed before the base fixture's members, so it does
  // not outlive a driver held there.
  TfrmVeskoMonitor monitor{clock};
};

TEST_F(VeskoMonitorTest, RefreshShowsTheFifoAndPlotsOnlyChanges) {
  driver.ControllerInfo().SetFreeBuf(16384);
  monitor.chkEnableMonitor->setChecked(true);
  monitor.Timer1Timer();
  // Label and bar show different quantities: with 16384 set as free, the label reads 0 and the bar
  // stands at 16384.
  EXPECT_EQ(monitor.lblFreeBuffer->text(), "0");
  EXPECT_EQ(monitor.pbBufffer->value(), 16384);
  const size_t points = monitor.sp_XYPlot1->sp_Position.points.size();
  EXPECT_EQ(points, 4u);  // the first refresh sees every axis anew
  monitor.Timer1Timer();
  EXPECT_EQ(monitor.sp_XYPlot1->sp_Position.points.size(), points);
  // Only the first axis moves, so one point is added to the four already there.
  driver.ControllerInfo().SetM0(core::TCVector(1, 0, 0, 0));
  monitor.Timer1Timer();
  EXPECT_EQ(monitor.sp_XYPlot1->sp_Position.points.size(), points + 1);
  EXPECT_EQ(monitor.lblAxes[0]->text(), "0001.0000");
}

TEST_F(VeskoMonitorTest, SpeedBarChangesWithin100msSendOnce) {
  Connect();
  monitor.sbSpeedRate->setValue(500);
  // The three changes fall at 0, 50 and 150 ms. The first sends, the second is within 100 ms of it
  // and does not, and the third sends again, which makes two frames.
  clock.Advance(50);
  monitor.sbSpeedRate->setValue(600);
  EXPECT_EQ(board->FramesOf(machine::rCMD_SETSPINDLE_SPEED_RATE).size(), 1u);
  clock.Advance(100);
  monitor.sbSpeedRate->setValue(700);
  EXPECT_EQ(board->FramesOf(machine::rCMD_SETSPINDLE_SPEED_RATE).size(), 2u);
}

TEST_F(VeskoMonitorTest, Button8QueuesTheLongRapidProgram) {
  monitor.Button8->click();
  // Has to stop the test on a mismatch, because back() on an empty queue is undefined.
  ASSERT_EQ(driver.ExecQueueCount(), 103u);
  const auto* last = dynamic_cast<const machine::TExecG00*>(driver.ExecQueue().back().get());
  ASSERT_NE(last, nullptr);
  for (int axis = 0; axis < 4; ++axis) {
    EXPECT_DOUBLE_EQ(last->P2().GetItem(axis), 182);
  }
  EXPECT_EQ(last->vIII(), 0);
}

TEST_F(VeskoMonitorTest, ControlsReachTheDriverAndABadEditIsReportedOnce) {
  Connect();
  monitor.edProgramNo->setText("12x");
  monitor.btnSetProramNo->click();
  EXPECT_EQ(reports.texts().size(), 1u);
  EXPECT_TRUE(board->frames.empty());
  // click() toggles, so the box must start checked for the next line to clear it.
  ASSERT_TRUE(monitor.chkRun->isChecked());
  monitor.chkRun->click();  // cleared: pause
  ASSERT_EQ(board->frames.size(), 1u);
  // The command code is the third byte of a frame.
  EXPECT_EQ(board->frames[0][2], machine::rCMD_SET_PROCESSING_STATE);
  monitor.Button("Button4")->click();
  EXPECT_TRUE(monitor.meInfo->toPlainText().endsWith("FA"));
  // isVisibleTo asks whether the button would show if the monitor were shown, so it works on a
  // window that never appears. click() above still fires on the hidden button.
  EXPECT_FALSE(monitor.Button("Button4")->isVisibleTo(&monitor));
}

TEST_F(VeskoMonitorTest, StaticCaptionsDesignTextsAndTimers) {
  QStringList captions;
  // Captions are gathered from the whole widget tree, so the check does not depend on where a
  // label sits.
  for (const QLabel* label : monitor.findChildren<QLabel*>()) {
    captions << label->text();
  }
  for (const char* caption :
       {"Axis X", "Axis C", "Program Line", "Speed rate", "Feed rate", "State:", "Motion Queue",
        "Automatic feed processing velocity [m/min]", "Manual feed processing velocity",
        "Position [mm]", "Digital out", "Digital in"}) {
    EXPECT_TRUE(captions.contains(caption)) << caption;
  }
  monitor.Timer1Timer();  // the refresh leaves the design texts alone
  for (const QLabel* label : {monitor.lblU, monitor.lblV}) {
    EXPECT_EQ(label->text(), "0000.0000");
  }
  for (const QLabel* label : {monitor.lblvB, monitor.lblvc, monitor.lblvKey[0], monitor.lblvKey[2],
                              monitor.lblSpeed}) {
    EXPECT_EQ(label->text(), "000.0");
  }
  EXPECT_EQ(monitor.lblDigitalOutputs->text(), "00000000");
  EXPECT_EQ(monitor.lblDigitalInputs->text(), "00000000");
  // Connected first, so that a frame sent by one of the three buttons would show up on the board.
  Connect();
  for (const auto& [name, caption] : {std::pair{"Button13", "Execute Program"},
                                      std::pair{"btnConnect", "Connect"},
                                      std::pair{"btnClrDisplay", "Clear Display"}}) {
    QPushButton* button = monitor.Button(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_EQ(button->text(), caption);
    EXPECT_TRUE(button->isVisibleTo(&monitor));
    button->click();
  }
  EXPECT_TRUE(board->frames.empty());  // those three do nothing
  ASSERT_NE(monitor.StatusBar1, nullptr);
  EXPECT_EQ(monitor.Timer1->interval(), 250);
  // chkEnableMonitor is untouched in this test and Timer1 stands still, whereas TmrAuto already
  // runs at the same 250 ms interval.
  EXPECT_FALSE(monitor.Timer1->isActive());
  EXPECT_EQ(monitor.TmrAuto->interval(), 250);
  EXPECT_TRUE(monitor.TmrAuto->isActive());
}

TEST_F(VeskoMonitorTest, Screenshot) {
  monitor.chkEnableMonitor->setChecked(true);
  // Draws a curve for the picture: over 20 steps of 100 ms the position grows quadratically to
  // 36.1 and the velocity linearly to 3.8.
  for (int i = 0; i < 20; ++i) {
    driver.ControllerInfo().SetM0(core::TCVector(i * i * 0.1, 0, 0, 0));
    driver.ControllerInfo().SetVelocity(core::TCVector(i * 0.2, 0, 0, 0));
    clock.Advance(100);
    monitor.Timer1Timer();
  }
  const QImage shot = SaveScreenshot(monitor, "vesko_monitor.png");
  EXPECT_GT(shot.width(), 300);
  EXPECT_TRUE(monitor.StatusBar1->isVisible());
}

}  // namespace
}  // namespace nelvo::test
