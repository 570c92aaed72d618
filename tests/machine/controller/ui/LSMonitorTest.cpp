/*
 * Drives the limit switch monitor window against the ARM7 driver and its fake board. Values go
 * both ways: the Update methods bring switch states and capture positions from the controller to
 * the widgets, while clicks on Apply or a lock box go back as settings, packets or an event. The
 * tests set values on the controller's axes or click widgets, then look at the opposite side.
 */
#include "machine/controller/ui/LSMonitor.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "panels/ui/controls/BSLed.h"
#include "tests/machine/arm7/LpcFixture.h"
#include "tests/machine/controller/ui/UiApp.h"

namespace nelvo::machine {
namespace {

using protocol::CNC_SET_LIMIT_SWITCH_CONFIGR;

// The ARM7 driver on its fake board, as the monitor sees any controller.
class LSMonitorTest : public test::LpcFixture {
protected:
  static void SetUpTestSuite() { test::UiApp::Start(); }
  static void TearDownTestSuite() { test::UiApp::Stop(); }

  int LimitWrites() const {
    int n = 0;
    for (const auto& p : fake->Sent()) {
      // An empty packet has no first byte, so it is ruled out before the command byte is read.
      n += !p.empty() && p[0] == CNC_SET_LIMIT_SWITCH_CONFIGR;
    }
    return n;
  }
  TAxisIO& X() { return lpc->ControllerInfo().AxisIOGroup().GetAxis(0); }

  TfrmLSMonitor monitor;
};

TEST_F(LSMonitorTest, UpdatesWithoutControllerLeaveTheLeds) {
  // Lit by hand although the switch itself is off. The light surviving the two null calls shows
  // they touch nothing, and the first update with a controller puts it out.
  monitor.ledMin[1]->SetLight(true);
  monitor.UpdateState(nullptr);
  monitor.UpdateCaptured(nullptr);
  EXPECT_TRUE(monitor.ledMin[1]->LightOn());
  X().LimitMax().SetState(true);
  monitor.UpdateState(lpc.get());
  EXPECT_FALSE(monitor.ledMin[1]->LightOn());
  EXPECT_TRUE(monitor.ledMax[0]->LightOn());
}

TEST_F(LSMonitorTest, ApplyPutsTheDefaultsInForceAndSendsOnlyWhenConnected) {
  monitor.SetAC(lpc.get());
  monitor.UpdateDefaultSettings();
  monitor.chkInvertMinDef[0]->setChecked(true);
  monitor.chkLockPosMaxDef[2]->setChecked(true);
  monitor.btnApply->click();
  EXPECT_TRUE(X().LimitMin().InvertDef());
  EXPECT_TRUE(X().LimitMin().Invert());
  EXPECT_TRUE(lpc->ControllerInfo().AxisIOGroup().GetAxis(2).LimitMax().AxisLockPos());
  // Without a connection Apply still changes the controller's settings, but no packet leaves.
  EXPECT_EQ(LimitWrites(), 0);

  Connected();
  monitor.btnApply->click();
  // The count runs from the start of the test, so the single write also shows that connecting sent
  // none.
  EXPECT_EQ(LimitWrites(), 1);
}

TEST_F(LSMonitorTest, ShowsCapturePositionsAndRaisesTheLockEvent) {
  X().SetCapturePosition(12.3456);
  monitor.SetAC(lpc.get());
  monitor.UpdateCapture(lpc.get());
  // Positions are shown with three decimals, so 12.3456 is rounded to 12.346.
  EXPECT_EQ(monitor.edCapturePosition[0]->text(), "12.346 mm");
  EXPECT_EQ(monitor.edCapturePosition[1]->text(), "0.000 mm");

  std::vector<int> axes;
  monitor.SetOnLimitSwitchConfigChanged(
      [&](TfrmLSMonitor&, uint8_t command, const std::string& text, int axis) {
        EXPECT_EQ(command, lsSET_AXIS_LOCK_NEG);
        EXPECT_EQ(text, "change neg lock");
        axes.push_back(axis);
      });
  // The lock box and its default box raise the same event with the same command and text; only the
  // axis number tells the two clicks apart.
  monitor.chkLockMinN[3]->click();
  monitor.chkLockNegMinDef[1]->click();
  monitor.UpdateLockNeg(lpc.get());  // shown values raise nothing
  EXPECT_EQ(axes, (std::vector<int>{3, 1}));
}

TEST_F(LSMonitorTest, Screenshot) {
  X().LimitMin().SetState(true);
  X().LimitMin().SetEnabled(true);
  X().SetCapturePosition(12.3456);
  monitor.SetAC(lpc.get());
  monitor.SetInfo("Change values in Nelvo.ini or G-Code");
  monitor.UpdateDefaultSettings();
  monitor.UpdateState(lpc.get());
  monitor.UpdateCapture(lpc.get());
  const QImage shot = test::SaveScreenshot(monitor, "ls_monitor.png");
  // A point inside the LED, mapped to window coordinates because the screenshot covers the whole
  // window. Axis 0 is lit and axis 1 is not, so their colours must differ.
  const QPoint led = monitor.ledMin[0]->mapTo(&monitor, QPoint(9, 9));
  EXPECT_NE(shot.pixelColor(led),
            shot.pixelColor(monitor.ledMin[1]->mapTo(&monitor, QPoint(9, 9))));
  EXPECT_TRUE(monitor.chkStateMinEnabled[0]->isChecked());
}

}  // namespace
}  // namespace nelvo::machine
