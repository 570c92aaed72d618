/*
 * Builds the whole main window and checks that its auxiliary parts are joined up: status bar,
 * animation, documentation, work zero picker, turret and settings dialogs, firmware window and
 * monitors. Commands are triggered through menus, toolbar buttons or pendant keys, and the results
 * are read from widgets, core objects or recorded calls. Many commands open a modal dialog and
 * return once it closes, so a test queues a zero-delay timer first; it fires inside the dialog's
 * own event loop, looks at the dialog and closes it. The fixture writes the settings file before a
 * window exists to read it.
 */
#include "main/ui/AuxiliaryWiring.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "core/AppDataDir.h"
#include "core/CTool.h"
#include "core/CToolList.h"
#include "interpreter/CncProcessor.h"
#include "interpreter/LAHBuffer.h"
#include "machine/controller/ui/LSMonitor.h"
#include "machine/firmware/ui/LpcProg.h"
#include "machine/pendant/PendantKeys.h"
#include "machine/settings/CncParams.h"
#include "main/MainActions.h"
#include "main/WorkZeroPicker.h"
#include "main/ui/FrmCnc.h"
#include "main/ui/FrmW0xMulti.h"
#include "main/ui/MainMenus.h"
#include "main/ui/ManualWiring.h"
#include "main/ui/MemoWidget.h"
#include "main/ui/WindowSet.h"
#include "panels/ui/controls/FloatEdit.h"
#include "panels/ui/dlgTimingMonitor.h"
#include "panels/ui/frmCallWeb.h"
#include "panels/ui/frmProgramProperties.h"
#include "platform/NativePath.h"
#include "platform/ui/QtEventLoopDriver.h"
#include "tests/main/ui/QtAppTest.h"
#include "tests/support/TempDir.h"

namespace nelvo::main {
namespace {

class AuxiliaryWiringTest : public test::QtAppTest {
protected:
  explicit AuxiliaryWiringTest(const char* settingsText = "") {
    // The settings file sits at a fixed place in the application data directory, so leftovers are
    // removed first and each test starts from just the text given here.
    std::filesystem::remove_all(settings);
    std::ofstream(settings) << settingsText;
  }
  ~AuxiliaryWiringTest() override { std::filesystem::remove_all(settings); }

