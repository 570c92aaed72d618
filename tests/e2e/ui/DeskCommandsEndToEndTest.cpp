#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QToolButton>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/AppDataDir.h"
#include "machine/protocol/StateBits.h"
#include "machine/settings/CncParams.h"
#include "main/ControllerChoice.h"
#include "main/ui/FrmCnc.h"
#include "main/ui/MainMenus.h"
#include "main/ui/MemoWidget.h"
#include "panels/MachineControlState.h"
#include "panels/ui/DlgMessageLine.h"
#include "panels/ui/MachineControlDisplay.h"
#include "platform/ui/QtEventLoopDriver.h"
#include "tests/e2e/SimProcess.h"
#include "tests/e2e/ui/DeskSession.h"
#include "tests/main/ui/ModalCloser.h"

namespace nelvo::test {
namespace {

using panels::TMcdControl;

enum class TMode { Disconnected, Manual, Automatic };

// The commands a change of mode switches, with the toolbar button showing
// the same command, and whether each is enabled in the three modes.
// "Hardware configuration" is left alone by the disconnected state and so
// keeps what manual mode gave it.
struct TModeCommand {
  const char* Item;
  const char* Button;
  bool Disconnected;
  bool Manual;
  bool Automatic;
};
constexpr TModeCommand kModeCommands[] = {
    {"mnuTurretConfiguration", "tbTurretConfiguration", true, false, false},
    {"mnuComPortSettings", "tbComPortSettings", true, false, false},
    {"mnuCommunication", nullptr, true, false, false},
    {"mnuCheckForUpdates", nullptr, true, false, false},
    {"mnuOpenCncFile", "tbOpenCncFile", true, true, false},
    {"mnuHardwareConfiguration", "tbHardwareConfiguration", true, true, false},
};

bool Expected(const TModeCommand& c, TMode mode) {
  return mode == TMode::Disconnected ? c.Disconnected
         : mode == TMode::Manual     ? c.Manual
                                     : c.Automatic;
}

// The real main window over NelvoSim on COM2 with its cable to COM5, driven
// from its panel and its menus as an operator drives it.
class DeskCommandsTest : public DeskSessionTest, protected TDeskRig {
protected:
  void SetUp() override {
    // An installation that shows "Check for program updates".
    WriteDeskSettings("[AutomaticFeedConfig]\na1=100\na2=-100\n"
                      "[MenuSettings]\nmnuCheckForUpdates=1\n");
    ASSERT_TRUE(SimulatorAnswersOn("COM5"));
    window = std::make_unique<main::TTfrmCnc>(loop, context);
    window->resize(1280, 800);
    window->show();
    ASSERT_TRUE(window->Core().mAC);
    panel = window->findChild<panels::TMachineControlDisplay*>();
    ASSERT_NE(panel, nullptr);
  }

  void TearDown() override {
    if (window && window->Core().mAC.Connected()) {
      window->Core().mAC->Disconnect();
    }
    window.reset();
    EXPECT_EQ(sim.Stop().ExitCode, 0);
  }

  main::CoreObjects& Core() { return window->Core(); }
  machine::TNelvoController& Board() { return *Core().mAC.Get(); }
  bool BoardAutomatic() {
    return (Board().ControllerInfo().ProcessingState() & machine::protocol::mbCNC_AUTOMATIC) != 0;
  }
  void Click(TMcdControl control) { panel->Button(control)->click(); }
  std::string PanelMode() const { return panel->Label(TMcdControl::lblMode)->text().toStdString(); }

  std::string MessageLine() const {
    for (const auto* line : window->findChildren<panels::TdlgMessageLine*>()) {
      if (line->isVisible()) {
        return line->MessageLine->text().toStdString();
      }
    }
    return {};
  }

  // Every mode command as its menu item and toolbar button show it now.
  std::string Differences(TMode mode) {
    main::MainMenus& menus = window->Menus();
    std::ostringstream out;
    for (const TModeCommand& c : kModeCommands) {
      const bool expected = Expected(c, mode);
      if (menus.Action(c.Item)->isEnabled() != expected) {
        out << c.Item << " is " << (expected ? "grey" : "enabled") << "; ";
      }
      if (c.Button != nullptr && menus.Button(c.Button)->isEnabled() != expected) {
        out << c.Button << " is " << (expected ? "grey" : "enabled") << "; ";
      }
    }
    // Hidden and without a handler, its item is never enabled; its state
    // still follows.
    if (Core().commands.Get("mnuFirmwareUpdate").Enabled != (mode == TMode::Disconnected)) {
      out << "mnuFirmwareUpdate's state is wrong; ";
    }
    return out.str();
  }

  // Connect by the panel's button and wait for the first report.
  void Connect() {
    Click(TMcdControl::btnConnect);
    ASSERT_TRUE(Board().Connected());
    ASSERT_TRUE(RunUntil([&] { return window->StatusPanel(3).text() == " Ma: 0.000"; }))
        << window->StatusPanel(3).text().toStdString();
  }

