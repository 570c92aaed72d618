#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/AppDataDir.h"
#include "machine/controller/NelvoController.h"
#include "main/MainContext.h"
#include "main/ui/FrmCnc.h"
#include "main/ui/MemoWidget.h"
#include "panels/ui/MachineControlDisplay.h"
#include "platform/EventLoop.h"
#include "platform/ui/QtEventLoopDriver.h"
#include "tests/e2e/SimProcess.h"

namespace nelvo::test {

// The whole desktop against NelvoSim on the offscreen platform: one
// QApplication for the suite and a 20 s budget for each test.
class DeskSessionTest : public testing::Test {
protected:
  using Clock = std::chrono::steady_clock;

  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "e2e_ui_tests";
    static char* argv[] = {name, nullptr};
    app() = std::make_unique<QApplication>(argc, argv);
  }
  static void TearDownTestSuite() { app().reset(); }

  // Lets the window's events and timers run until done holds; false once the
  // test's 20 s are up.
  template <typename Done>
  bool RunUntil(Done done) {
    while (!done()) {
      if (Clock::now() > deadline) {
        return false;
      }
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
  }

  static std::unique_ptr<QApplication>& app() {
    static std::unique_ptr<QApplication> instance;
    return instance;
  }

  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
};

// A wait of the user-interface thread keeps the window's messages flowing,
// as the program's own does.
inline void WaitPumping(uint32_t ms) {
  QElapsedTimer elapsed;
  elapsed.start();
  while (elapsed.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                static_cast<int>(ms - elapsed.elapsed()));
  }
}

// NelvoSim on COM2 with its cable to the desktop's COM5, and the loop and
// context the real main window runs on.
struct TDeskRig {
  TPtyPort desktopEnd{"COM5"};
  TPtyPort simulatorEnd{"COM2"};
  TRelay cable{desktopEnd.Master(), simulatorEnd.Master()};
  TSimProcess sim{std::vector<std::string>{"-cCOM2"}};
  platform::EventLoop loop;
  platform::QtEventLoopDriver driver{loop};
  main::MainContext context{platform::CurrentClock(), WaitPumping,
                            [] { QApplication::processEvents(); }, {}};
};

// NelvoDesk's settings for the simulator on COM5, a maximum feed of
// 2000 mm/min and 1/1000 mm per step on every axis, then the extra lines;
// one tool of height 0.
inline void WriteDeskSettings(const std::string& extra = "") {
  const std::string dir = core::AppDataDir();
  std::ofstream(dir + "NelvoDesk.INI") << "[Communication]\nCommunicationPort=Simulator\n"
                                          "[RS232]\nComport=COM5\n"
                                          "[MachineSettings]\nMaxFeed=2000\n"
                                          "Denominator0=1000\nDenominator1=1000\n"
                                          "Denominator2=1000\nDenominator3=1000\n"
                                       << extra;
  std::filesystem::create_directories(dir + "Turret");
  std::ofstream(dir + "Turret/Tools.ini") << "[Tools]\nT00_Height=0\n";
}

// The real main window connected to NelvoSim on COM2 through a cable from
// its port COM5, with the settings of WriteDeskSettings; SetUp waits for the
// first report, TearDown disconnects and ends NelvoSim.
class DeskOnSimTest : public DeskSessionTest, protected TDeskRig {
protected:
  void SetUp() override {
    ASSERT_TRUE(SimulatorAnswersOn("COM5"));
    window = std::make_unique<main::TTfrmCnc>(loop, context);
    window->resize(1280, 800);
    window->show();
    ASSERT_TRUE(window->Core().mAC);
    ac = window->Core().mAC.Get();
    panel = window->findChild<panels::TMachineControlDisplay*>();
    ASSERT_NE(panel, nullptr);
    main::Invoke(window->Core().actions.btnConnectClick);
    ASSERT_TRUE(ac->Connected());
    ASSERT_TRUE(RunUntil([&] { return window->StatusPanel(0).text() == " Mx: 0.000"; }))
        << window->StatusPanel(0).text().toStdString();
  }

  void TearDown() override {
    if (window) {
      ac->Disconnect();
      window.reset();
    }
    EXPECT_EQ(sim.Stop().ExitCode, 0);
  }

  double MachineX() const { return ac->ControllerInfo().M0().GetItem(0); }
  std::string Memo() const { return window->Memo().Lines().join("\n").toStdString(); }

  // NelvoSim steps in whole steps, so the settings give 1/1000 mm.
  bool settingsWritten = (WriteDeskSettings(), true);
  std::unique_ptr<main::TTfrmCnc> window;
  machine::TNelvoController* ac = nullptr;
  panels::TMachineControlDisplay* panel = nullptr;
};

}  // namespace nelvo::test
