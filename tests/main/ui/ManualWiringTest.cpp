/*
 * Drives the main window as a user would, with keys, wheel steps and pendant keys, and checks what
 * reaches the machine, the sliders and the dialogs. The fixture builds a TTfrmCnc and then swaps
 * in a fake controller that writes its calls to the shared log, so a test clears the log just
 * before the action it looks at. Keys count only while the right window is active, which the
 * fixture arranges at the start and a test has to restore after opening a menu or dialog. The
 * pendant tests reuse all this with settings written beforehand.
 */
#include "main/ui/ManualWiring.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <algorithm>
#include <string>
#include <vector>

#include "core/AppDataDir.h"
#include "machine/pendant/PendantKeys.h"
#include "main/ui/FrmCnc.h"
#include "main/ui/MainMenus.h"
#include "main/ui/MemoWidget.h"
#include "main/ui/WindowSet.h"
#include "machine/pendant/ui/FrmHandwheel.h"
#include "panels/ui/DlgMessageLine.h"
#include "panels/ui/MachineControlDisplay.h"
#include "panels/ui/dlgToolSel.h"
#include "platform/ui/QtEventLoopDriver.h"
#include "tests/main/ManualRig.h"
#include "view/ui/View3D.h"
#include "tests/main/ui/QtAppTest.h"
#include "tests/support/TempDir.h"

namespace nelvo::main {
namespace {

using panels::TMcdControl;

class ManualWiringTest : public test::QtAppTest {
protected:
  // The settings are written before the window is built and deleted right after, so they count at
  // start-up and the next test does not find them. An empty string means the window starts without
  // a file. The fake goes in after construction, so log holds no call from the window's
  // constructor.
  explicit ManualWiringTest(const std::string& settings = "") {
    const std::string file = core::AppDataDir() + "NelvoDesk.INI";
    std::filesystem::remove_all(file);
    if (!settings.empty()) {
      std::ofstream(file) << settings;
    }
    window = std::make_unique<TTfrmCnc>(loop, context);
    std::filesystem::remove_all(file);
    auto controller = std::make_unique<fakes::ManualController>(loop);
    controller->log = &log;
    window->Core().mAC.Replace(std::move(controller));
    window->resize(1280, 800);
    window->show();
    Activate();
  }

  // setActiveWindow tells Qt directly which window is active, and processEvents delivers the
  // activation events before the next key is sent.
  void Activate() {
    QApplication::setActiveWindow(window.get());
    window->activateWindow();
    QApplication::processEvents();
  }

  panels::TMachineControlDisplay& Panel() {
    return *window->findChild<panels::TMachineControlDisplay*>();
  }
  QScrollBar& Slider(TMcdControl control) { return *Panel().Slider(control); }

  // Sends the event straight to target, without Qt's search for the widget under the cursor. delta
  // is in eighths of a degree, so -120 is one notch of a common wheel.
  void Wheel(QWidget& target, QPoint global, int delta) {
    QWheelEvent event(target.mapFromGlobal(global), global, QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&target, &event);
  }

  // The order of these members matters: driver refers to loop, and the controller inside window
  // points to log. Destruction runs from last to first, so window goes while the others still
  // exist.
  platform::EventLoop loop;
  platform::QtEventLoopDriver driver{loop};
  MainContext context{platform::CurrentClock(), {}, {}, {}};
  std::vector<std::string> log;
  std::unique_ptr<TTfrmCnc> window;
};

TEST_F(ManualWiringTest, EscStopsTheMachineOnlyWhileTheMainWindowIsActive) {
  ASSERT_EQ(QApplication::activeWindow(), window.get());
  Slider(TMcdControl::sbFeed).setValue(400);
  Slider(TMcdControl::sbSpeed).setValue(800);
  log.clear();
  QTest::keyClick(&window->View(), Qt::Key_Escape);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "SetManualMode");
  EXPECT_EQ(log.at(1), "SetJogMode(3)");
  // The two zero rates must end the stop sequence. The at(1) above throws with fewer than two
  // entries, so end() - 2 stays inside the log.
  EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
            (std::vector<std::string>{"SetFeedRate(0)", "SetSpeedRate(0,0)"}));
  EXPECT_EQ(Slider(TMcdControl::sbFeed).value(), 0);
  EXPECT_EQ(Slider(TMcdControl::sbSpeed).value(), 0);
  EXPECT_EQ(Panel().pbFeed()->value(), 0);
  EXPECT_EQ(Panel().pbSpeed()->value(), 0);
  auto* halt = window->findChild<panels::TdlgMessageLine*>();
  ASSERT_NE(halt, nullptr);
  EXPECT_EQ(halt->MessageLine->text().toStdString(), "Program HALT");
  EXPECT_TRUE(halt->isVisible());
  window->grab().save(QString(NELVO_SCREENSHOT_DIR) + "/ManualOperation.png");
  halt->close();

