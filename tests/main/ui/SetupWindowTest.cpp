/*
 * Tests the tool change dialog by itself, through the port that queues requests for it, and as
 * part of the main window. A request returns at once and its answer arrives later through a
 * callback, so the tests keep the event loop turning until it comes. A repeating timer plays the
 * operator and clicks a button whenever it finds the dialog visible. The last two tests check how
 * the main window connects its panel, the dialog and the limit-switch monitor.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/AppDataDir.h"
#include "core/CTool.h"
#include "core/CToolList.h"
#include "interpreter/CncProcessor.h"
#include "machine/controller/ui/LSMonitor.h"
#include "machine/settings/CncParams.h"
#include "main/InfoTexts.h"
#include "main/ui/FrmCnc.h"
#include "main/ui/QtSetupPort.h"
#include "main/ui/WindowSet.h"
#include "main/ui/dlgToolChange.h"
#include "panels/ui/MachineControlDisplay.h"
#include "platform/EventLoop.h"
#include "platform/Timer.h"
#include "platform/ui/QtEventLoopDriver.h"
#include "tests/main/ui/QtAppTest.h"

namespace nelvo::main {
namespace {

class SetupWindowTest : public test::QtAppTest {
protected:
};

TEST_F(SetupWindowTest, LayoutAndScreenshot) {
  TdlgToolChange dialog;
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Tool change");
  EXPECT_EQ(dialog.size(), QSize(354, 186));
  EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(dialog.Memo().geometry(), QRect(8, 8, 337, 121));
  EXPECT_TRUE(dialog.Memo().toPlainText().isEmpty());
  EXPECT_EQ(dialog.Memo().focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(dialog.StartButton().geometry(), QRect(210, 141, 35, 35));
  EXPECT_EQ(dialog.StopButton().geometry(), QRect(114, 141, 35, 35));
  EXPECT_EQ(dialog.StartButton().toolTip().toStdString(), "start program");
  EXPECT_EQ(dialog.StopButton().toolTip().toStdString(), "abort program");
  EXPECT_FALSE(dialog.StartButton().icon().isNull());

  // Empty strings count as lines of their own, which is why these seven entries must give seven
  // text blocks below.
  dialog.SetLines({"", "Chuck tool T3", "", "Tool name: Mill", "",
                   "And press the start button to proceed",
                   "or press the stop button to cancel program"});
  dialog.show();
  QApplication::processEvents();
  EXPECT_EQ(dialog.Memo().document()->blockCount(), 7);
  dialog.grab().save(QString(NELVO_SCREENSHOT_DIR) + "/TdlgToolChange.png");
}

TEST_F(SetupWindowTest, StartIsOkAndAbortIsCancelOpenedFromTheQueue) {
  QWidget owner;
  QtSetupPort port(owner);
  // Holds int although the callback passes bool: start is stored as 1 and abort as 0, giving the
  // expected {1, 0}.
  std::vector<int> answers;
  // The operator: start on the first dialog, abort on the second.
  std::vector<std::string> seen;
  QTimer operatorHand;
  QObject::connect(&operatorHand, &QTimer::timeout, [&port, &seen] {
    TdlgToolChange& dialog = port.ToolChangeDialog();
    if (!dialog.isVisible()) {
      return;
    }
    // The text is recorded before the click, so the size is already 1 for the first dialog, which
    // gets start; the second makes it 2 and gets abort.
    seen.push_back(dialog.Memo().toPlainText().toStdString());
    QTest::mouseClick(seen.size() == 1 ? &dialog.StartButton() : &dialog.StopButton(),
                      Qt::LeftButton);
  });
  operatorHand.start(20);
  // Two requests: the second waits for the first to close; neither opens
  // inside the call.
  port.OpenToolChange({"", "Chuck tool T3"}, [&answers](bool start) { answers.push_back(start); });
  port.OpenToolChange({"", "no tool available in torret"},
                      [&answers](bool start) { answers.push_back(start); });
  // Checked before any event is processed, so an answer given inside OpenToolChange would show up
  // here.
  EXPECT_TRUE(answers.empty());
  // Waits at least 10 ms a round for up to 200 rounds, about two seconds, so a missing answer
  // fails the comparison and does not hang the test.
  for (int i = 0; i < 200 && answers.size() < 2; ++i) {
    QTest::qWait(10);
  }
  operatorHand.stop();
  EXPECT_EQ(answers, (std::vector<int>{1, 0}));
  EXPECT_EQ(seen, (std::vector<std::string>{"\nChuck tool T3", "\nno tool available in torret"}));
}

TEST_F(SetupWindowTest, TheControllersTimersRunWhileTheDialogIsOpen) {
  platform::EventLoop loop;
  platform::QtEventLoopDriver driver(loop);
  QWidget owner;
  QtSetupPort port(owner);
  int ticks = 0;
  int ticksWhenOpen = -1;
  bool answered = false;
  // The status event: a controller timer asks on its first tick.
  platform::Timer controller(loop, 10, true, [&](platform::Timer&) {
    // Asks on the first tick alone; later ticks just count, which shows whether the timer keeps
    // running behind the open dialog.
    if (++ticks == 1) {
      port.OpenToolChange({"", "Chuck tool T3"}, [&answered](bool) { answered = true; });
    }
  });
  // The operator closes it once the controller ticked on, or gives up.
  int polls = 0;
  QTimer operatorHand;
  QObject::connect(&operatorHand, &QTimer::timeout, [&] {
    TdlgToolChange& dialog = port.ToolChangeDialog();
    if (!dialog.isVisible()) {
      return;
    }
    // A negative value means the dialog has not been seen yet. If it is first seen at tick 4, the
    // start button is clicked once tick 7 is reached. Polls are counted only while ticks fall
    // short, and the 51st such poll clicks anyway, so a stalled controller timer ends in a failed
    // check and not in a dialog left open.
    if (ticksWhenOpen < 0) {
      ticksWhenOpen = ticks;
    } else if (ticks >= ticksWhenOpen + 3 || ++polls > 50) {
      QTest::mouseClick(&dialog.StartButton(), Qt::LeftButton);
    }
  });
  operatorHand.start(20);
  for (int i = 0; i < 300 && !answered; ++i) {
    QTest::qWait(10);
  }
  operatorHand.stop();
  EXPECT_TRUE(answered);
  // Tells the two ways of closing apart: after giving up on a stalled timer, answered is true but
  // this count is too low.
  EXPECT_GE(ticks, ticksWhenOpen + 3);
}

TEST_F(SetupWindowTest, TheWindowBindsTheSetupButtonsAndShowsTheCurrentTool) {
  // Without a settings file, nothing saved by an earlier run can influence the window built below.
  std::filesystem::remove_all(core::AppDataDir() + "NelvoDesk.INI");
  platform::EventLoop loop;
  platform::QtEventLoopDriver driver(loop);
  MainContext context{platform::CurrentClock(), {}, {}, {}};
  TTfrmCnc window(loop, context);
  auto* panel = window.findChild<panels::TMachineControlDisplay*>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->onBtnSetWx && panel->onBtnSetWw && panel->onBtnTool && panel->onBtnR0 &&
              panel->OnBtnM68);

  CoreObjects& core = window.Core();
  core.Proc->ToolList().Get(0)->SetName("Drill");
  core.CNCparams->SetCurrentTool(0);
  // The name and the tool number are set first, because this call is what brings them to the
  // panel's label.
  core.statusView->UpdateCurrentTool();
  // Too long for its label, the whole caption is the label's hint.
  EXPECT_EQ(panel->Label(panels::TMcdControl::lblTool)->toolTip().toStdString(),
            CurrentToolCaption(core.Proc->ToolList(), 0));
  core.statusView->SetJogCaption("Jog 1");
  EXPECT_EQ(panel->Label(panels::TMcdControl::stMode)->text().toStdString(), "Jog 1");
}

TEST_F(SetupWindowTest, TheWindowSetsToolChangeDialogAndMonitorsServeTheWindow) {
  std::filesystem::remove_all(core::AppDataDir() + "NelvoDesk.INI");
  platform::EventLoop loop;
  platform::QtEventLoopDriver driver(loop);
  MainContext context{platform::CurrentClock(), {}, {}, {}};
  // Declared before the main window, so it is destroyed after it and outlives the window's use of
  // it.
  WindowSet windows(
      {loop, platform::CurrentClock(), core::AppDataDir() + "NelvoDesk.INI", core::AppDataDir()});
  TTfrmCnc window(loop, context);
  window.SetWindows(&windows);
  auto* port = dynamic_cast<QtSetupPort*>(window.Core().setupScreen);
  ASSERT_NE(port, nullptr);
  // Compares addresses: the port must use the very dialog held by the window set, and the next
  // check confirms that the main window has none among its own children.
  EXPECT_EQ(&port->ToolChangeDialog(), &windows.dlgToolChange());
  EXPECT_EQ(window.findChildren<TdlgToolChange*>().size(), 0);
  // The limit-switch monitor follows the held controller.
  auto* switches = windows.Find<machine::TfrmLSMonitor>();
  ASSERT_NE(switches, nullptr);
  EXPECT_EQ(switches->AC(), window.Core().mAC.Get());
  // Detaches the set while both objects still exist, before the end of the scope destroys the main
  // window and then the set.
  window.SetWindows(nullptr);
}

}  // namespace
}  // namespace nelvo::main
