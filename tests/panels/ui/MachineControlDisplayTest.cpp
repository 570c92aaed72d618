/*
 * Checks the standard machine control panel as a live widget. State setters and mouse clicks go
 * in, and the tests read the result back from buttons, labels and sliders or from the callbacks,
 * which record the sender along with their argument. Many clicks depend on the mode, so tests
 * choose manual or automatic mode before clicking. The last test builds a full manual-mode picture
 * and saves it.
 */
#include "panels/ui/MachineControlDisplay.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <vector>

#include "tests/panels/ui/PanelsUiTest.h"

namespace nelvo::panels {
namespace {

using C = TMcdControl;

class MachineControlDisplayTest : public PanelsUiTest {
protected:
  TMachineControlDisplay panel;
};

TEST_F(MachineControlDisplayTest, WidgetsShowTheState) {
  QToolButton* m03 = panel.Button(C::btnM03);
  // The button starts disabled and becomes usable once a spindle state is set.
  EXPECT_FALSE(m03->isEnabled());
  panel.SetStateM03(1);
  EXPECT_TRUE(m03->isEnabled());
  EXPECT_EQ(m03->toolTip(), "press button to switch Spindle off");
  EXPECT_FALSE(m03->icon().isNull());
  EXPECT_EQ(panel.Button(C::sbtnM10)->property("groupIndex").toInt(), 1);
  panel.SetStateM10(1);
  EXPECT_TRUE(panel.Button(C::sbtnM10)->isChecked());
  panel.SetFastFeedbackState(4);
  // Feedback state 4 has no picture, so the icon must be empty.
  EXPECT_TRUE(panel.Button(C::btnFastFeedback)->icon().isNull());
  // Text colours go on the read-out at once, backgrounds live on it.
  panel.SetYValueColor(view::clRed);
  panel.SetLblFeedBkColor(view::clNavy);
  EXPECT_EQ(panel.Label(C::mYvalue)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(panel.Label(C::lblFeed)->palette().color(QPalette::Window), QColor(0, 0, 0x80));
  EXPECT_EQ(panel.LblFeedBkColor(), view::clNavy);
}

TEST_F(MachineControlDisplayTest, DisconnectingRaisesOnlyTheMovedSlider) {
  // Set before the handlers are bound, so this move is not counted. Disconnecting takes the slider
  // from 300 to 0 and raises one event; the speed slider does not move and raises none.
  panel.Slider(C::sbFeed)->setValue(300);
  int feed = 0;
  int speed = 0;
  panel.onFeedChanged = [&](QObject* s) {
    EXPECT_EQ(s, panel.Slider(C::sbFeed));
    ++feed;
  };
  panel.onSpeedChanged = [&](QObject*) { ++speed; };
  panel.SetDisconnected();
  EXPECT_EQ(feed, 1);
  EXPECT_EQ(speed, 0);
  EXPECT_EQ(panel.Slider(C::sbFeed)->value(), 0);
  EXPECT_EQ(panel.Label(C::lblMode)->text(), "off");
  EXPECT_EQ(panel.Label(C::mXvalue)->text(), "0000.0000");
  EXPECT_EQ(panel.Label(C::mXvalue)->palette().color(QPalette::WindowText), QColor(127, 127, 127));
}

TEST_F(MachineControlDisplayTest, WorkOffsetClickInManualMode) {
  panel.SetManualMode();
  std::vector<std::pair<QObject*, int>> raised;
  panel.OnBtnG54 = [&](QObject* s, int n) { raised.emplace_back(s, n); };
  QToolButton* g55 = panel.Button(C::btnG55);
  QTest::mouseClick(g55, Qt::LeftButton);
  ASSERT_EQ(raised.size(), 1u);
  // The handler gets a zero-based offset number: G54 is 0, so G55 is 1.
  EXPECT_EQ(raised[0], std::make_pair(static_cast<QObject*>(g55), 1));
  for (int i = 0; i < 9; ++i) {
    QToolButton* b = panel.Button(TMachineControlState::WorkOffsetButton(i));
    EXPECT_EQ(b->isChecked(), i == 1);
    // The active offset is put in button group 1 and the other eight in group 2.
    EXPECT_EQ(b->property("groupIndex").toInt(), i == 1 ? 1 : 2);
  }
  // A second click keeps G55 down: the state decides, not the toggle.
  QTest::mouseClick(g55, Qt::LeftButton);
  EXPECT_TRUE(g55->isChecked());
}

TEST_F(MachineControlDisplayTest, WorkOffsetClickAutomaticOrUnboundChangesNothing) {
  int raised = 0;
  panel.OnBtnG54 = [&](QObject*, int) { ++raised; };
  panel.SetAutomaticMode();
  // In automatic mode a work offset click neither reaches the bound handler nor leaves the button
  // down.
  QTest::mouseClick(panel.Button(C::btnG57), Qt::LeftButton);
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(panel.Button(C::btnG57)->isChecked());
  panel.SetManualMode();
  // Manual mode alone is not enough: with no handler bound the click must change nothing, and the
  // group number stays 0.
  panel.OnBtnG54 = nullptr;
  QTest::mouseClick(panel.Button(C::btnG57), Qt::LeftButton);
  EXPECT_FALSE(panel.Button(C::btnG57)->isChecked());
  EXPECT_EQ(panel.Button(C::btnG57)->property("groupIndex").toInt(), 0);
  // Offsets run from 0 to 8, so 9 matches none of them and no button is down.
  panel.SetActiveWorkpiece(9);
  for (int i = 0; i < 9; ++i) {
    EXPECT_FALSE(panel.Button(TMachineControlState::WorkOffsetButton(i))->isChecked());
  }
  const QString before = panel.Label(C::mXvalue)->text();
  // The axes used here are 0 to 3; index 4 must be ignored, and the X read-out is compared to show
  // it was not hit instead.
  panel.SetAxisValue(4, "1.0");
  EXPECT_EQ(panel.Label(C::mXvalue)->text(), before);
}

TEST_F(MachineControlDisplayTest, ValueClicksSetZeroAndButtonsDoNot) {
  panel.SetManualMode();
  std::vector<std::pair<QObject*, bool>> raised;
  // Clicking the read-out and clicking the button share one callback. The flag tells them apart:
  // true for the value label, false for the button.
  panel.onBtnSetWx = [&](QObject* s, bool zero) { raised.emplace_back(s, zero); };
  QTest::mouseClick(panel.Label(C::mXvalue), Qt::LeftButton);
  QTest::mouseClick(panel.Button(C::BtnSetWx), Qt::LeftButton);
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_EQ(raised[0], std::make_pair(static_cast<QObject*>(panel.Label(C::mXvalue)), true));
  EXPECT_EQ(raised[1], std::make_pair(static_cast<QObject*>(panel.Button(C::BtnSetWx)), false));
}

TEST_F(MachineControlDisplayTest, ScreenshotInManualMode) {
  // Must come first, because it resets the read-outs and the feed slider and would wipe out the
  // values set below.
  panel.SetDisconnected();
  panel.SetManualMode();
  panel.SetStateM03(1);
  panel.SetStateM08(2);
  panel.SetStateM68(2);
  panel.SetActiveWorkpiece(0);
  panel.SetAxisValue(0, "+0012.5000");
  panel.SetAxisValue(1, "-0003.2500");
  panel.SetAxisValue(2, "+0000.0000");
  panel.SetAxisValue(3, "+0090.0000");
  panel.SetJogModeCaption("continuous");
  panel.Slider(C::sbFeed)->setValue(400);
  // Fixes the size before showing, so the picture has known dimensions to compare at the end.
  panel.resize(panel.minimumSize());
  panel.show();
  Settle();
  const QImage shot = Screenshot(panel, "machine_control_display.png");
  EXPECT_EQ(shot.size(), panel.minimumSize());
}

}  // namespace
}  // namespace nelvo::panels
