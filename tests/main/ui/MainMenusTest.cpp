/*
 * Checks the menus and toolbars, first on a bare QMainWindow with its own CommandStates, then
 * inside the full main window. Triggering an action updates the shared state and runs the handler,
 * and the tests follow both on the menu item and on its toolbar button. The later tests use menu
 * items to open modal dialogs. Their answers are queued with a zero timer before the item is
 * triggered, because the trigger call does not return until the dialog is closed.
 */
#include "main/ui/MainMenus.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

#include <filesystem>
#include <fstream>
#include <memory>

#include "core/AppDataDir.h"
#include "import/ui/ConverterDialog.h"
#include "import/ui/frmShowCncFile.h"
#include "import/ui/frmTransformGCode.h"
#include "machine/settings/CncParams.h"
#include "main/ConverterCommands.h"
#include "main/MenuTable.h"
#include "main/ProgramLoader.h"
#include "main/ui/FrmCnc.h"
#include "main/ui/MemoWidget.h"
#include "panels/ui/dlgInfo.h"
#include "platform/ui/QtEventLoopDriver.h"
#include "tests/machine/settings/ReportRecorder.h"
#include "tests/main/ui/NextMessageBox.h"
#include "tests/main/ui/QtAppTest.h"
#include "tests/support/TempDir.h"
#include "view/ui/View3D.h"

