/*
 * Switches one window manager between two boards and then to none, and checks which monitor
 * windows remain visible. The limit-switch monitor is shared and follows the current board, while
 * the other two belong to one board type each and are hidden when another is chosen. The boards
 * and the clock are declared outside the inner block, so they outlive the windows that refer to
 * them.
 */
#include "main/ui/QtControllerWindows.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

#include "machine/arm7/LPCController.h"
#include "machine/arm7/ui/LpcMonitor.h"
#include "machine/controller/KeyStateTable.h"
#include "machine/controller/ui/LSMonitor.h"
#include "machine/vesko/VeskoController.h"
#include "machine/vesko/ui/VeskoMonitor.h"
#include "platform/EventLoop.h"
#include "tests/main/ui/QtAppTest.h"

namespace nelvo::main {
namespace {

class QtControllerWindowsTest : public test::QtAppTest {};

TEST_F(QtControllerWindowsTest, EachMonitorKeepsOnlyItsOwnBoard) {
  platform::ManualClock clock{0};
  platform::EventLoop loop{clock};
  machine::TKeyStateTable keys;
  machine::TLPCController lpc(loop, keys, clock, false);
  machine::VeskoController vesko(loop, keys, clock);
  {
    machine::TfrmLSMonitor switches;
    machine::TfrmLpcMonitor lpcMonitor(clock);
    machine::TfrmVeskoMonitor veskoMonitor(clock);
    // Declared after the monitors it is given, so it is destroyed before them.
    QtControllerWindows windows;
    windows.SetLimitSwitchMonitor(&switches);
    windows.SetLpcMonitor(&lpcMonitor);
    windows.SetVeskoMonitor(&veskoMonitor);
    for (QWidget* w : {static_cast<QWidget*>(&switches), static_cast<QWidget*>(&lpcMonitor),
                       static_cast<QWidget*>(&veskoMonitor)}) {
      w->show();
    }

    windows.SetController(&vesko);
    EXPECT_EQ(switches.AC(), &vesko);
    EXPECT_TRUE(switches.isVisible());
    EXPECT_TRUE(veskoMonitor.isVisible());
    EXPECT_FALSE(lpcMonitor.isVisible());
    EXPECT_TRUE(windows.LimitSwitchMonitorVisible());
    windows.RefreshLimitSwitchMonitor(vesko);  // shown: refreshed from the board

    // Choosing the other board hid this monitor, so it is shown again by hand; the check below
    // then proves that choosing its own board leaves it open.
    lpcMonitor.show();
    windows.SetController(&lpc);
    EXPECT_EQ(switches.AC(), &lpc);
    EXPECT_TRUE(lpcMonitor.isVisible());
    EXPECT_FALSE(veskoMonitor.isVisible());

    windows.SetController(nullptr);
    EXPECT_EQ(switches.AC(), nullptr);
    EXPECT_FALSE(switches.isVisible());
    EXPECT_FALSE(windows.LimitSwitchMonitorVisible());
    EXPECT_FALSE(lpcMonitor.isVisible());
  }
}

}  // namespace
}  // namespace nelvo::main
