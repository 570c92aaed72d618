/*
 * Checks the main window from start-up to a loaded program, together with the windows built around
 * it. Some tests create TTfrmCnc alone; those that need the other windows or the start sequence
 * use ProgramBlock, which makes the main window first and the window set after it. Tests that
 * depend on stored settings prepare or remove the INI file before anything is built, since the
 * start reads it. Several tests also save a picture of the window they checked.
 */
#include "main/ui/FrmCnc.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <QApplication>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QMenuBar>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "core/AppDataDir.h"
#include "core/VersionInfo.h"
#include "machine/controller/OutputGenerator.h"
#include "machine/pendant/ui/FrmHandwheel.h"
#include "machine/settings/CncParams.h"
#include "main/ui/FrmAbout.h"
#include "main/ui/FrmLineNumber.h"
#include "main/ui/MemoWidget.h"
#include "main/ui/ProgramBlock.h"
#include "main/ui/WindowSet.h"
#include "panels/ui/FrmDebug.h"
#include "panels/ui/FrmMessage.h"
#include "panels/ui/controls/LongEdit.h"
#include "panels/ui/dlgToolSel.h"
#include "panels/ui/update/UpdateDialog.h"
#include "platform/ui/QtEventLoopDriver.h"
#include "tests/support/TempDir.h"
#include "tests/main/ui/QtAppTest.h"
#include "view/ui/View3D.h"

