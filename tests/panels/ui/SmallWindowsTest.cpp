/*
 * Checks the small windows that log, report progress or show a message: what they display, which
 * events they raise and what result their buttons leave behind. The windows are shown without a
 * modal loop, so the tests pump events themselves, with Settle for work already queued and Wait
 * where a timer has to run. Button results are read from the window after the click.
 */
#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <string>
#include <thread>
#include <vector>

#include "panels/ModalResult.h"
#include "panels/ui/DlgMessage.h"
#include "panels/ui/DlgMessageLine.h"
#include "panels/ui/FrmCamResult.h"
#include "panels/ui/FrmDebug.h"
#include "panels/ui/FrmMessage.h"
#include "panels/ui/FrmProcessingProgress.h"
#include "tests/panels/ui/PanelsUiTest.h"

namespace nelvo::panels {
namespace {

class SmallWindowsTest : public PanelsUiTest {
protected:
  // Keeps handling events until the time is up, since a plain sleep would stop the window's timers
  // from firing. The short sleep in each round keeps the loop from using the processor fully.
  static void Wait(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      QTest::qSleep(5);
    }
  }
};

QStringList Lines(const QPlainTextEdit& memo) {
  QStringList lines = memo.toPlainText().split('\n');
  // Splitting an empty text gives one empty string, not an empty list, so a cleared memo would
  // otherwise count as having one line.
  if (lines == QStringList{""}) {
    lines.clear();
  }
  return lines;
}

TEST_F(SmallWindowsTest, DebugWindowKeepsLinesOnlyWhenShownAndEnabled) {
  TfrmDebug debug;
  EXPECT_TRUE(debug.windowFlags() & Qt::WindowStaysOnTopHint);
  // The first line arrives while the window is hidden, the second while it is shown but debugging
  // is still off. Neither may be kept for later.
  debug.AddDebug("hidden");
  debug.show();
  debug.AddDebug("disabled");
  EXPECT_TRUE(Lines(*debug.meDebug).isEmpty());
  // The same menu item switches debugging on and off. Its caption changes with the state, and each
  // switch writes a line of its own to the memo.
  debug.mnuEnableDebug->trigger();
  EXPECT_EQ(debug.mnuEnableDebug->text(), "Disable mDebugEnabled");
  debug.AddDebug("LPCDRV: status");
  // A line from another thread may reach the memo only when this thread handles events. Settle
  // therefore has to run before appendToLastLine, or " ok" could end up behind "LPCDRV: status".
  std::thread([&] { debug.AddDebug("from a driver thread"); }).join();
  Settle();
  debug.appendToLastLine(" ok");
  EXPECT_EQ(Lines(*debug.meDebug), (QStringList{"mDebugEnabled running..", "LPCDRV: status",
                                                "from a driver thread ok"}));
  debug.mnuEnableDebug->trigger();
  EXPECT_EQ(debug.mnuEnableDebug->text(), "DebugEnabled");
  EXPECT_EQ(Lines(*debug.meDebug).last(), "mDebugEnabled stopped...");
  debug.ClearWindow1->trigger();
  EXPECT_TRUE(Lines(*debug.meDebug).isEmpty());
  // "Close" ends the window as a modal one would; the modeless window hides.
  debug.Close->trigger();
  EXPECT_FALSE(debug.isVisible());
}

TEST_F(SmallWindowsTest, DebugSourcesRaiseTheirEvents) {
  TfrmDebug debug;
  std::vector<std::pair<std::string, bool>> raised;
  debug.OnMnuMainDebug = [&](QObject*, bool on) { raised.emplace_back("main", on); };
  debug.OnMnuOutputGenDebug = [&](QObject*, bool on) { raised.emplace_back("outputgen", on); };
  debug.OnMnuDriverDebug = [&](QObject* sender, bool on) {
    EXPECT_EQ(sender, &debug);
    raised.emplace_back("driver", on);
  };
  // This source starts switched on, so one trigger turns it off. That makes its state differ from
  // the other two in the next check.
  debug.mnuOutputGenDebug->trigger();
  EXPECT_FALSE(debug.mnuOutputGenDebug->isChecked());
  raised.clear();
  // Activating the window raises all three events with the current states, in the order driver,
  // outputgen, main.
  debug.FormActivate();
  EXPECT_EQ(raised, (std::vector<std::pair<std::string, bool>>{
                        {"driver", true}, {"outputgen", false}, {"main", true}}));
  raised.clear();
  // The common item switches all three on, including the one turned off above, and raises them in
  // another order: main, outputgen, driver. Both comparisons depend on the order.
  debug.mnuAllDebugSources->trigger();
  EXPECT_EQ(raised, (std::vector<std::pair<std::string, bool>>{
                        {"main", true}, {"outputgen", true}, {"driver", true}}));
  for (QAction* item : {debug.mnuMainDebugMessages, debug.mnuOutputGenDebug,
                        debug.mnuControllerDriver, debug.mnuAllDebugSources}) {
    EXPECT_TRUE(item->isChecked());
  }
  debug.mnuEnableDebug->trigger();
  debug.show();
  debug.AddDebug("OUTGEN: 12 records queued");
  Settle();
  Screenshot(debug, "debug_window.png");
}

TEST_F(SmallWindowsTest, ProgressShowsPassAndAbortGivesCancel) {
  TfrmProcessingProgress progress;
  EXPECT_EQ(progress.windowTitle(), "Process G-Code");
  EXPECT_EQ(progress.size(), QSize(399, 320));
  progress.mState = 2;
  progress.SetProgress(42);
  EXPECT_EQ(progress.lblProgress->text(), "42%");
  EXPECT_EQ(progress.pBLineProcessing->value(), 42);
  EXPECT_EQ(progress.pbPathCalculation->palette().color(QPalette::Highlight), QColor(255, 0, 0));
  // The path bar keeps the red highlight it had in state 2 when progress is set again in state 7.
  progress.mState = 7;
  progress.SetProgress(50);
  EXPECT_EQ(progress.pbPathCalculation->palette().color(QPalette::Highlight), QColor(255, 0, 0));
  progress.pbPathCalculation->setValue(60);
  progress.lblWarnings->setText("Messages: 2 warnings");
  progress.show();
  Settle();
  Screenshot(progress, "processing_progress.png");
  // No result is set until the button is clicked, so the mrCancel below must come from the click.
  EXPECT_EQ(progress.modalResult(), mrNone);
  QTest::mouseClick(progress.btnAbortClose, Qt::LeftButton);
  EXPECT_EQ(progress.modalResult(), mrCancel);
  // Pins the number behind the constant, as the test for mrYes does with 6.
  EXPECT_EQ(mrCancel, 2);
}

TEST_F(SmallWindowsTest, CamResultCloseEmptiesTheLog) {
  TFrmCamResult result;
  EXPECT_EQ(result.windowTitle(), "CAM processing information ");
  result.meInfo->setPlainText("Warning 204 line 12: feed missing, F500 used\nError 17 line 40");
  result.show();
  Settle();
  Screenshot(result, "cam_result.png");
  // Closing both hides the window and empties its log, so the next run starts with a blank memo.
  QTest::mouseClick(result.Button1, Qt::LeftButton);
  EXPECT_TRUE(result.meInfo->toPlainText().isEmpty());
  EXPECT_FALSE(result.isVisible());
}

// Filled line by line as the main window fills it, with lines wider than
// the window, it opens at the left of its first line.
TEST_F(SmallWindowsTest, CamResultOpensAtTheStartOfItsFirstLine) {
  TFrmCamResult result;
  // Sixty lines of more than 120 characters each overflow the memo in both directions.
  for (int i = 0; i < 60; ++i) {
    result.meInfo->appendPlainText(QString("Warning %1 line %2: ").arg(200 + i).arg(i) +
                                   QString(120, QChar('x')) + " end");
  }
  result.show();
  Settle();
  const QScrollBar& across = *result.meInfo->horizontalScrollBar();
  const QScrollBar& down = *result.meInfo->verticalScrollBar();
  // Without a scroll range the positions below would equal the minimum in any case and prove
  // nothing, so the test stops here if the text fits.
  ASSERT_GT(across.maximum(), 0) << "the lines must be wider than the window";
  ASSERT_GT(down.maximum(), 0);
  EXPECT_EQ(across.value(), across.minimum());
  EXPECT_EQ(down.value(), down.minimum());
  EXPECT_EQ(result.meInfo->textCursor().position(), 0);
  Screenshot(result, "cam_result_start.png");
}

TEST_F(SmallWindowsTest, MessageDropsKeysAndSetupGivesYes) {
  TfrmMessage message;
  message.meInfo->setPlainText("A new version is ready to install.");
  message.show();
  Settle();
  Screenshot(message, "message.png");
  // The memo gets the focus and three keys that would each change an editable text: two that
  // delete and one that types.
  message.meInfo->setFocus();
  QTest::keyClick(message.meInfo, Qt::Key_Delete);
  QTest::keyClick(message.meInfo, Qt::Key_X);
  QTest::keyClick(message.meInfo, Qt::Key_Backspace);
  EXPECT_EQ(message.meInfo->toPlainText(), "A new version is ready to install.");
  // The click has to leave mrYes as the result and hide both the button and the window.
  QTest::mouseClick(message.btnCommon, Qt::LeftButton);
  EXPECT_EQ(message.result(), mrYes);
  EXPECT_EQ(mrYes, 6);
  EXPECT_FALSE(message.btnCommon->isVisible());
  EXPECT_FALSE(message.isVisible());
}

TEST_F(SmallWindowsTest, MessageLineClosesItselfAndProceedStopsTheTimer) {
  TdlgMessageLine line;
  line.MessageLine->setText("Program end");
  line.show();
  Settle();
  Screenshot(line, "message_line.png");
  // Hidden first, so that the window being visible after ShowMs is the work of ShowMs.
  line.hide();
  line.ShowMs(50);
  EXPECT_TRUE(line.isVisible());
  // It closes by itself; a busy machine may take longer than 50 ms.
  QElapsedTimer clock;
  clock.start();
  // Polls in short steps and gives up after five seconds, so a window that never closes fails the
  // check and does not hang the test.
  while (line.isVisible() && clock.elapsed() < 5000)
    Wait(10);
  EXPECT_FALSE(line.isVisible());
  // Proceed is clicked long before the 100 ms are over, which leaves a running timer for it to
  // stop.
  line.ShowMs(100);
  QTest::mouseClick(line.btnProceed, Qt::LeftButton);
  EXPECT_FALSE(line.isVisible());
  EXPECT_FALSE(line.Timer1->isActive());
  // Shown again without a time limit. The wait of 200 ms is longer than the 100 ms asked for
  // before, so a timer left over from then would close the window.
  line.show();
  Wait(200);
  EXPECT_TRUE(line.isVisible());
}

TEST_F(SmallWindowsTest, InfoShowsItsReadOnlyText) {
  TdlgMessage info;
  EXPECT_EQ(info.windowTitle(), "Info");
  EXPECT_TRUE(info.txtField->isReadOnly());
  EXPECT_EQ(info.OKBtn->text(), "proceed");
  info.txtField->setPlainText("Can not connect to the controller on /dev/ttyUSB0");
  info.show();
  Settle();
  Screenshot(info, "info_message.png");
  QTest::mouseClick(info.OKBtn, Qt::LeftButton);
  EXPECT_EQ(info.result(), mrOk);
}

}  // namespace
}  // namespace nelvo::panels