  const std::string settings = core::AppDataDir() + "NelvoDesk.INI";
  platform::EventLoop loop;
  platform::QtEventLoopDriver driver{loop};
  MainContext context{platform::CurrentClock(), {}, {}, {}};
};

TEST_F(AuxiliaryWiringTest, TheStatusBarsProgressBarsLieAfterTheirCaptions) {
  TTfrmCnc window(loop, context);
  window.resize(1400, 800);
  window.show();
  QApplication::processEvents();
  QApplication::processEvents();
  AuxiliaryWiring& wiring = window.Auxiliary();
  const QFontMetrics metrics = window.fontMetrics();
  const int caption4 = metrics.horizontalAdvance(window.StatusPanel(4).text());
  const int caption7 = metrics.horizontalAdvance(window.StatusPanel(7).text());
  // The expected places follow from the caption widths. If caption 4 is 60 pixels wide, its panel
  // is 60 + 230 = 290 wide and the program bar starts 60 + 45 = 105 into it. The buffer bar is
  // measured from panel 7 with twice that panel's caption plus 25.
  EXPECT_EQ(window.StatusPanel(4).width(), caption4 + 230);
  EXPECT_EQ(wiring.ProgramProgress()->x(), window.StatusPanel(4).x() + caption4 + 45);
  EXPECT_EQ(wiring.ProgramBuffer()->x(), window.StatusPanel(7).x() + 2 * caption7 + 25);
  // The program bar lies inside panel 4, after its caption.
  EXPECT_GT(wiring.ProgramProgress()->x(), window.StatusPanel(4).x() + caption4);
  // Taking the bar as 100 wide, it must end before the right edge of the panel.
  EXPECT_LT(wiring.ProgramProgress()->x() + 100,
            window.StatusPanel(4).x() + window.StatusPanel(4).width());
  EXPECT_EQ(wiring.ProgramProgress()->y(), 4);
  EXPECT_EQ(wiring.ProgramProgress()->parentWidget(), static_cast<QWidget*>(window.statusBar()));
}

TEST_F(AuxiliaryWiringTest, TheAnimationSwitchMovesItsButtonTimerAndListing) {
  TTfrmCnc window(loop, context);
  QAction* animate = window.Menus().Button("tbAnimate");
  ASSERT_NE(animate, nullptr);
  // The starting state is read, not assumed, so the test holds whether animation begins on or off.
  const bool before = window.Core().commands.Get("mnuAnimate").Checked;
  // Icons have no comparison of their own, so both are drawn at 16 by 16 and compared as images.
  const QImage iconBefore = animate->icon().pixmap(16, 16).toImage();
  window.Menus().Action("mnuAnimate")->trigger();
  EXPECT_EQ(window.Core().commands.Get("mnuAnimate").Checked, !before);
  EXPECT_EQ(window.Core().CNCparams->Animation(), !before);
  EXPECT_EQ(window.Auxiliary().AnimationTimer().Enabled(), !before);
  EXPECT_NE(animate->icon().pixmap(16, 16).toImage(), iconBefore);
  // Every toolbar button carries a picture.
  for (const char* bar : {"tbwStandard", "tbwView", "tbwZoom"}) {
    for (QAction* action : window.Menus().Toolbar(bar)->actions()) {
      EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
    }
  }
}

TEST_F(AuxiliaryWiringTest, MissingGCodeDocumentationIsSaidInTheDocumentationWindow) {
  TTfrmCnc window(loop, context);
  // The test relies on the document being absent; with it present the command would take another
  // path.
  ASSERT_FALSE(std::filesystem::exists(window.Auxiliary().Info().GandMCodeDocument()));
  std::string header;
  // Queued before the trigger, since trigger() returns after the dialog has closed. The header is
  // copied out while the dialog still exists, and stays empty if some other window is active.
  QTimer::singleShot(0, [&header] {
    if (auto* web = dynamic_cast<panels::TfrmCallWeb*>(QApplication::activeModalWidget())) {
      header = web->lblHeader->text().toStdString();
      web->reject();
    }
  });
  window.Menus().Action("mnuViewGandMCode")->trigger();
  EXPECT_EQ(header, "Can not find documentation of G-Codes");
}

// Without a viewer the desktop's opener starts, then gives up (xdg-open
// exits 3): the memo names the document, whichever command opened it.
TEST_F(AuxiliaryWiringTest, ADocumentTheDesktopCannotShowIsNamedInTheMemo) {
  const nelvo::test::TempDir dir;
  const std::string opener = (dir / "xdg-open").string();
  std::ofstream(opener)
      << "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\n"
         "exit 3\n";
  // The script needs the execute permission, or the search through PATH would pass over it.
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  const std::string document = (dir / "Operating manual.pdf").string();
  std::ofstream(document) << "%PDF-1.4\n";
  const std::string path = getenv("PATH") != nullptr ? getenv("PATH") : "";
  // The directory goes in front, so this script is found before an installed xdg-open. The old
  // value is kept because the environment belongs to the whole process and later tests need it
  // back.
  setenv("PATH", (dir.path().string() + ":" + path).c_str(), 1);

  TTfrmCnc window(loop, context);
  const QString line =
      "The desktop could not open the document " + QString::fromStdString(document);
  // Counts exact matches, so other memo lines do not disturb the result and the second command can
  // be told from the first by the count rising from 1 to 2.
  const auto named = [&window, &line] {
    const QStringList lines = window.Memo().Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  };
  // The opener's end is noticed on the window's loop; a generous bound.
  const auto waitForLine = [&named](int count) {
    // Events must be processed here, or the end of the opener would go unnoticed. The loop ends as
    // soon as the count is reached; after 20 seconds it gives up and the check that follows fails,
    // instead of the test hanging. The short sleep keeps it from spinning.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (named() < count && std::chrono::steady_clock::now() < end) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  window.Auxiliary().Info().mnuManualClick(document);
  waitForLine(1);
  EXPECT_EQ(named(), 1);
  window.Auxiliary().Info().mnuShowDocumenationClick(document);
  waitForLine(2);
  EXPECT_EQ(named(), 2);
  setenv("PATH", path.c_str(), 1);
}

// The documentation is looked for in the folder of the running program, where
// the build places it beside NelvoDesk; the toolbar button runs the command.
TEST_F(AuxiliaryWiringTest, TheToolbarButtonLooksForTheGCodeDocumentationBesideTheProgram) {
  TTfrmCnc window(loop, context);
  window.show();
  QApplication::processEvents();
  // The path is built from the program's directory, so it does not depend on the directory the
  // test was started from.
  EXPECT_EQ(window.Auxiliary().Info().GandMCodeDocument(),
            platform::ExecutableDir() + "Documentation/TN007_Doku_G_Codes.pdf");
  QAction* button = window.Menus().Button("tbViewGandMCodes");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isVisible());
  EXPECT_TRUE(button->isEnabled());
  std::string header;
  QTimer::singleShot(0, [&header] {
    if (auto* web = dynamic_cast<panels::TfrmCallWeb*>(QApplication::activeModalWidget())) {
      header = web->lblHeader->text().toStdString();
      web->reject();
    }
  });
  button->trigger();
  EXPECT_EQ(header, "Can not find documentation of G-Codes");
}

TEST_F(AuxiliaryWiringTest, ThePickerSetsTheActiveWorkPieceWithTheCurrentToolsRadius) {
  TTfrmCnc window(loop, context);
  WindowSet windows({loop, platform::CurrentClock(), core::AppDataDir() + "NelvoDesk.INI",
                     core::AppDataDir(), &window.Memo()});
  window.SetWindows(&windows);
  CoreObjects& core = window.Core();
  // The window binds the setup commands; none leaves the picker unbound.
  EXPECT_TRUE(core.actions.HWDW0xClick);
  // Taking the setter away also unbinds the action, so code that tests the action for being set
  // sees that the picker is not available.
  window.Auxiliary().SetWorkZeroSetter(nullptr);
  EXPECT_FALSE(core.actions.HWDW0xClick);
  // Tool 2 is made the current one with a diameter of 6, so the plus side of X must receive the
  // radius, 3.
  core.Proc->ToolList().Get(2)->SetDiameter(6.0);
  core.CNCparams->SetCurrentTool(2);
  struct Setter : WorkZeroSetter {
    void SetWx(int32_t wp, double v) override { calls.push_back({'X', wp, v}); }
    void SetWy(int32_t wp, double v) override { calls.push_back({'Y', wp, v}); }
    void SetWz(int32_t wp, double v) override { calls.push_back({'Z', wp, v}); }
    struct Call {
      char axis;
      int32_t wp;
      double value;
    };
    std::vector<Call> calls;
  } setter;
  window.Auxiliary().SetWorkZeroSetter(&setter);
  ASSERT_TRUE(core.actions.HWDW0xClick);
  windows.frmW0xMulti().Picker().mSetAxisDir(TWxSelection::W0WxPlus);
  // Key 23 accepts the picker, as the one recorded call shows. It has to be queued, because
  // HWDW0xClick does not return while the picker is open.
  QTimer::singleShot(0, [&windows] { windows.frmW0xMulti().PendantKey(23); });
  core.actions.HWDW0xClick();
  ASSERT_EQ(setter.calls.size(), 1u);
  EXPECT_EQ(setter.calls[0].axis, 'X');
  EXPECT_EQ(setter.calls[0].wp, core.mAC->ControllerInfo().WPG().ActiveWPNo());
  EXPECT_DOUBLE_EQ(setter.calls[0].value, 3.0);
  // windows and setter are declared after window and so are destroyed before it. Both are detached
  // first, so the window is not left holding pointers to dead objects.
  window.SetWindows(nullptr);
  window.Auxiliary().SetWorkZeroSetter(nullptr);
}

TEST_F(AuxiliaryWiringTest, ThePendantOpensAndSteersThePicker) {
  TTfrmCnc window(loop, context);
  WindowSet windows({loop, platform::CurrentClock(), core::AppDataDir() + "NelvoDesk.INI",
                     core::AppDataDir(), &window.Memo()});
  window.SetWindows(&windows);
  struct Setter : WorkZeroSetter {
    void SetWx(int32_t, double v) override { calls.push_back("X " + std::to_string(v)); }
    void SetWy(int32_t, double v) override { calls.push_back("Y " + std::to_string(v)); }
    void SetWz(int32_t, double v) override { calls.push_back("Z " + std::to_string(v)); }
    std::vector<std::string> calls;
  } setter;
  window.Auxiliary().SetWorkZeroSetter(&setter);
  PendantOperation& pendant = window.Manual().Pendant();
  TfrmW0xMulti& picker = windows.frmW0xMulti();
  picker.Picker().mSetAxisDir(TWxSelection::W0WxPlus);
  // A closed picker leaves the Enter key to the plain rules.
  EXPECT_FALSE(window.Manual().Screen().PickerVisible());
  std::vector<TWxSelection> seen;
  // Runs while the KeyDown that opened the picker is still waiting. Further keys sent to the same
  // pendant must now steer the picker, and Enter must close it so that the outer call can return.
  QTimer::singleShot(0, [&] {
    seen.push_back(picker.Picker().AxisDirSel());
    // From x+ the tool key steps forward to 7, Fn steps back to x+, and Fn again goes back to 5.
    // That is the combined middle, so Enter sets all three axes to 0.
    for (int key : {machine::hwdKEY_TOOL, machine::hwdKEY_FN, machine::hwdKEY_FN}) {
      pendant.KeyDown(key);
      seen.push_back(picker.Picker().AxisDirSel());
    }
    pendant.KeyDown(machine::hwdKEY_ENTER);
  });
  pendant.KeyDown(machine::hwdKEY_W0X_R0X);
  EXPECT_EQ(seen,
            (std::vector<TWxSelection>{TWxSelection::W0WxPlus, static_cast<TWxSelection>(7),
                                       TWxSelection::W0WxPlus, static_cast<TWxSelection>(5)}));
  EXPECT_FALSE(picker.isVisible());
  // std::to_string prints six decimals, hence 0.000000.
  EXPECT_EQ(setter.calls, (std::vector<std::string>{"X 0.000000", "Y 0.000000", "Z 0.000000"}));

  // Esc on the pendant cancels: nothing is set.
  setter.calls.clear();
  QTimer::singleShot(0, [&] { pendant.KeyDown(machine::hwdKEY_ESC_FILE); });
  pendant.KeyDown(machine::hwdKEY_W0X_R0X);
  EXPECT_FALSE(picker.isVisible());
  EXPECT_TRUE(setter.calls.empty());

  window.SetWindows(nullptr);
  window.Auxiliary().SetWorkZeroSetter(nullptr);
}

TEST_F(AuxiliaryWiringTest, TheTurretDialogRunsWithTheKeyPreviewOff) {
  TTfrmCnc window(loop, context);
  window.show();
  // The key preview depends on the active main window, so the window is made active before any
  // letter is sent.
  QApplication::setActiveWindow(&window);
  window.activateWindow();
  QApplication::processEvents();
  auto* dock = window.findChild<QDockWidget*>();
  ASSERT_NE(dock, nullptr);
  // The edit sits inside a dock of the main window, where the key map competes for its letters.
  // Its parent owns and deletes it.
  auto* edit = new QLineEdit(dock->widget());
  edit->show();
  edit->setFocus();
  TMainActions& actions = window.Core().actions;
  ASSERT_TRUE(actions.SetKeyPreview);
  // Each press its own event object, all kept alive, so none is taken for
  // one the filter has already seen.
  std::deque<QKeyEvent> presses;
  auto type = [&](char letter) {
    // The letter is mapped to its key code by its distance from 'a': 'x' is 23 further, giving
    // Qt::Key_X.
    presses.emplace_back(QEvent::KeyPress, Qt::Key_A + (letter - 'a'), Qt::NoModifier,
                         QString(QChar(letter)));
    QApplication::sendEvent(edit, &presses.back());
  };
  // Off, the active main window's controls take letters; on, its key map does.
  actions.SetKeyPreview(false);
  type('x');
  EXPECT_EQ(edit->text().toStdString(), "x");
  actions.SetKeyPreview(true);
  type('y');
  EXPECT_EQ(edit->text().toStdString(), "x");

  std::vector<bool> switched;
  // The bound function is copied before it is replaced, so the wrapper can record each switch and
  // still pass it on.
  auto bound = actions.SetKeyPreview;
  actions.SetKeyPreview = [&](bool on) {
    switched.push_back(on);
    bound(on);
  };
  bool shown = false;
  QTimer::singleShot(0, [&] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      shown = true;
      // While the dialog is open the preview has been switched once, to off. The switch back to on
      // must come after it closes, which gives false and then true.
      EXPECT_EQ(switched, std::vector<bool>{false});
      dialog->close();
    }
  });
  window.Menus().Action("mnuTurretConfiguration")->trigger();
  EXPECT_TRUE(shown);
  EXPECT_EQ(switched, (std::vector<bool>{false, true}));
}

