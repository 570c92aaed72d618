/*
 * Checks what closing does: the timing analyzer's own Exit closes its window, and the main
 * window's Exit ends the program and stores the settings. The tests change values through the user
 * interface, let the window or program block go out of scope, and then read the INI file again.
 * That order matters, since the file is complete only after the shut-down has run. The file is
 * removed before and after each test, so what is found there comes from that test.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/AppDataDir.h"
#include "main/ui/FrmCnc.h"
#include "main/ui/MainMenus.h"
#include "main/ui/ProgramBlock.h"
#include "main/ui/WindowSet.h"
#include "panels/ui/dlgTimingMonitor.h"
#include "panels/ui/frmProgramProperties.h"
#include "platform/IniFile.h"
#include "platform/ui/QtEventLoopDriver.h"
#include "tests/main/ui/QtAppTest.h"

namespace nelvo::main {
namespace {

class ExitSettingsTest : public test::QtAppTest {
protected:
  void SetUp() override { std::filesystem::remove_all(settings); }
  void TearDown() override { std::filesystem::remove_all(settings); }

  const std::string settings = core::AppDataDir() + "NelvoDesk.INI";
  platform::EventLoop loop;
  platform::QtEventLoopDriver driver{loop};
  // The callback lets code that waits inside the program run pending Qt events.
  MainContext context{platform::CurrentClock(), {}, [] { QApplication::processEvents(); }, {}};
};

TEST_F(ExitSettingsTest, TheTimingAnalyzersExitClosesIt) {
  panels::TdlgTimingMonitor analyzer;
  analyzer.show();
  ASSERT_NE(analyzer.mnuExit, nullptr);
  EXPECT_EQ(analyzer.mnuExit->text().toStdString(), "E&xit");
  // trigger runs the connected slots before it returns, so the result can be checked without an
  // event loop.
  analyzer.mnuExit->trigger();
  EXPECT_FALSE(analyzer.isVisible());
}

// The program ends with its main window, whatever else is open, and runs its
// shut-down: the settings reach the file.
TEST_F(ExitSettingsTest, ExitWithTheTimingAnalyzerOpenEndsTheProgramAndWritesTheSettings) {
  // Declared outside the block because the watchdog's handler holds a reference to it.
  bool stuck = false;
  {
    ProgramBlock block(*app, loop, context);
    block.Start();
    TTfrmCnc& window = block.Window();
    window.Menus().Action("mnuTiminganalyzer")->trigger();
    ASSERT_TRUE(block.Windows().dlgTimingMonitor().isVisible());
    window.Menus().Action("mnuUsePicUSB")->trigger();
    // Queued, not called directly: Exit has to arrive while Exec is running. With the window as
    // context, the call is dropped if the window goes first.
    QTimer::singleShot(0, &window, [&window] { window.Menus().Action("mnuExit")->trigger(); });
    // A program left running unseen is ended here, and the test fails.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&stuck] {
      stuck = true;
      // Hiding the windows and leaving with code 1 gets Exec to return, so a hang becomes two
      // failed checks instead of a test run that never ends.
      for (QWidget* w : QApplication::topLevelWidgets()) {
        w->hide();
      }
      QApplication::exit(1);
    });
    watchdog.start(5000);
    EXPECT_EQ(block.Exec(), 0);
    EXPECT_FALSE(stuck) << "the program still ran after Exit";
    EXPECT_FALSE(block.Windows().dlgTimingMonitor().isVisible());
  }
  // SetUp removed the file, so its existence shows that this run wrote it.
  ASSERT_TRUE(std::filesystem::exists(settings));
  EXPECT_EQ(platform::IniFile(settings).ReadString("Communication", "CommunicationPort", ""),
            "PicUsb");
}

// Every key the exit writes, changed through the window, comes back from the
// file as the run left it, not as the start read it.
TEST_F(ExitSettingsTest, TheExitWritesEveryValueAsTheRunLeftIt) {
  // TMRAuto is not touched below; it shows that a value read at the start is carried through to
  // the exit.
  std::ofstream(settings) << "[Timer]\nTMRAuto=20\n";
  const std::string folder = core::AppDataDir() + "ExitSettings/";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "line.cnc") << "G01 X10 Y0 F300\n";
  {
    TTfrmCnc window(loop, context);
    MainMenus& menus = window.Menus();
    for (const char* item : {"mnuViewRuler", "mnuViewAxis", "mnuContour", "mnuMillingPath",
                             "mnuEnableDebugging", "mnuUsePicUSB"}) {
      // One trigger flips each switch: ruler, axis, contour and milling path end at 0 and
      // debugging at 1, as the table below expects.
      menus.Action(item)->trigger();
    }
    // "Grid" steps through the planes to off.
    for (int i = 0; i < 5 && menus.Action("mnuViewGrid")->isChecked(); ++i) {
      // The limit of five steps stops the loop if the grid never reaches off; the assertion after
      // it then reports that.
      menus.Action("mnuViewGrid")->trigger();
    }
    ASSERT_FALSE(menus.Action("mnuViewGrid")->isChecked());
    window.Tips().SetShowOnStartup(false);
    ASSERT_EQ(window.OpenFile(folder + "line.cnc"), 0);
    bool applied = false;
    // Queued before the menu item is triggered, because the modal dialog holds up the trigger call
    // until it is closed. This code runs inside the dialog's own event loop.
    QTimer::singleShot(0, [&applied] {
      auto* dialog =
          dynamic_cast<panels::TfrmProgramProperties*>(QApplication::activeModalWidget());
      // Leaves applied false, so the assertion after the trigger fails.
      if (dialog == nullptr) {
        return;
      }
      dialog->chkAutoConnectOnStartup->setChecked(true);
      dialog->ShowPage(panels::ppAutoToolMeasure);
      dialog->edV0z->setText("12.5");
      dialog->btnApplyClick();
      applied = true;
      // Rejecting after Apply shows that applied values outlast a cancelled dialog: 12.5 typed
      // above is expected as 12.500000 in the file.
      dialog->reject();
    });
    menus.Action("mnuProgramProperties")->trigger();
    ASSERT_TRUE(applied);
  }
  const platform::IniFile written(settings);
  // The table keeps a pointer into folder, so that string must stay alive and unchanged until the
  // loop is done.
  const struct {
    const char* Section;
    const char* Key;
    const char* Value;
  } expected[] = {{"Pathes", "ProgramFilePfad", folder.c_str()},
                  {"AutoToolMeasurement", "V0z", "12.500000"},
                  {"Communication", "CommunicationPort", "PicUsb"},
                  {"Menusettings", "mnuViewRuler", "0"},
                  {"Menusettings", "mnuViewAxis", "0"},
                  {"Menusettings", "mnuViewGrid", "0"},
                  {"Menusettings", "mnuContour", "0"},
                  {"Menusettings", "mnuMillingPath", "0"},
                  {"Menusettings", "mnuShowTips", "0"},
                  {"MenuSettings", "mnuEnableDebugging", "1"},
                  {"Timer", "TMRAuto", "20"},
                  {"App", "mAutoConnectOnStart", "1"}};
  for (const auto& e : expected) {
    // The default "missing" tells an absent key from one that was stored as 0.
    EXPECT_EQ(written.ReadString(e.Section, e.Key, "missing"), e.Value) << e.Key;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace nelvo::main
