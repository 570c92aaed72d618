#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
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
  MainContext context{platform::CurrentClock(), {}, [] { QApplication::processEvents(); }, {}};
};

TEST_F(ExitSettingsTest, TheTimingAnalyzersExitClosesIt) {
  panels::TdlgTimingMonitor analyzer;
  analyzer.show();
  ASSERT_NE(analyzer.mnuExit, nullptr);
  EXPECT_EQ(analyzer.mnuExit->text().toStdString(), "E&xit");
  analyzer.mnuExit->trigger();
  EXPECT_FALSE(analyzer.isVisible());
}

// The program ends with its main window, whatever else is open, and runs its
// shut-down: the settings reach the file.
TEST_F(ExitSettingsTest, ExitWithTheTimingAnalyzerOpenEndsTheProgramAndWritesTheSettings) {
  bool stuck = false;
  {
    ProgramBlock block(*app, loop, context);
    block.Start();
    TTfrmCnc& window = block.Window();
    window.Menus().Action("mnuTiminganalyzer")->trigger();
    ASSERT_TRUE(block.Windows().dlgTimingMonitor().isVisible());
    window.Menus().Action("mnuUsePicUSB")->trigger();
    QTimer::singleShot(0, &window, [&window] { window.Menus().Action("mnuExit")->trigger(); });
    // A program left running unseen is ended here, and the test fails.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&stuck] {
      stuck = true;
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
  ASSERT_TRUE(std::filesystem::exists(settings));
  EXPECT_EQ(platform::IniFile(settings).ReadString("Communication", "CommunicationPort", ""),
            "PicUsb");
}

}  // namespace
}  // namespace nelvo::main