TEST_F(AuxiliaryWiringTest, TheSettingsDialogsLookAheadPageReachesThePlanner) {
  TTfrmCnc window(loop, context);
  bool applied = false;
  QTimer::singleShot(0, [&applied] {
    auto* dialog = dynamic_cast<panels::TfrmProgramProperties*>(QApplication::activeModalWidget());
    // Without the expected dialog, applied stays false and the test stops before it reads the
    // planner.
    if (dialog == nullptr) {
      return;
    }
    dialog->ShowPage(panels::ppLookAhead);
    dialog->tbLAHDepth->setValue(80);
    dialog->eddvMax[0]->SetValue(60);
    dialog->btnApplyClick();
    applied = true;
    // Leaving through reject shows that Apply alone has carried the values over; no OK is needed.
    dialog->reject();
  });
  window.Menus().Action("mnuProgramProperties")->trigger();
  ASSERT_TRUE(applied);
  EXPECT_EQ(window.Core().mLAHBuffer->LABLen(), 80);
  // The planner holds a sixtieth of the number entered: 60 / 60 = 1.0.
  EXPECT_DOUBLE_EQ(window.Core().mLAHBuffer->dvMax().x(), 1.0);
}

TEST_F(AuxiliaryWiringTest, TheFirmwarePortComesBackOnCloseAndTheMonitorToggles) {
  TTfrmCnc window(loop, context);
  WindowSet windows({loop, platform::CurrentClock(), core::AppDataDir() + "NelvoDesk.INI",
                     core::AppDataDir(), &window.Memo()});
  window.SetWindows(&windows);
  machine::TCncParams& params = *window.Core().CNCparams;
  // Set before the command runs, because the firmware window takes over the port name when it
  // opens.
  params.ComSettings().ComPort = "COM3";
  window.Menus().Action("mnuLpcProg")->trigger();
  machine::TfrmLpcProg* firmware = window.Auxiliary().LpcProg();
  ASSERT_NE(firmware, nullptr);
  EXPECT_TRUE(firmware->isVisible());
  EXPECT_EQ(firmware->ComPortName(), "COM3");
  // A port chosen in the firmware window stays there while it is open. Closing the window writes
  // it back to the settings, so COM3 is still expected here and COM9 after close().
  firmware->SetComPortName("COM9");
  EXPECT_EQ(params.ComSettings().ComPort, "COM3");
  firmware->close();
  EXPECT_EQ(params.ComSettings().ComPort, "COM9");

  machine::TfrmLSMonitor& monitor = windows.frmLSMonitor();
  window.Menus().Action("mnuLimitswitchMonitor")->trigger();
  EXPECT_TRUE(monitor.isVisible());
  EXPECT_EQ(monitor.lblInfo->text().toStdString(), "Change values in Nelvo.ini or G-Code");
  EXPECT_EQ(monitor.AC(), window.Core().mAC.Get());
  // The same action shows the monitor and hides it again, so the second trigger must leave it
  // invisible.
  window.Menus().Action("mnuLimitswitchMonitor")->trigger();
  EXPECT_FALSE(monitor.isVisible());
  window.Menus().Action("mnuTiminganalyzer")->trigger();
  EXPECT_TRUE(windows.dlgTimingMonitor().isVisible());
  windows.dlgTimingMonitor().hide();
  window.SetWindows(nullptr);
}

class ParserTestStartTest : public AuxiliaryWiringTest {
protected:
  // The text goes through the base constructor, so the switch is already in the file when the test
  // creates its window.
  ParserTestStartTest() : AuxiliaryWiringTest("[MenuSettings]\nRunParserTest=1\n") {}
};

TEST_F(ParserTestStartTest, TheFirstResizeRunsTheCheckOnceAndClosesTheWindow) {
  TTfrmCnc window(loop, context);
  int runs = 0;
  window.Core().commands.SetVisible("mnuTestAll", true);
  // The command's handler is replaced by a counter, so the test sees how often it is started
  // without running the real check.
  window.Menus().SetHandler("mnuTestAll", [&runs] { ++runs; });
  window.show();
  window.resize(1000, 700);
  QApplication::processEvents();
  // A second change of size must not start the check again, so the count stays at 1.
  window.resize(1100, 700);
  QApplication::processEvents();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace nelvo::main
