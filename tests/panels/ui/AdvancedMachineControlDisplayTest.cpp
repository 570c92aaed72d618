/*
 * Checks the advanced control panel as a live widget: its look after a disconnect, which clicks
 * reach a handler, and a tooltip that follows the cooling state. The tests reach child widgets
 * through the control enumeration, bind counting lambdas to the panel's callbacks and compare the
 * counts after an action. The second test shows the panel, since it clicks and takes a screenshot.
 */
#include "panels/ui/AdvancedMachineControlDisplay.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include "panels/ui/controls/JetControl.h"
#include "tests/panels/ui/PanelsUiTest.h"

namespace nelvo::panels {
namespace {

using A = TAmcdControl;

class AdvancedMachineControlDisplayTest : public PanelsUiTest {
protected:
  TAdvancedMachineControlDisplay panel;
};

TEST_F(AdvancedMachineControlDisplayTest, DisconnectedColoursAndSliders) {
  // Moved before the handlers are bound, so feed counts just the change made by SetDisconnected.
  // The speed slider was not moved, and its handler must stay silent.
  panel.Slider(A::sbFeed)->setValue(300);
  int feed = 0;
  int speed = 0;
  panel.onFeedChanged = [&](QObject*) { ++feed; };
  panel.onSpeedChanged = [&](QObject*) { ++speed; };
  panel.Label(A::mAValue)->setText("+0001.000");
  panel.SetDisconnected();
  EXPECT_EQ(feed, 1);
  EXPECT_EQ(speed, 0);
  EXPECT_EQ(panel.Label(A::mXvalue)->palette().color(QPalette::WindowText), QColor(0, 0x96, 0));
  EXPECT_EQ(panel.Label(A::lblFeed)->palette().color(QPalette::WindowText), QColor(0, 0, 0xC8));
  EXPECT_EQ(panel.Label(A::lblSpeed)->text(), "00000");
  EXPECT_EQ(panel.Label(A::mAValue)->text(), "+0001.000");
  EXPECT_FALSE(panel.Control(A::btnR0)->isEnabled());
}

TEST_F(AdvancedMachineControlDisplayTest, OnlyTheDesignedHandlersAreWired) {
  panel.SetManualMode();
  panel.resize(panel.minimumSize());
  panel.show();
  Settle();
  int r0 = 0;
  int manual = 0;
  panel.onBtnR00 = [&](QObject* s) {
    EXPECT_EQ(s, panel.Control(A::btnR0));
    ++r0;
  };
  panel.onBtnManual = [&](QObject*) { ++manual; };
  QTest::mouseClick(panel.Control(A::btnR0), Qt::LeftButton, {}, QPoint(36, 13));
  // This click must not raise onBtnManual; the direct call of btnManualClick further down does.
  QTest::mouseClick(panel.Control(A::btnManual), Qt::LeftButton, {}, QPoint(36, 13));
  EXPECT_EQ(r0, 1);
  EXPECT_EQ(manual, 0);
  panel.btnManualClick();
  EXPECT_EQ(manual, 1);
  panel.SetM08(1);
  EXPECT_EQ(panel.Control(A::btnM08)->toolTip(), "press button to switch off cooling");
  panel.Label(A::mXvalue)->setText("+0012.500");
  Settle();
  Screenshot(panel, "advanced_machine_control_display.png");
}

}  // namespace
}  // namespace nelvo::panels
