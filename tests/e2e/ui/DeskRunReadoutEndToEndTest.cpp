#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollBar>

#include <fstream>
#include <memory>
#include <string>

#include "core/AppDataDir.h"
#include "machine/controller/NelvoController.h"
#include "machine/protocol/StateBits.h"
#include "main/ui/FrmCnc.h"
#include "main/ui/MemoWidget.h"
#include "panels/MachineControlState.h"
#include "panels/ui/MachineControlDisplay.h"
#include "platform/ui/QtEventLoopDriver.h"
#include "tests/e2e/SimProcess.h"
#include "tests/e2e/ui/DeskSession.h"

namespace nelvo::test {
namespace {

using panels::TMcdControl;

// What the operator reads on the panel while a program runs on NelvoSim
// from the real main window.
class DeskRunReadoutTest : public DeskOnSimTest {
protected:
  // Loads the program and waits for the automatic mode it asks for.
  void Load(const std::string& text) {
    const std::string program = core::AppDataDir() + "RunReadout.txt";
    std::ofstream(program) << text;
    ASSERT_EQ(window->OpenFile(program), 0);
    ASSERT_TRUE(RunUntil([&] {
      return (ac->ControllerInfo().ProcessingState() & machine::protocol::mbCNC_AUTOMATIC) != 0 &&
             window->Core().TMRAuto.Enabled();
    })) << "never automatic";
  }

  int PanelFeed() const { return panel->Label(TMcdControl::lblFeed)->text().toInt(); }
};

// The board's feed times the override over the maximum feed: a G01 at
// F600 with the override fully open reads 600 while the axis moves. The
// spindle's read-out is its speed times the board's speed factor / 1000; in
// automatic mode the driver sends the slider's position times the speed
// override (30 %) / 100 plus 1000 as that factor, so S8000 with the slider
// at 500 reads 8000 x 1150 / 1000.
TEST_F(DeskRunReadoutTest, TheFeedReadOutShowsTheBoardsFeedWhileAnAxisMoves) {
  // NelvoSim steps in board time, many times faster than the wall clock: the
  // move is long enough for several status reports to fall inside it.
  Load("N10 G92.1\nN15 M3 S8000\nN20 G01 X100 F600\nN30 M30\n");
  main::CoreObjects& core = window->Core();
  core.panel.SetFeedSliderPosition(core.panel.FeedSliderMax());
  panel->Slider(TMcdControl::sbSpeed)->setValue(500);
  core.feeder->BtnProgramStartClick();
  int shown = 0;
  ASSERT_TRUE(RunUntil([&] {
    shown = PanelFeed();
    return shown > 0 && MachineX() > 0.5 && MachineX() < 99.5;
  })) << "feed read-out "
      << panel->Label(TMcdControl::lblFeed)->text().toStdString() << " at x " << MachineX() << "\n"
      << Memo();
  EXPECT_EQ(shown, 600);
  EXPECT_EQ(panel->Label(TMcdControl::lblSpeed)->text().toStdString(), "09200");
  window->grab().save(QString(NELVO_SCREENSHOT_DIR) + "/DeskRunReadout.png");
}

}  // namespace
}  // namespace nelvo::test
