/*
 * Checks the tool-change dialog twice over: built directly, for its layout and text, and through
 * the setup port, for the answer a click produces. Both tests share one QApplication, which the
 * suite creates before the first test, because no widget can exist without it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

#include "main/ui/QtSetupPort.h"
#include "main/ui/dlgToolChange.h"

namespace nelvo::main {
namespace {

class ToolChangeDialogTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    // QApplication keeps a reference to argc and uses argv for its whole life, so these must
    // outlast this function; as plain locals they would dangle.
    static int argc = 1;
    static char name[] = "main_ui_tests";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QApplication>(argc, argv);
  }
  // Destroys the application while the test program is still running, not during static
  // destruction.
  static void TearDownTestSuite() { app.reset(); }

  static inline std::unique_ptr<QApplication> app;
};

TEST_F(ToolChangeDialogTest, LayoutAndScreenshot) {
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

  dialog.SetLines({"", "Chuck tool T3", "", "Tool name: Mill", "",
                   "And press the start button to proceed",
                   "or press the stop button to cancel program"});
  dialog.show();
  QApplication::processEvents();
  // Each entry becomes its own paragraph, the empty ones included: seven strings, seven blocks.
  EXPECT_EQ(dialog.Memo().document()->blockCount(), 7);
  dialog.grab().save(QString(NELVO_SCREENSHOT_DIR) + "/TdlgToolChange.png");
}

TEST_F(ToolChangeDialogTest, StartIsOkAndAbortIsCancel) {
  QWidget owner;
  QtSetupPort port(owner);
  for (bool start : {true, false}) {
    // Queued before AskToolChange, which returns only once the dialog is answered; the click then
    // runs inside the wait. The text read afterwards shows that the port still holds the dialog.
    QTimer::singleShot(0, [&port, start] {
      TdlgToolChange& dialog = port.ToolChangeDialog();
      QTest::mouseClick(start ? &dialog.StartButton() : &dialog.StopButton(), Qt::LeftButton);
    });
    EXPECT_EQ(port.AskToolChange({"", "no tool available in torret"}), start);
    EXPECT_EQ(port.ToolChangeDialog().Memo().toPlainText().toStdString(),
              "\nno tool available in torret");
  }
}

}  // namespace
}  // namespace nelvo::main