namespace nelvo::main {
namespace {

class MainMenusTest : public test::QtAppTest {};

// Gives an empty string for an item without a shortcut, which the tables and checks below rely on.
std::string shortcut(const MainMenus& menus, const char* item) {
  return menus.Action(item)->shortcut().toString().toStdString();
}

TEST_F(MainMenusTest, ItemsCarryTheirCaptionsAndShortcuts) {
  QMainWindow window;
  CommandStates states;
  MainMenus menus(window, states);
  // An empty keys entry is a check too: that item must have no shortcut.
  const struct {
    const char* item;
    const char* caption;
    const char* keys;
  } rows[] = {{"mnuViewAxis", "Axis", "F7"},          {"mnuViewGrid", "Grid", "F8"},
              {"mnuViewRuler", "Ruler", "F9"},        {"mnuViewPrevious", "Previous", "F10"},
              {"mnuViewNext", "Next", "F11"},         {"mnuZoomPan", "Pan", "Q"},
              {"mnuZoomResize", "Resize", "E"},       {"mnuZoomWindow", "Zoom Window", "W"},
              {"mnuZoomRotate", "Rotate", "R"},       {"mnuZoomAll", "Zoom all", "Ctrl+A"},
              {"mnuObjectInfo", "Object information", "Ctrl+F1"},
              {"mnuViewISO", "Isometric view", "Ctrl+D"},
              {"mnuViewBack", "Back", "Ctrl+B"},      {"G", "Import HPGL-file", ""},
              {"mnuAnimate", "Real time animation", ""}};
  for (const auto& row : rows) {
    // Adds the item's name to failures inside the loop, which would otherwise not say which row
    // they belong to.
    SCOPED_TRACE(row.item);
    ASSERT_NE(menus.Action(row.item), nullptr);
    EXPECT_EQ(menus.Action(row.item)->text().toStdString(), row.caption);
    EXPECT_EQ(shortcut(menus, row.item), row.keys);
  }
  std::vector<std::string> bar;
  for (QAction* action : window.menuBar()->actions()) {
    bar.push_back(action->text().toStdString());
  }
  // The order counts, and the ampersands belong to the texts that are compared.
  EXPECT_EQ(bar, (std::vector<std::string>{"&File", "&View", "View &position", "&Settings",
                                           "Werkzeuge", "Info"}));
  EXPECT_EQ(menus.Action("mnuAnimate")->toolTip().toStdString(), "Optimize program execution");
  // These items exist and can be looked up by name; they are just not shown.
  for (const char* hidden : {"MnuImportGerberfileforfile", "mnuSendSpeedprofile",
                             "mnuSimulation", "Showspeedprofile1", "mnuMonitor"}) {
    EXPECT_FALSE(menus.Action(hidden)->isVisible()) << hidden;
  }
  for (const char* on : {"mnuGCodeWindow", "mnuControlPanel", "mnuInfoWindow", "mnuViewer"}) {
    EXPECT_TRUE(menus.Action(on)->isChecked()) << on;
  }
}

TEST_F(MainMenusTest, ToolbarsRunTheirItemsHandlersAndShowTheirStates) {
  QMainWindow window;
  CommandStates states;
  MainMenus menus(window, states);
  window.resize(1400, 300);
  window.show();
  // The toolbars get their positions when the shown window is laid out, and the x values below
  // depend on that.
  QApplication::processEvents();

  QToolBar* standard = menus.Toolbar("tbwStandard");
  QToolBar* view = menus.Toolbar("tbwView");
  QToolBar* zoom = menus.Toolbar("tbwZoom");
  EXPECT_LT(standard->x(), view->x());
  EXPECT_LT(view->x(), zoom->x());
  // Asserted, because the indexes below go up to 17.
  ASSERT_EQ(standard->actions().size(), 18);
  EXPECT_EQ(standard->actions()[0]->text().toStdString(), "Exit NelvoDesk");
  EXPECT_EQ(standard->actions()[1]->text().toStdString(), "Opfen cnc file");
  EXPECT_EQ(standard->actions()[17]->text().toStdString(), "Info");
  EXPECT_EQ(view->actions().size(), 7);
  EXPECT_EQ(zoom->actions().size(), 5);

  // Without a handler a command is there but cannot be clicked.
  QAction* tools = menus.Action("mnuTools");
  // Button 9 stands for the same command as the menu item, so the two must be enabled and disabled
  // together.
  QAction* tbTools = standard->actions()[9];
  EXPECT_FALSE(tools->isEnabled());
  EXPECT_FALSE(tbTools->isEnabled());
  int runs = 0;
  menus.SetHandler("mnuTools", [&] { ++runs; });
  EXPECT_TRUE(tools->isEnabled());
  tbTools->trigger();
  tools->trigger();
  // One click on the button and one on the item reach the same handler, which makes two runs.
  EXPECT_EQ(runs, 2);
  // A state changed from outside shows at once on item and button.
  states.SetEnabled("mnuTools", false);
  EXPECT_FALSE(tools->isEnabled());
  EXPECT_FALSE(tbTools->isEnabled());

  // A checkable button flips the item's state before its handler runs.
  bool seen = false;
  menus.SetHandler("mnuAnimate", [&] { seen = states.Get("mnuAnimate").Checked; });
  QAction* tbAnimate = standard->actions()[15];
  tbAnimate->trigger();
  EXPECT_TRUE(seen);
  EXPECT_TRUE(menus.Action("mnuAnimate")->isChecked());

  // The toolbar switches.
  menus.Action("mnuViewZoomToolbar")->trigger();
  // Both the toolbar and the stored check state are tested, so neither can change without the
  // other.
  EXPECT_FALSE(zoom->isVisible());
  EXPECT_FALSE(states.Get("mnuViewZoomToolbar").Checked);
  menus.Action("mnuViewZoomToolbar")->trigger();
  EXPECT_TRUE(zoom->isVisible());
  window.grab().save(QString(NELVO_SCREENSHOT_DIR) + "/MainMenus.png");
}

TEST_F(MainMenusTest, DeactivatingTwiceKeepsTheViewShortcuts) {
  QMainWindow window;
  CommandStates states;
  MainMenus menus(window, states);
  menus.FormActivate();  // the first activation removes nothing
  EXPECT_EQ(shortcut(menus, "mnuZoomPan"), "Q");
  // The second FormDeactivate finds the shortcuts already empty; if it saved them again, there
  // would be nothing left to restore. The second round shows that the cycle can be repeated.
  for (int round = 0; round < 2; ++round) {
    menus.FormDeactivate();
    menus.FormDeactivate();
    // The guarded items lose their single-letter keys while the window is inactive.
    for (const char* item : kGuardedShortcutItems) {
      EXPECT_EQ(shortcut(menus, item), "") << item;
    }
    menus.FormActivate();
  }
  EXPECT_EQ(shortcut(menus, "mnuZoomPan"), "Q");
  EXPECT_EQ(shortcut(menus, "mnuZoomWindow"), "W");
  EXPECT_EQ(shortcut(menus, "mnuZoomRotate"), "R");
  EXPECT_EQ(shortcut(menus, "mnuZoomResize"), "E");
}

TEST_F(MainMenusTest, TheMainWindowsSwitchesAndHiddenItems) {
  const std::string settings = core::AppDataDir() + "NelvoDesk.INI";
  std::filesystem::remove_all(settings);
  // An empty file, so the start falls back on defaults; the serial port is the choice expected
  // from that.
  std::ofstream(settings) << "";
  platform::EventLoop loop;
  platform::QtEventLoopDriver driver(loop);
  MainContext context{platform::CurrentClock(), {}, {}, {}};
  {
    TTfrmCnc window(loop, context);
    window.show();
    QApplication::processEvents();
    MainMenus& menus = window.Menus();
    // Covers the items hidden on bare menus and three more: mnuLookAhead, mnuTestAll and
    // mnuWriteExtIO.
    for (const char* hidden :
         {"MnuImportGerberfileforfile", "mnuLookAhead", "mnuSendSpeedprofile", "mnuSimulation",
          "mnuTestAll", "Showspeedprofile1", "mnuMonitor", "mnuWriteExtIO"}) {
      EXPECT_FALSE(menus.Action(hidden)->isVisible()) << hidden;
    }
    EXPECT_TRUE(menus.Action("mnuUseSerialPort")->isChecked());
    EXPECT_TRUE(menus.Action("mnuOpenCncFile")->isEnabled());
    QAction* viewer = menus.Action("mnuViewer");
    // The check mark and the view itself must change together, in both directions.
    viewer->trigger();
    EXPECT_FALSE(viewer->isChecked());
    EXPECT_FALSE(window.View().isVisible());
    viewer->trigger();
    EXPECT_TRUE(viewer->isChecked());
    EXPECT_TRUE(window.View().isVisible());

    QAction* debugging = menus.Action("mnuEnableDebugging");
    debugging->trigger();
    EXPECT_TRUE(window.Core().debugging.Checked());
    EXPECT_TRUE(debugging->isChecked());
    // The caption names what the next click will do, so it reads Disable while debugging is on.
    EXPECT_EQ(debugging->text().toStdString(), "Disable debugging");
    QAction* animate = menus.Action("mnuAnimate");
    // The starting value is read, not assumed, so the test holds for either default.
    const bool animated = window.Core().CNCparams->Animation();
    EXPECT_EQ(animate->isChecked(), animated);
    animate->trigger();
    EXPECT_EQ(window.Core().CNCparams->Animation(), !animated);
    EXPECT_EQ(animate->isChecked(), !animated);
  }
  std::filesystem::remove_all(settings);
}

// Closes the next modal converter dialog, with OK and the output name given.
void acceptNextConverter(const std::string& outFileName, bool* seen) {
  // The name is captured by value because the caller's string may be gone when the timer fires.
  // The flag is captured as a pointer and must live until then.
  QTimer::singleShot(0, [outFileName, seen] {
    auto* dialog = qobject_cast<import::TConverterDialog*>(QApplication::activeModalWidget());
    // A failed assertion leaves just this lambda, so the flag stays false and the caller's own
    // check fails as well.
    ASSERT_NE(dialog, nullptr);
    *seen = true;
    // The name must be in the field before accept, since the caller goes on with it as the
    // converter's output.
    dialog->meOutfilename()->setText(QString::fromStdString(outFileName));
    dialog->accept();
  });
}

TEST_F(MainMenusTest, AnAcceptedImportLoadsItsOutputAndViewFileStopsPan) {
  std::filesystem::remove_all(core::AppDataDir() + "NelvoDesk.INI");
  const std::string program = core::AppDataDir() + "imported.cnc";
  std::ofstream(program) << "G01 X10 Y0 F300\nG01 X10 Y10\n";
  platform::EventLoop loop;
  platform::QtEventLoopDriver driver(loop);
  MainContext context{platform::CurrentClock(), {}, [] { QApplication::processEvents(); }, {}};
  TTfrmCnc window(loop, context);
  window.show();
  MainMenus& menus = window.Menus();
  for (const char* item : {"G", "mnuImportDrillFile", "ImportISELfile", "mnuTransform"}) {
    EXPECT_TRUE(menus.Action(item)->isEnabled()) << item;
  }
  bool seen = false;
  // The dialog is accepted but the named file does not exist, so no program may be loaded.
  acceptNextConverter(core::AppDataDir() + "missing.cnc", &seen);
  menus.Action("G")->trigger();
  EXPECT_TRUE(seen);
  EXPECT_EQ(window.Core().loader->LineCount(), 0);

  // Reset, so that the second check cannot pass on the first dialog's result.
  seen = false;
  acceptNextConverter(program, &seen);
  menus.Action("G")->trigger();
  EXPECT_TRUE(seen);
  EXPECT_GT(window.Core().loader->LineCount(), 0);
  // The memo line shows that the import's output went through the usual opening of a program.
  EXPECT_TRUE(window.Memo().Lines().contains(QString::fromStdString("Open CNC file " + program)));

  import::TfrmShowCncFile editor;
  // The editor is not passed in, yet this call must show it, so it has to exist beforehand.
  window.ViewCncFile(program);
  EXPECT_TRUE(editor.isVisible());
  EXPECT_EQ(editor.mFileName(), program);
  // Pan is switched off as the editor opens.
  EXPECT_FALSE(menus.Action("mnuZoomPan")->isEnabled());
  editor.close();
  std::filesystem::remove(program);
}

// Answers the file choice with the path given, as the operator would.
class ChosenFile : public import::FileChooser {
public:
  explicit ChosenFile(std::string path) : path_(std::move(path)) {}
  // The prompt is ignored and a path is returned each time, so a cancelled choice is not covered
  // by this class.
  std::optional<std::string> ChooseOpen(const std::string&) override { return path_; }
  std::optional<std::string> ChooseSave(const std::string&) override { return path_; }

private:
  std::string path_;
};

// Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
// string, which then fails the comparison.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each opening of the transform is a new dialog: what an earlier opening
// wrote must still count as the dialogs' own output, not as an original.
TEST_F(MainMenusTest, ATransformOpenedAgainKeepsTheInputsFirstTextInTheBackup) {
  std::filesystem::remove_all(core::AppDataDir() + "NelvoDesk.INI");
  // Removed so that converter settings kept from an earlier run cannot change the expected
  // coordinates.
  std::filesystem::remove(core::AppDataDir() + "GCodeConverter.ini");
  nelvo::test::TempDir dir;
  const std::string input = (dir / "part.CNC").string();
  std::ofstream(input) << "G01 X10 Y5\n";
  platform::EventLoop loop;
  platform::QtEventLoopDriver driver(loop);
  MainContext context{platform::CurrentClock(), {}, [] { QApplication::processEvents(); }, {}};
  TTfrmCnc window(loop, context);
  window.show();
  // The queued lambda uses the chooser by reference, so it must outlive both rounds.
  ChosenFile chooser(input);
  // A failure is recorded, not shown in a box that waits for a click.
  nelvo::test::ReportRecorder reports;
  // Chooses part.CNC in the open transform, then transforms and closes it.
  const auto transformNext = [&](bool* seen) {
    // The pointer is copied because the parameter is gone when the timer fires; the other captures
    // are locals of the test and are still alive then.
    QTimer::singleShot(0, [&, seen] {
      auto* dialog = qobject_cast<import::TfrmTransformGCode*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      ASSERT_NE(dialog->Model(), nullptr);
      *seen = true;
      // What a click on the input's picture does: choose, then show the names.
      dialog->Model()->ChooseInput(chooser);
      dialog->meInFileName()->setText(QString::fromStdString(dialog->Model()->InFileName()));
      dialog->meOutfilename()->setText(QString::fromStdString(dialog->Model()->OutFileName()));
      // The button is looked up by its object name, so renaming it in the dialog would break this
      // line.
      dialog->findChild<QAbstractButton*>("btnTransformAndClose")->click();
    });
  };
  // The transform turns X and Y into Y and -X and writes back to its input: 10, 5 becomes 5, -10,
  // and the second round starts from that and gives -10, -5.
  for (const char* turned : {"G01 X5.0 Y-10.0\n", "G01 X-10.0 Y-5.0\n"}) {
    bool seen = false;
    transformNext(&seen);
    window.Menus().Action("mnuTransform")->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(ReadAll(dir / "part.CNC"), turned);
    // The same text is expected in both rounds. A backup taken afresh in the second one would hold
    // X5.0 Y-10.0 and lose the operator's original.
    EXPECT_EQ(ReadAll(dir / "part.BAK"), "G01 X10 Y5\n");
  }
  // Neither round may have reported a failure.
  EXPECT_TRUE(reports.texts().empty());
  std::filesystem::remove(core::AppDataDir() + "GCodeConverter.ini");
}

TEST_F(MainMenusTest, ReleaseNotesAndHotkeysOpenModally) {
  std::filesystem::remove_all(core::AppDataDir() + "NelvoDesk.INI");
  platform::EventLoop loop;
  platform::QtEventLoopDriver driver(loop);
  MainContext context{platform::CurrentClock(), {}, {}, {}};
  TTfrmCnc window(loop, context);
  window.show();
  for (const auto& [item, caption] : {std::pair{"mnuReleaseNotes", "Release notes"},
                                      std::pair{"mnuHotkeys", "Hotkeys"}}) {
    std::string title;
    // The title is copied before close, while the dialog is certain to exist, and closing it lets
    // the trigger below return.
    QTimer::singleShot(0, [&title] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      title = dialog->windowTitle().toStdString();
      dialog->close();
    });
    window.Menus().Action(item)->trigger();
    EXPECT_EQ(title, caption);
  }
  std::string cpu;
  QTimer::singleShot(0, [&cpu] {
    // The cast checks the type of the dialog as well: a different modal window gives null and
    // fails the assertion.
    auto* dialog = dynamic_cast<panels::TdlgInfo*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    cpu = dialog->lblCpuName->text().toStdString();
    dialog->close();
  });
  window.Menus().Action("mnuAbout")->trigger();
  EXPECT_EQ(cpu, "CPU name: not available");

  // No simulator beside the test program: the start fails and says so.
  std::string error;
  // Prepared before the trigger, because the message box would otherwise wait for a click. The
  // text it showed ends up in error.
  test::CloseNextMessageBox(error);
  window.Menus().Action("mnuStartsimulator")->trigger();
  EXPECT_EQ(error, "Error on starting Nelvo simulator");
}

}  // namespace
}  // namespace nelvo::main
