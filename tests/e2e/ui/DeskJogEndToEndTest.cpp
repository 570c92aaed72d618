#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/CVector.h"
#include "machine/controller/NelvoController.h"
#include "main/ui/FrmCnc.h"
#include "main/ui/MemoWidget.h"
#include "panels/MachineControlState.h"
#include "panels/ui/MachineControlDisplay.h"
#include "platform/ui/QtEventLoopDriver.h"
#include "tests/e2e/SimProcess.h"
#include "tests/e2e/ui/DeskSession.h"

namespace nelvo::test {
namespace {

using panels::TMcdControl;

// The read-outs follow a report only when it moved an axis by more than a
// thousandth of a millimetre.
constexpr double kReadOutDeadBand = 0.0011;

// The operator works NelvoSim by hand from the real main window: the feed
// override and the jog-mode button on the panel, the arrow keys held on the
// keyboard while the window is the active one.
class DeskJogEndToEndTest : public DeskOnSimTest {
protected:
  void SetUp() override {
    DeskOnSimTest::SetUp();
    if (HasFatalFailure()) {
      return;
    }
    window->activateWindow();
    ASSERT_TRUE(RunUntil([&] { return QApplication::activeWindow() == window.get(); }));
  }

  double PanelX() const { return panel->Label(TMcdControl::mXvalue)->text().toDouble(); }
  double StatusBarX() const {
    const QString text = window->StatusPanel(0).text();
    EXPECT_TRUE(text.startsWith(" Mx: ")) << text.toStdString();
    return text.mid(5).toDouble();
  }

  // The feed override as the operator leaves it after dragging the slider.
  void SetFeedPercent(int percent) {
    QScrollBar& feed = *panel->Slider(TMcdControl::sbFeed);
    feed.setSliderDown(true);
    feed.setSliderPosition(feed.maximum() * percent / 100);
    feed.setSliderDown(false);
  }

  // Holds a key as X11 delivers it: the press, then every 30 ms an
  // auto-repeat (a release and a press, both marked repeated), then the
  // release. The X positions of the reports seen while it is held.
  std::vector<double> HoldKey(Qt::Key key, int ms) {
    std::vector<double> seen;
    Send(QEvent::KeyPress, key, false);
    QElapsedTimer held;
    held.start();
    while (held.elapsed() < ms) {
      WaitPumping(30);
      Send(QEvent::KeyRelease, key, true);
      Send(QEvent::KeyPress, key, true);
      seen.push_back(MachineX());
    }
    Send(QEvent::KeyRelease, key, false);
    return seen;
  }

  static void Send(QEvent::Type type, Qt::Key key, bool autoRepeat) {
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) {
      target = QApplication::activeWindow();
    }
    ASSERT_NE(target, nullptr);
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(target, &event);
  }

  // Waits until two reports 600 ms apart give the same X; that X.
  double SettledX() {
    double last = MachineX();
    for (;;) {
      WaitPumping(600);
      const double now = MachineX();
      if (now == last || Clock::now() > deadline) {
        return now;
      }
      last = now;
    }
  }
};

// Jogging off, the right arrow moves X continuously at the feed override
// while it is held; released, the axis brakes and stays.
TEST_F(DeskJogEndToEndTest, HeldRightArrowMovesXUntilReleased) {
  HoldKey(Qt::Key_Right, 500);
  EXPECT_EQ(SettledX(), 0.0) << "the feed override is closed after connecting";

  SetFeedPercent(50);
  const std::vector<double> seen = HoldKey(Qt::Key_Right, 1500);
  ASSERT_FALSE(seen.empty());
  EXPECT_GT(seen.back(), seen[seen.size() / 2]) << Memo();
  EXPECT_GT(seen[seen.size() / 2], seen.front());
  // The reports lag the axis, so the stop shows as a time: braking from
  // 1000 mm/min takes well under a second.
  QElapsedTimer braking;
  braking.start();
  const double stopped = SettledX();
  EXPECT_LT(braking.elapsed(), 3000) << "a released key must stop the axis";
  EXPECT_GE(stopped, seen.back());
  WaitPumping(1000);
  EXPECT_EQ(MachineX(), stopped);
  EXPECT_NEAR(PanelX(), stopped, kReadOutDeadBand);
  EXPECT_NEAR(StatusBarX(), stopped, kReadOutDeadBand);
  EXPECT_EQ(ac->ControllerInfo().M0().GetItem(1), 0.0);

  HoldKey(Qt::Key_Left, 1000);
  EXPECT_LT(SettledX(), stopped);
  window->grab().save(QString(NELVO_SCREENSHOT_DIR) + "/DeskJogEndToEnd.png");
}

// The jog-mode button switches to jog steps: each press and each repeat of
// the held key moves X by the mode's step, and nothing moves after release.
TEST_F(DeskJogEndToEndTest, JogModeButtonStepsXWhileTheKeyIsHeld) {
  SetFeedPercent(50);
  QToolButton& jogMode = *panel->Button(TMcdControl::btnJogMode);
  ASSERT_TRUE(jogMode.isEnabled());
  jogMode.click();
  ASSERT_TRUE(ac->ControllerInfo().JogInfo().Enabled());

  const std::vector<double> seen = HoldKey(Qt::Key_Right, 1000);
  ASSERT_FALSE(seen.empty());
  EXPECT_GT(seen.back(), 0.0) << Memo();
  // Mode 0 steps 1/1000 mm: the press and a repeat every 200 ms.
  const double stopped = SettledX();
  EXPECT_NEAR(stopped, 0.005, 0.0025);
  WaitPumping(1000);
  EXPECT_EQ(MachineX(), stopped);
  EXPECT_NEAR(StatusBarX(), stopped, kReadOutDeadBand);

  // Home steps on through the modes to jogging off.
  for (int i = 0; i < 3 && ac->ControllerInfo().JogInfo().Enabled(); ++i) {
    Send(QEvent::KeyPress, Qt::Key_Home, false);
    Send(QEvent::KeyRelease, Qt::Key_Home, false);
  }
  EXPECT_FALSE(ac->ControllerInfo().JogInfo().Enabled());
}

}  // namespace
}  // namespace nelvo::test