  void Load(const std::string& name, const std::string& text, int32_t result) {
    const std::string file = core::AppDataDir() + name;
    std::ofstream(file) << text;
    ASSERT_EQ(window->OpenFile(file), result);
  }

  // Start by the panel's button and wait for "Program end" and manual mode.
  void RunToProgramEnd() {
    // The operator opens the feed override fully; connecting closed it.
    Core().panel.SetFeedSliderPosition(Core().panel.FeedSliderMax());
    Click(TMcdControl::BtnProgramStart);
    ASSERT_TRUE(RunUntil([&] { return MessageLine() == "Program end"; }))
        << "message \"" << MessageLine() << "\", memo:\n"
        << window->Memo().Lines().join("\n").toStdString();
    ASSERT_TRUE(RunUntil([&] { return PanelMode() == "man"; }));
  }

  std::unique_ptr<main::TTfrmCnc> window;
  panels::TMachineControlDisplay* panel = nullptr;
};

constexpr const char* kSquare =
    "N10 G92.1\nN20 G01 X10 Y0 Z0 F600\nN30 G01 Y10\nN40 G00 X2 Y-4\nN50 M30\n";

// Each check follows the event that changed the mode, with no menu command
// in between: the items follow the machine by themselves.
TEST_F(DeskCommandsTest, TheMenusAndToolbarFollowEveryModeTheMachineReports) {
  EXPECT_EQ(Differences(TMode::Disconnected), "");

  Connect();
  EXPECT_EQ(Differences(TMode::Manual), "") << "after connecting";

  // The Communication choices never replace the connected board.
  main::MainMenus& menus = window->Menus();
  machine::TNelvoController* connected = Core().mAC.Get();
  for (const char* item : main::ControllerChoice::kItems) {
    menus.Action(item)->trigger();
    EXPECT_EQ(Core().mAC.Get(), connected) << item;
    EXPECT_TRUE(Board().Connected()) << item;
    EXPECT_EQ(Core().choice->CommunicationPort(), "Simulator") << item;
    EXPECT_EQ(menus.Action(item)->isChecked(), std::string(item) == "mnuUseSimulator") << item;
  }
  EXPECT_EQ(window->StatusPanel(8).text().toStdString(), " connected to NELVO CNC controller");

  Load("Square.txt", kSquare, 0);
  ASSERT_TRUE(RunUntil([&] { return PanelMode() == "auto"; }));
  EXPECT_EQ(Differences(TMode::Automatic), "") << "after entering automatic mode";
  window->grab().save(QString(NELVO_SCREENSHOT_DIR) + "/DeskCommandsAutomatic.png");

  RunToProgramEnd();
  EXPECT_EQ(Differences(TMode::Manual), "") << "after program end";

  Click(TMcdControl::btnConnect);
  ASSERT_FALSE(Board().Connected());
  EXPECT_EQ(Differences(TMode::Disconnected), "") << "after disconnecting";
  window->grab().save(QString(NELVO_SCREENSHOT_DIR) + "/DeskCommandsDisconnected.png");
}

// The arc's end lies 40 mm from its centre, the start 0: the interpreter
// rejects it. The fixed program ends elsewhere, so the end position tells
// which one ran.
TEST_F(DeskCommandsTest, ARejectedProgramNeverRunsAndTheFixedOneLoadsAndRunsAlone) {
  ModalCloser resultWindow;  // the load's messages
  Connect();
  Load("Arc.txt", "N10 G92.1\nN20 G01 X20 Y0 Z0 F600\nN30 G02 X60 Y0 R20\nN40 G00 X2 Y-4\nN50 M30\n",
       main::ProgramLoader::Rejected);
  EXPECT_FALSE(Core().CNCparams->StartAuto);
  // Reports keep coming; none brings automatic mode.
  WaitPumping(1000);
  EXPECT_FALSE(BoardAutomatic());
  EXPECT_EQ(PanelMode(), "man");
  EXPECT_FALSE(panel->Button(TMcdControl::BtnProgramStart)->isEnabled());
  EXPECT_EQ(Differences(TMode::Manual), "");

  // The next open is accepted, not refused as if a program ran.
  EXPECT_TRUE(Core().loader->isReadyForFileOpen());
  Load("Arc.txt", "N10 G92.1\nN20 G01 X20 Y0 Z0 F600\nN30 G02 X40 Y0 I10 J0\nN40 G00 X5 Y-3\nN50 M30\n",
       0);
  ASSERT_TRUE(RunUntil([&] { return PanelMode() == "auto"; }));
  EXPECT_TRUE(panel->Button(TMcdControl::BtnProgramStart)->isEnabled());
  RunToProgramEnd();
  const core::TCVector m0 = Board().ControllerInfo().M0();
  EXPECT_NEAR(m0.GetItem(0), 5.0, 1e-9);
  EXPECT_NEAR(m0.GetItem(1), -3.0, 1e-9);
}

}  // namespace
}  // namespace nelvo::test