  auto* stop = window->findChild<QToolButton*>("btnEmergency");
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(stop->toolTip().toStdString(), "Press Esc to stop machine");
  log.clear();
  stop->click();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "SetManualMode");

  QMenu menu(window.get());
  menu.addAction("item");
  menu.popup(window->mapToGlobal(QPoint(100, 100)));
  QApplication::processEvents();
  log.clear();
  QTest::keyClick(&menu, Qt::Key_Escape);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(menu.isVisible());
  Activate();

  QDialog dialog(window.get());
  dialog.setModal(true);
  dialog.show();
  // Esc now belongs to the modal dialog, so the key that stops the machine from the main window
  // must leave the log empty.
  QApplication::setActiveWindow(&dialog);
  QApplication::processEvents();
  log.clear();
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_TRUE(log.empty());
}

// Qt builds every key event in the same place: a press that comes where the
// last release was built is a new key, not that release passed on upwards.
TEST_F(ManualWiringTest, EveryEscPressStopsTheMachineWhereverItsEventLies) {
  // emplace destroys the old event and builds the next in the same storage, so all six events
  // share one address. Telling events apart by address alone would lose the later presses.
  std::optional<QKeyEvent> key;
  const auto send = [&](QEvent::Type type) {
    key.emplace(type, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window->View(), &*key);
  };
  log.clear();
  for (int i = 0; i < 3; ++i) {
    send(QEvent::KeyPress);
    send(QEvent::KeyRelease);
  }
  EXPECT_EQ(std::count(log.begin(), log.end(), "SetManualMode"), 3);
}

TEST_F(ManualWiringTest, PageUpEndsAtTheSpeedMaximum) {
  QScrollBar& speed = Slider(TMcdControl::sbSpeed);
  // One PageUp adds 250, as the values below show (100 + 250 + 250 = 600). Starting 100 below the
  // maximum would overshoot by 150, so the value has to be cut.
  speed.setValue(speed.maximum() - 100);
  QTest::keyClick(&window->View(), Qt::Key_PageUp);
  EXPECT_EQ(speed.value(), speed.maximum());
  // Each press counts, also when Qt makes it where it made the last one.
  speed.setValue(100);
  QTest::keyClick(&window->View(), Qt::Key_PageUp);
  QTest::keyClick(&window->View(), Qt::Key_PageUp);
  EXPECT_EQ(speed.value(), 600);
  // A dialog that takes keys itself switches the preview off around it.
  Invoke(window->Core().actions.SetKeyPreview, false);
  speed.setValue(100);
  QTest::keyClick(&window->View(), Qt::Key_PageUp);
  EXPECT_EQ(speed.value(), 100);
  Invoke(window->Core().actions.SetKeyPreview, true);
  QTest::keyClick(&window->View(), Qt::Key_PageUp);
  EXPECT_EQ(speed.value(), 350);
}

TEST_F(ManualWiringTest, LettersReachNoControlOfTheActiveMainWindow) {
  auto* dock = window->findChild<QDockWidget*>();
  ASSERT_NE(dock, nullptr);
  // The edit sits inside the main window and is given the focus, and still the typed letter must
  // not arrive. The dock's widget owns it.
  auto* edit = new QLineEdit(dock->widget());
  edit->show();
  edit->setFocus();
  QTest::keyClicks(edit, "x");
  EXPECT_TRUE(edit->text().isEmpty());

  QDialog other;
  auto* free = new QLineEdit(&other);
  other.show();
  QApplication::setActiveWindow(&other);
  QTest::keyClicks(free, "x");
  EXPECT_EQ(free->text().toStdString(), "x");
}

TEST_F(ManualWiringTest, TheWheelZoomsOnlyOverTheView) {
  view::TView3D& v = window->View();
  const float before = v.core().ZoomFactor();
  Wheel(v, v.mapToGlobal(v.rect().center()), -120);
  EXPECT_FLOAT_EQ(v.core().ZoomFactor(), before * 1.05f);
  QWidget& panel = Panel();
  // The same step over the panel must leave the factor at before * 1.05, not multiply it a second
  // time.
  Wheel(panel, panel.mapToGlobal(panel.rect().center()), -120);
  EXPECT_FLOAT_EQ(v.core().ZoomFactor(), before * 1.05f);
}

