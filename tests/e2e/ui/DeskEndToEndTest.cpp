#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "core/AppDataDir.h"
#include "core/CVector.h"
#include "machine/protocol/StateBits.h"
#include "core/CTool.h"
#include "core/CToolList.h"
#include "interpreter/CncProcessor.h"
#include "machine/settings/CncParams.h"
#include "main/ui/FrmCnc.h"
#include "main/ui/MemoWidget.h"
#include "panels/ui/DlgMessageLine.h"
#include "platform/ui/QtEventLoopDriver.h"
#include "tests/e2e/SimProcess.h"
#include "tests/e2e/ui/DeskSession.h"

namespace nelvo::test {
namespace {

// The real main window, the simulator choice on COM5, NelvoSim on COM2, a
// cable between.
using DeskEndToEndTest = DeskSessionTest;

std::string MessageLineText(const QWidget& window) {
  for (const auto* line : window.findChildren<panels::TdlgMessageLine*>()) {
    if (line->isVisible()) {
      return line->MessageLine->text().toStdString();
    }
  }
  return {};
}

// Every program ends with a rapid to X 2.5, Y -4, Z -2 whose axes finish
// at different times; the arc moves the rapid's start. The board stands on
// whole steps: with the gear ratio of a fresh settings file, 1/1, a step is
// 1 mm and X 2.5 goes to the nearest step, half to even: 2.
struct TEndToEndProgram {
  const char* Name;
  const char* Machine;  // settings after the communication ones
  const char* Text;
  double Resolution;
  double MaxFeed;
  double EndX;
};

// One step is 1/1000 mm on every axis.
constexpr const char* kFineMachine =
    "[MachineSettings]\nMaxFeed=2000\n"
    "Denominator0=1000\nDenominator1=1000\nDenominator2=1000\nDenominator3=1000\n"
    "[AutomaticFeedConfig]\na1=100\na2=-100\n";
constexpr const char* kLinesProgram =
    "N10 G92.1\nN10 G01 X10 Y5 Z0 F600\nN20 G01 Z-2\nN30 G00 X2.5 Y-4\nN40 M30\n";
constexpr const char* kArcProgram =
    "N10 G92.1\nN10 G01 X10 Y5 Z0 F600\nN20 G01 Z-2\nN25 G02 X20 Y5 I5 J0\n"
    "N30 G00 X2.5 Y-4\nN40 M30\n";

class DeskProgramEndTest : public DeskEndToEndTest,
                           public testing::WithParamInterface<TEndToEndProgram> {};

TEST_P(DeskProgramEndTest, TheWindowRunsAProgramToItsEndOnNelvoSim) {
  const TEndToEndProgram& run = GetParam();
  const std::string dir = core::AppDataDir();
  std::ofstream(dir + "NelvoDesk.INI") << "[Communication]\nCommunicationPort=Simulator\n"
                                          "[RS232]\nComport=COM5\n"
                                       << run.Machine;
  std::filesystem::create_directories(dir + "Turret");
  std::ofstream(dir + "Turret/Tools.ini") << "[Tools]\nT00_Height=0\n";
  const std::string program = dir + "EndToEnd.txt";
  std::ofstream(program) << run.Text;

  TPtyPort desktopEnd{"COM5"};
  TPtyPort simulatorEnd{"COM2"};
  TRelay cable{desktopEnd.Master(), simulatorEnd.Master()};
  TSimProcess sim{std::vector<std::string>{"-cCOM2"}};
  ASSERT_TRUE(SimulatorAnswersOn("COM5"));

  platform::EventLoop loop;
  platform::QtEventLoopDriver driver(loop);
  main::MainContext context{platform::CurrentClock(), WaitPumping,
                            [] { QApplication::processEvents(); }, {}};
  {
    main::TTfrmCnc window(loop, context);
    window.resize(1280, 800);
    window.show();
    main::CoreObjects& core = window.Core();
    ASSERT_TRUE(core.mAC);
    machine::TNelvoController& ac = *core.mAC.Get();
    EXPECT_EQ(core.choice->CommunicationPort(), "Simulator");
    EXPECT_DOUBLE_EQ(ac.ControllerInfo().Resolution().GetItem(0), run.Resolution);
    EXPECT_DOUBLE_EQ(ac.ControllerInfo().MaxFeed(), run.MaxFeed);
    ASSERT_GE(core.Proc->ToolList().Count(), 1);
    EXPECT_DOUBLE_EQ(core.Proc->ToolList().Get(0)->KorrZ(), 0.0);

    main::Invoke(core.actions.btnConnectClick);
    ASSERT_TRUE(ac.Connected());
    EXPECT_TRUE(window.Memo().Lines().contains("Connected with NELVO CNC-Controller"));

    // The first report rewrites every read-out, and with them the position
    // the program starts from.
    ASSERT_TRUE(RunUntil([&] { return window.StatusPanel(3).text() == " Ma: 0.000"; }))
        << window.StatusPanel(3).text().toStdString();
    EXPECT_EQ(window.StatusPanel(0).text().toStdString(), " Mx: 0.000");
    ASSERT_EQ(window.OpenFile(program), 0);
    ASSERT_TRUE(RunUntil([&] {
      return (ac.ControllerInfo().ProcessingState() & machine::protocol::mbCNC_AUTOMATIC) != 0 &&
             core.TMRAuto.Enabled();
    })) << "never automatic, state " << ac.ControllerInfo().ProcessingState();

    // The operator opens the feed override fully; connecting closed it.
    core.panel.SetFeedSliderPosition(core.panel.FeedSliderMax());
    core.feeder->BtnProgramStartClick();
    ASSERT_TRUE(RunUntil([&] { return MessageLineText(window) == "Program end"; }))
        << "state " << ac.ControllerInfo().ProcessingState() << ", message \""
        << MessageLineText(window) << "\", memo:\n"
        << window.Memo().Lines().join("\n").toStdString() << "\nline "
        << core.CNCparams->CurrentProgramLine << " of " << core.Proc->CommandList().size()
        << ", queue " << ac.ExecQueueCount() << ", x " << ac.ControllerInfo().M0().GetItem(0)
        << ", program " << ac.ControllerInfo().ProgramNo() << "\n"
        << sim.Stop().Output.substr(0, 4000);
    // The report that ends the program already carries the end point: the
    // board raises program end only once the last move has stepped out.
    EXPECT_EQ(window.StatusPanel(0).text(), QString::asprintf(" Mx: %.3f", run.EndX));
    EXPECT_EQ(window.StatusPanel(1).text().toStdString(), " My: -4.000");
    EXPECT_EQ(window.StatusPanel(2).text().toStdString(), " Mz: -2.000");
    const core::TCVector m0 = ac.ControllerInfo().M0();
    EXPECT_NEAR(m0.GetItem(0), run.EndX, 1e-9);
    EXPECT_NEAR(m0.GetItem(1), -4.0, 1e-9);
    EXPECT_NEAR(m0.GetItem(2), -2.0, 1e-9);
    EXPECT_NEAR(m0.GetItem(3), 0.0, 1e-9);
    window.grab().save(QString(NELVO_SCREENSHOT_DIR) + "/DeskEndToEnd" + run.Name + ".png");
    ac.Disconnect();
  }
  EXPECT_EQ(sim.Stop().ExitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, DeskProgramEndTest,
    testing::Values(TEndToEndProgram{"Lines", kFineMachine, kLinesProgram, 0.001, 2000, 2.5},
                    TEndToEndProgram{"Arc", kFineMachine, kArcProgram, 0.001, 2000, 2.5},
                    TEndToEndProgram{"FreshSettings", "", kArcProgram, 1, 1000, 2}),
    [](const testing::TestParamInfo<TEndToEndProgram>& info) { return info.param.Name; });

}  // namespace
}  // namespace nelvo::test