namespace nelvo::main {
namespace {

class MainUiTest : public test::QtAppTest {
protected:
  // grab renders the widget into a pixmap, so the picture does not depend on other windows lying
  // on top.
  static void save(QWidget& widget, const char* file) {
    widget.grab().save(QString(NELVO_SCREENSHOT_DIR) + "/" + file);
  }
};

TEST_F(MainUiTest, TheMainWindowStartsFromALanguageOnlySettingsFile) {
  const std::string settings = core::AppDataDir() + "NelvoDesk.INI";
  std::filesystem::remove_all(settings);
  // With only a language given, the other settings must come from defaults.
  std::ofstream(settings) << "[LanguageSettings]\nLanguageCode=zz\n";
  platform::EventLoop loop;
  platform::QtEventLoopDriver driver(loop);
  MainContext context{platform::CurrentClock(), {}, {}, {}};
  {
    TTfrmCnc window(loop, context);
    window.resize(1280, 800);
    window.show();
    QApplication::processEvents();

    EXPECT_EQ(window.windowTitle().toStdString(), "NELVO Zivo 1.0.0.0");
    // Panels grow past their design widths where their texts need it.
    for (int i = 0; i < 9; ++i) {
      // The design width is a lower bound, because the width a text needs depends on the fonts of
      // the machine running the test.
      EXPECT_GE(window.StatusPanel(i).width(), TTfrmCnc::kPanelWidths[static_cast<size_t>(i)]);
    }
    // Panel 4 holds its caption and both progress bars.
    const int caption = window.fontMetrics().horizontalAdvance(window.StatusPanel(4).text());
    // With a caption 80 pixels wide, for example, the panel must be 80 + 100 + 100 + 30 = 310
    // pixels wide.
    EXPECT_EQ(window.StatusPanel(4).width(), caption + 100 + 100 + 30);
    EXPECT_EQ(window.StatusPanel(5).text().toStdString(), " Execution time: 0.0s");
    // Start-up ends disconnected: the position panels say so.
    EXPECT_EQ(window.StatusPanel(0).text().toStdString(), " Mx: XXXXX");
    EXPECT_EQ(window.StatusPanel(3).text().toStdString(), " Ma: XXXXX");
    EXPECT_EQ(window.StatusPanel(8).text().toStdString(), " disconnected from NELVO CNC controller");
    EXPECT_TRUE(window.Memo().Lines().contains("Debugging disabled"));
    // The language code zz ends up in the name of the tips file. No such file exists, so the list
    // holds the message as its one entry.
    EXPECT_EQ(window.Tips().Tips(),
              std::vector<std::string>{"Not tips found, can not find file tips_zz.txt"});
    EXPECT_EQ(window.findChildren<QDockWidget*>().size(), 3);

    // The view's background dominates an empty preview.
    QImage view = window.View().grab().toImage();
    // Looks at every second pixel in both directions, about a quarter of the picture, which is
    // enough to find the prevailing colour.
    std::map<QRgb, int> counts;
    for (int y = 0; y < view.height(); y += 2) {
      for (int x = 0; x < view.width(); x += 2) {
        ++counts[view.pixel(x, y)];
      }
    }
    auto commonest = std::max_element(counts.begin(), counts.end(),
                                      [](auto& a, auto& b) { return a.second < b.second; });
    // Building a QColor from a QRgb ignores its alpha, so just the colour itself is compared.
    EXPECT_EQ(QColor(commonest->first), QColor(Qt::black));
    save(window, "NelvoDesk.png");
  }
  // Read after the window is gone, as that is when the settings are written. The language must
  // survive, and V0z, absent from the file at the start, must now be there with its default.
  platform::IniFile written(settings);
  EXPECT_EQ(written.ReadString("LanguageSettings", "LanguageCode", ""), "zz");
  EXPECT_EQ(written.ReadString("AutoToolMeasurement", "V0z", ""), "30.000000");
  std::filesystem::remove_all(settings);
}

TEST_F(MainUiTest, AProgramLoadsThroughTheWindow) {
  std::filesystem::remove_all(core::AppDataDir() + "NelvoDesk.INI");
  const std::string program = core::AppDataDir() + "square.cnc";
  // Four moves along the sides of a 10 by 10 square, ending at X0 Y0.
  std::ofstream(program) << "G01 X10 Y0 F300\nG01 X10 Y10\nG01 X0 Y10\nG01 X0 Y0\n";
  platform::EventLoop loop;
  platform::QtEventLoopDriver driver(loop);
  MainContext context{platform::CurrentClock(), {}, [] { QApplication::processEvents(); }, {}};
  TTfrmCnc window(loop, context);
  window.show();
  EXPECT_EQ(window.OpenFile(program), ProgramLoader::Loaded);
  // The title keeps the application name and version and appends the full path of the program.
  EXPECT_EQ(window.windowTitle().toStdString(),
            window.Core().cApplicationNameAndVersion + "          CNC-File: " + program);
  EXPECT_GT(window.Core().loader->LineCount(), 0);
  // A load without errors leaves the program ready to start.
  EXPECT_TRUE(window.Core().CNCparams->StartAuto);
  EXPECT_TRUE(window.Memo().Lines().contains(QString::fromStdString("Open CNC file " + program)));
}

TEST_F(MainUiTest, TheFirstLoadHandsTheDebugWindowToTheOutputGenerator) {
  std::filesystem::remove_all(core::AppDataDir() + "NelvoDesk.INI");
  const std::string program = core::AppDataDir() + "line.cnc";
  std::ofstream(program) << "G01 X10 Y0 F300\n";
  platform::EventLoop loop;
  platform::QtEventLoopDriver driver(loop);
  MainContext context{platform::CurrentClock(), {}, [] { QApplication::processEvents(); }, {}};
  ProgramBlock block(*app, loop, context);
  block.Start();
  // Held by reference, so the checks before and after the load look at the same generator.
  const machine::TCOutputGenerator& og = *block.Window().Core().OG;
  // The debug window is made after the main window.
  EXPECT_EQ(og.OutPut(), nullptr);
  // This first load is the step that connects the two: the output is null before it and is the
  // debug window after it.
  EXPECT_EQ(block.Window().OpenFile(program), ProgramLoader::Loaded);
  EXPECT_EQ(og.OutPut(), &block.Windows().frmDebug());
  std::filesystem::remove_all(core::AppDataDir() + "NelvoDesk.INI");
}

TEST_F(MainUiTest, TheStartLineDialogTakesLinesUpToFiftyMillion) {
  TfrmLineNumber dialog;
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Start on program line");
  EXPECT_EQ(dialog.size(), QSize(240, 137));
  EXPECT_EQ(dialog.LineNumber(), 0);
  EXPECT_EQ(dialog.Edit().MinValue(), 0);
  EXPECT_EQ(dialog.Edit().MaxValue(), 50000000);
  // The hint states the same limits as the two values checked above, so they have to change
  // together.
  EXPECT_EQ(dialog.Edit().toolTip().toStdString(), "0..50000000");
  dialog.SetLineNumber(120);
  // The value goes through the edit field and must come back unchanged.
  EXPECT_EQ(dialog.LineNumber(), 120);
  dialog.show();
  QApplication::processEvents();
  save(dialog, "TfrmLineNumber.png");
}

TEST_F(MainUiTest, AutoConnectRunsOnceBeforeTheFirstEvent) {
  const std::string settings = core::AppDataDir() + "NelvoDesk.INI";
  std::filesystem::remove_all(settings);
  // This entry alone makes the start connect by itself.
  std::ofstream(settings) << "[App]\nmAutoConnectOnStart=1\n";
  platform::ManualClock clock;
  // Loop and context share one clock, so both measure the same time.
  platform::EventLoop loop(clock);
  platform::QtEventLoopDriver driver(loop);
  // The load's wait would let messages through; the splash's must not.
  MainContext context{clock, [](uint32_t) { QApplication::processEvents(); }, {}, {}};
  int connects = 0;
  bool eventSeen = false;
  bool eventBeforeConnect = false;
  {
    ProgramBlock block(*app, loop, context);
    // Posted before Start, so it is waiting during the whole start-up. If messages were let
    // through too early, the flag would already be set when the connect runs.
    loop.Post([&] { eventSeen = true; });
    // Finds the splash among the top-level windows, since the block is not asked for it. The cast
    // on the null pointer gives both returns the same type, which the lambda's deduced return type
    // needs.
    const auto splash = [] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* about = dynamic_cast<TfrmAbout*>(w)) {
          return about;
        }
      }
      return static_cast<TfrmAbout*>(nullptr);
    };
    // Starts as true, so that a connect that never runs fails the check below.
    bool splashAtConnect = true;
    // The callback gets the main window before the automatic connect, which is the moment to swap
    // in the recording handler.
    block.Start([&](TTfrmCnc& window) {
      // The splash stands, without its Close button, while the windows are made.
      ASSERT_NE(splash(), nullptr);
      EXPECT_TRUE(splash()->isVisible());
      EXPECT_TRUE(splash()->btnClose->isHidden());
      window.Core().actions.btnConnectClick = [&] {
        // A counter, not a flag, so that a second connect would be noticed.
        ++connects;
        eventBeforeConnect = eventSeen;
        splashAtConnect = splash() != nullptr;
      };
    });
    // The splash must be gone by the time the connect runs.
    EXPECT_FALSE(splashAtConnect);
    EXPECT_EQ(connects, 1);
    EXPECT_FALSE(eventBeforeConnect);
    EXPECT_EQ(block.Windows().Windows().size(), 19u);
    // The debug window's driver switch reaches the controller.
    auto& debug = block.Windows().frmDebug();
    ASSERT_TRUE(debug.OnMnuDriverDebug);
    debug.OnMnuDriverDebug(nullptr, true);
    EXPECT_TRUE(block.Window().Core().mAC->DebugEnabled());
    QApplication::processEvents();
    QApplication::processEvents();
    // The early message was held back, not lost: it arrives once events are processed.
    EXPECT_TRUE(eventSeen);
  }
  std::filesystem::remove_all(settings);
}