TEST_F(ManualWiringTest, HeldFeedKeyStepsUntilTheTimerSeesItReleased) {
  QScrollBar& feed = Slider(TMcdControl::sbFeed);
  feed.setValue(0);
  QTest::keyPress(&window->View(), Qt::Key_F4);
  EXPECT_EQ(feed.value(), 1);
  EXPECT_TRUE(window->Core().keys.IsDown(115));
  QTest::keyRelease(&window->View(), Qt::Key_F4);
  EXPECT_FALSE(window->Core().keys.IsDown(115));
  // The tick is called by hand, so the result does not depend on a timer's interval.
  window->Manual().Manual().TMRCursorTimer();
  EXPECT_EQ(window->Manual().Manual().mFeedUp.TriggState, 0);
}

class PendantStartTest : public ManualWiringTest {
protected:
  PendantStartTest() : ManualWiringTest("[Handwheel]\ninstalled=1\n") {}
};

// No pendant answers on the test machine: the start-up says so and the
// menu offers to connect.
TEST_F(PendantStartTest, AMissingPendantIsReportedAndOfferedAgain) {
  ASSERT_NE(window->Core().HWD, nullptr);
  EXPECT_TRUE(window->Memo().Lines().contains("No connection to NELVO Handwheel"));
  QAction* connect = window->Menus().Action("mnuConnectToHandwheel");
  ASSERT_NE(connect, nullptr);
  EXPECT_TRUE(connect->isVisible());
  EXPECT_EQ(connect->text().toStdString(), "Connect to NELVO Handwheel");
  connect->trigger();
  EXPECT_EQ(window->Memo().Lines().count("No connection to NELVO Handwheel"), 2);
}

// The test window and the set's pendant window save their port into one
// file; the set's one saves last, at exit, so it must learn the port chosen
// in the test.
TEST_F(PendantStartTest, ThePortChosenInTheTestWindowOutlivesTheSetsOwnSave) {
  ASSERT_NE(window->Core().HWD, nullptr);
  nelvo::test::TempDir dir;
  // dir is made before the set and so outlives it, which keeps the folder there for a save at the
  // set's end.
  WindowSet windows({loop, platform::CurrentClock(), (dir / "NelvoDesk.INI").string(), dir.str()});
  window->SetWindows(&windows);
  auto* kept = windows.Find<machine::TfrmHandwheel>();
  ASSERT_NE(kept, nullptr);
  kept->HWD().SetComPort("COM1");
  window->Core().HWD->SetComPort("COM7");
  // Queued before the trigger, because that call waits while a modal dialog is open: the lambda
  // then runs in the dialog's event loop and rejects it. Without a modal dialog the cast gives
  // null and nothing happens.
  QTimer::singleShot(0, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      dialog->reject();
    }
  });
  QAction* test = window->Menus().Action("mnuTestHandwheel");
  ASSERT_NE(test, nullptr);
  test->trigger();
  EXPECT_EQ(kept->HWD().ComPort(), "COM7");
  // windows is local and is destroyed before the fixture's window, so the pointer to it is taken
  // back first.
  window->SetWindows(nullptr);
}

// Counts the Up presses a widget receives.
class UpCounter : public QObject {
public:
  int ups = 0;
  // Returning false passes the event on to the watched widget, so counting does not change how it
  // behaves.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Up) {
      ++ups;
    }
    return false;
  }
};

TEST_F(ManualWiringTest, PendantKeysSteerTheToolSelection) {
  panels::TdlgToolSel dialog(window.get());
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  dialog.cbTools->setFocus();
  QApplication::processEvents();
  UpCounter counter;
  dialog.cbTools->installEventFilter(&counter);
  window->Manual().Pendant().KeyDown(machine::hwdKEY_TOOL);
  EXPECT_EQ(counter.ups, 0);  // posted, not sent
  QApplication::processEvents();
  EXPECT_EQ(counter.ups, 1);
  // No events are processed after this key: unlike the posted Up, Enter has to accept the dialog
  // within the call.
  window->Manual().Pendant().KeyDown(machine::hwdKEY_ENTER);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace nelvo::main
