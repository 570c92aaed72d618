#include "main/ui/PreviewWiring.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>

#include <filesystem>
#include <memory>
#include <string>

#include "core/AppDataDir.h"
#include "core/CncBase.h"
#include "interpreter/CncProcessor.h"
#include "machine/arm7/LPCController.h"
#include "machine/arm7/ui/LpcMonitor.h"
#include "machine/settings/CncParams.h"
#include "machine/settings/ControllerInfo.h"
#include "main/ui/FrmCnc.h"
#include "main/ui/MainMenus.h"
#include "main/ui/WindowSet.h"
#include "panels/ui/CncProgramList.h"
#include "panels/ui/dlgTimingMonitor.h"
#include "platform/ui/QtEventLoopDriver.h"
#include "tests/main/ui/ModalCloser.h"
#include "tests/main/ui/QtAppTest.h"
#include "view/ui/View3D.h"

namespace nelvo::main {
namespace {

namespace fs = std::filesystem;

class PreviewWiringTest : public test::QtAppTest {
protected:
  static int DifferingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
      for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
        count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
      }
    }
    return count;
  }
};

// An example program loaded through the window: the view shows its contour
// and path, the listing its lines, the analyzer its planned feed.
TEST_F(PreviewWiringTest, ALoadedExampleIsDrawnListedAndPlotted) {
  fs::remove_all(core::AppDataDir() + "NelvoDesk.INI");
  const std::string program = core::AppDataDir() + "Contour.cnc";
  fs::copy_file(std::string(NELVO_VERIFICATION_DIR) + "Contour.cnc", program,
                fs::copy_options::overwrite_existing);
  platform::EventLoop loop;
  platform::QtEventLoopDriver driver(loop);
  MainContext context{platform::CurrentClock(), {}, [] { QApplication::processEvents(); }, {}};
  test::ModalCloser closer;
  // Made first so that it outlives the window, as the program block has it.
  WindowSet windows({loop, platform::CurrentClock(), core::AppDataDir() + "NelvoDesk.INI",
                     core::AppDataDir()});
  TTfrmCnc window(loop, context);
  window.SetWindows(&windows);
  window.resize(1280, 800);
  window.show();
  QApplication::processEvents();
  const QImage empty = window.View().grab().toImage();

  ASSERT_EQ(window.OpenFile(program), ProgramLoader::Loaded);
  for (int i = 0; i < 20; ++i) {
    QApplication::processEvents();
  }
  PreviewScene& scene = *window.Core().scene;
  EXPECT_GT(scene.ContourList().GetCount(), 4);
  EXPECT_GT(scene.PathList().GetCount(), 4);
  EXPECT_TRUE(scene.ContourList().Visible());
  EXPECT_EQ(window.Preview().Animation().LastAnimatedProcIndex(), -1);

  auto* listing = window.findChild<panels::TCncProgramList*>();
  ASSERT_NE(listing, nullptr);
  EXPECT_EQ(listing->Count(), 12);

  // The planner's end plotted the feed and the path length.
  const std::string length = window.StatusPanel(6).text().toStdString();
  EXPECT_EQ(length.rfind("s: ", 0), 0u) << length;
  EXPECT_EQ(length.substr(length.size() - 2), "mm");
  EXPECT_GT(windows.dlgTimingMonitor().spVel->dataCount(), 1);

  const QImage drawn = window.View().grab().toImage();
  window.grab().save(QString(NELVO_SCREENSHOT_DIR) + "/NelvoDeskContour.png");
  EXPECT_GT(DifferingPixels(empty, drawn), 200);
  // A second load as the restart button makes it, without a fit after it,
  // draws the program again.
  ASSERT_EQ(window.Core().loader->OpenCncFile(program, 0, false), ProgramLoader::Loaded);
  for (int i = 0; i < 20; ++i) {
    QApplication::processEvents();
  }
  EXPECT_LT(DifferingPixels(drawn, window.View().grab().toImage()), 50);
  // Beside the spindle model and the markers the part is small: the program
  // alone, fitted, shows contour and path.
  for (view::TView3DList* list : {&scene.SimList(), &scene.CenterList()}) {
    list->SetVisible(false);
    list->SetActive(false);
    list->SetChanged(true);
  }
  window.View().core().ZoomAll();
  QApplication::processEvents();
  window.View().grab().save(QString(NELVO_SCREENSHOT_DIR) + "/NelvoDeskContourFitted.png");
  for (view::TView3DList* list : {&scene.SimList(), &scene.CenterList()}) {
    list->SetVisible(true);
    list->SetActive(true);
    list->SetChanged(true);
  }

  // "Show contour" hides the contour and shows it again.
  QAction* contour = window.Menus().Action("mnuContour");
  ASSERT_NE(contour, nullptr);
  contour->trigger();
  EXPECT_FALSE(scene.ContourList().Visible());
  EXPECT_FALSE(window.Core().commands.Get("mnuContour").Checked);
  contour->trigger();
  EXPECT_TRUE(scene.ContourList().Visible());

  // A breakpoint toggled in the listing marks the line's first command.
  interp::TCncProcessor& proc = *window.Core().Proc;
  const auto flagged = [&proc](int32_t line) {
    for (const core::TCncBase* entry : proc.CommandList()) {
      if (entry != nullptr && entry->mPL == line) {
        return (entry->mFlags & core::sfBreakpoint) != 0;
      }
    }
    return false;
  };
  panels::TProgramLineInfo info;
  info.mBreakPoint = true;
  listing->OnBreakpointEvent(listing, 5, info);
  EXPECT_TRUE(flagged(5));
  info.mBreakPoint = false;
  listing->OnBreakpointEvent(listing, 5, info);
  EXPECT_FALSE(flagged(5));

  // The tools menu's analyzer and monitor: the default ARM7 board on the
  // serial port gets its test panel.
  window.Menus().Action("mnuTiminganalyzer")->trigger();
  EXPECT_TRUE(windows.dlgTimingMonitor().isVisible());
  ASSERT_EQ(typeid(*window.Core().mAC.Get()), typeid(machine::TLPCController));
  window.Menus().Action("mnuMonitor")->trigger();
  EXPECT_TRUE(windows.frmLpcMonitor().isVisible());
  EXPECT_TRUE(closer.texts.empty());
  windows.frmLpcMonitor().hide();

  // Without a running board the animation tick recolours nothing.
  window.Preview().TMRAnimationTimer();
  EXPECT_EQ(window.Preview().Animation().LastAnimatedProcIndex(), -1);

  // Program end recolours the path up to the command the listing followed
  // last, through the window's own status processing.
  window.Core().loader->CurrentControllerProgramNo() = 4;
  machine::TControllerInfo& board = window.Core().mAC->ControllerInfo();
  machine::TControllerStatus report = board.Status();
  report.ProcessingState = 0x40000;
  report.ProgramNo = 4;
  board.updateStatus(report, machine::csAllStatus);
  Invoke(window.Core().actions.ControllerInfoEvent, board);
  EXPECT_EQ(window.Preview().Animation().LastAnimatedProcIndex(), 4);
  fs::remove(program);
}

// The animation tick runs exactly while "Real time animation" is checked,
// and the listing's animation follows the check.
TEST_F(PreviewWiringTest, TheAnimationTimerRunsOnlyWhileRealTimeAnimationIsOn) {
  const std::string settings = core::AppDataDir() + "NelvoDesk.INI";
  fs::remove_all(settings);
  platform::EventLoop loop;
  platform::QtEventLoopDriver driver(loop);
  MainContext context{platform::CurrentClock(), {}, [] { QApplication::processEvents(); }, {}};
  TTfrmCnc window(loop, context);
  auto* listing = window.findChild<panels::TCncProgramList*>();
  ASSERT_NE(listing, nullptr);
  QAction* animate = window.Menus().Action("mnuAnimate");
  const platform::Timer& timer = window.Preview().TMRAnimation();
  for (int click = 0; click < 3; ++click) {
    const bool on = window.Core().CNCparams->Animation();
    SCOPED_TRACE(on);
    EXPECT_EQ(animate->isChecked(), on);
    EXPECT_EQ(timer.Enabled(), on);
    EXPECT_EQ(listing->AnimationEnabled(), on);
    animate->trigger();
  }
  fs::remove_all(settings);
}

}  // namespace
}  // namespace nelvo::main