TEST_F(MainUiTest, TheWindowSetHoldsTheNineteenWindowsInOrder) {
  platform::EventLoop loop;
  nelvo::test::TempDir dir;
  // The settings path lies in a temporary directory, so the set is built apart from the
  // application's own INI file.
  WindowSet windows({loop, platform::CurrentClock(), (dir / "NelvoDesk.INI").string(), dir.str()});
  // Asserted, because the checks below index into the list up to 17.
  ASSERT_EQ(windows.Windows().size(), 19u);
  // Compares addresses, so each position must hold the very object that Find or the accessor
  // returns.
  EXPECT_EQ(windows.Windows().front().get(),
            static_cast<QWidget*>(windows.Find<machine::TfrmHandwheel>()));
  EXPECT_EQ(windows.Windows()[17].get(), &windows.frmLineNumber());
  EXPECT_EQ(windows.Windows().back().get(),
            static_cast<QWidget*>(windows.Find<panels::TdlgToolSel>()));
  EXPECT_EQ(windows.Windows()[5].get(), static_cast<QWidget*>(&windows.frmMessage()));
  EXPECT_EQ(windows.Windows()[14].get(), static_cast<QWidget*>(windows.Find<panels::TFrmUpdate>()));
  EXPECT_EQ(windows.Windows()[15].get(), static_cast<QWidget*>(&windows.frmDebug()));
  // Every window of the set has its own code now: none is pending.
  std::vector<std::string> pending;
  for (const auto& w : windows.Windows()) {
    // Creating the set must not show a window.
    EXPECT_FALSE(w->isVisible());
    if (dynamic_cast<PendingWindow*>(w.get()) != nullptr) {
      // Names are collected so that a failure lists which windows are concerned.
      pending.push_back(w->objectName().toStdString());
    }
  }
  EXPECT_EQ(pending, std::vector<std::string>{});
}

TEST_F(MainUiTest, TheAboutBoxShowsTheVersionBlockAndClosesWithOk) {
  const core::TVersionInfo& version = core::GetVersion();
  TfrmAbout about;
  EXPECT_EQ(about.windowTitle().toStdString(), "About NelvoDesk");
  EXPECT_EQ(about.size(), QSize(544, 398));
  EXPECT_TRUE(about.windowFlags() & Qt::FramelessWindowHint);
  const std::pair<QLabel*, std::string> texts[] = {
      {about.lblProductName, version.DoGetString("ProductName")},
      {about.lblVersion, "Version: " + version.DoGetString("FileVersion")},
      {about.lblCopyRight, version.DoGetString("LegalCopyright")},
      {about.lblComments, version.DoGetString("Comments")}};
  // The version label is the one with a prefix; the other labels show the version entry as it is.
  for (const auto& [label, text] : texts) {
    EXPECT_EQ(label->text().toStdString(), text);
  }
  EXPECT_EQ(about.lblVersion->text().toStdString(), "Version: 1.0.0.0");
  // The same box is run twice, and each closing call is queued first because Execute blocks. The
  // Close button gives true, reject gives false.
  QTimer::singleShot(0, &about, [&about] { about.btnClose->click(); });
  EXPECT_TRUE(about.Execute());
  QTimer::singleShot(0, &about, [&about] { about.reject(); });
  EXPECT_FALSE(about.Execute());
  // Both runs left the box closed, so it is shown again for the picture.
  about.show();
  QApplication::processEvents();
  save(about, "TfrmAbout.png");
}

}  // namespace
}  // namespace nelvo::main
