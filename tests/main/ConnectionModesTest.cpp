/*
 * Checks the order of calls to the controller when connecting, disconnecting, booting and
 * switching between manual and automatic mode. The fake controller, the sleep hook and some action
 * slots write to one log, so a single comparison covers both the sequence and the waits inside it.
 * The recording screen keeps what the operator would see. One button connects and disconnects, and
 * the fake's connected flag decides which.
 */
#include "main/ConnectionModes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "interpreter/CncProcessor.h"
#include "machine/settings/CncParams.h"
#include "platform/EventLoop.h"
#include "tests/main/FakeController.h"
#include "tests/main/MainFakes.h"
#include "tests/main/ModesRig.h"

namespace nelvo::main {
namespace {

// Records the calls the connect command makes, with the waits between them.
class ConnectFake : public fakes::FakeController {
public:
  using FakeController::FakeController;
  // Zero means success; with another value Connect is still logged but the link stays down.
  int connectResult = 0;

  int Connect() override {
    note("Connect");
    if (connectResult == 0) {
      connected = true;
    }
    return connectResult;
  }
  int Disconnect() override {
    note("Disconnect");
    connected = false;
    return 0;
  }
  int GetW0(int32_t n) override {
    note("GetW0(" + std::to_string(n) + ")");
    return 0;
  }
  int SetManualMode() override {
    note("SetManualMode");
    return 0;
  }
  void EnableSteppers(uint8_t v) override { note("EnableSteppers(" + std::to_string(v) + ")"); }
  int Coldboot() override {
    note("Coldboot");
    return 0;
  }
  // The value is not logged, so the tests check when the maximum is sent and not how large it is.
  int SetMaxFeed(double) override {
    note("SetMaxFeed");
    return 0;
  }
  int SetMaxSpeed(double) override {
    note("SetMaxSpeed");
    return 0;
  }
  int Warmboot() override {
    note("Warmboot");
    if (duringWarmboot) {
      duringWarmboot();
    }
    return 0;
  }
  // Runs in the middle of Warmboot, so a test can look at state that holds only while the boot is
  // under way.
  std::function<void()> duringWarmboot;
};

class Screen : public ModesPort {
public:
  void SetStatusPanel(int index, const std::string& text) override {
    // The list grows to the highest index seen and never shrinks: setting panel 8 first gives nine
    // entries, the lower eight empty. The index must not be negative, as the cast would turn it
    // into a huge size.
    panels.resize(std::max<size_t>(panels.size(), static_cast<size_t>(index) + 1));
    panels[static_cast<size_t>(index)] = text;
  }
  void Debug(const std::string& line) override { debug.push_back(line); }
  void Beep() override { ++beeps; }
  void ShowMessage(const std::vector<std::string>& lines) override { messages.push_back(lines); }
  void SetModeCaption(const std::string& caption) override { mode = caption; }
  void SetFastFeedbackState(uint8_t state) override { fastFeedback = state; }

  std::vector<std::string> panels;
  std::vector<std::string> debug;
  std::vector<std::vector<std::string>> messages;
  std::string mode;
  int beeps = 0;
  // A uint8_t state can't be -1, so this value shows that the switch has not been set yet.
  int fastFeedback = -1;
};

// Listed before ModesRig among the fixture's bases, so the screen is built by the time ModesRig's
// constructor receives it.
struct ScreenHolder {
  Screen screen;
};

class ConnectionModesTest : public testing::Test, protected ScreenHolder, protected fakes::ModesRig {
protected:
  ConnectionModesTest() : ModesRig(screen) {
    auto fake = std::make_unique<ConnectFake>(loop);
    ac = fake.get();
    ac->log = &log;
    ac->connected = false;
    ac->ControllerInfo().SetMaxFeed(2000.0);
    holder.Replace(std::move(fake));
    // No time passes in the tests; each wait becomes a log entry at the place where it was asked
    // for.
    context.sleep = [this](uint32_t ms) { log.push_back("sleep " + std::to_string(ms)); };
    actions.StopLoad = [this] { log.push_back("StopLoad"); };
    // The window's jog slot: the manual operation fills it.
    actions.DisableJogMode = [this] { log.push_back("DisableJogMode"); };
    actions.UpdateCurrentTool = [this] { log.push_back("UpdateCurrentTool"); };
    modes.Bind();
  }

  ConnectFake* ac = nullptr;
};

TEST_F(ConnectionModesTest, ConnectingSetsManualModeStartsTheTimersAndForcesARewrite) {
  Invoke(actions.btnConnectClick);
  EXPECT_EQ(log,
            (std::vector<std::string>{"Connect", "UpdateCurrentTool", "GetW0(0)", "SetManualMode",
                                      "DisableJogMode", "EnableSteppers(1)", "EnableSteppers(1)"}));
  EXPECT_TRUE(TMRCor.Enabled());
  EXPECT_TRUE(TMRCursor.Enabled());
  EXPECT_TRUE(TMRFeedSpeed.Enabled());
  EXPECT_FALSE(TMRAuto.Enabled());
  EXPECT_EQ(memo.lines.back(), "Connected with NELVO CNC-Controller");
  EXPECT_EQ(screen.debug, (std::vector<std::string>{"Set max feed to 2000.0"}));
  // The four axes hold a placeholder, since connecting alone does not tell where the machine
  // stands.
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(params.C0().GetItem(i), -9999.999);
  }
  EXPECT_EQ(screen.panels.at(8), " connected to NELVO CNC controller");
}

TEST_F(ConnectionModesTest, AFailedConnectIsShownAndLeavesTheChoiceOpen) {
  ac->connectResult = -1;
  // Both menus are turned off first, so finding them on afterwards proves that the failed connect
  // enabled them.
  commands.SetEnabled("mnuCommunication", false);
  commands.SetEnabled("mnuComPortSettings", false);
  modes.btnConnectClick();
  ASSERT_EQ(screen.messages.size(), 1u);
  EXPECT_EQ(screen.messages[0], (std::vector<std::string>{"No connection to NELVO CNC-Controller",
                                                          "Check COM/USB port settings"}));
  EXPECT_TRUE(commands.Get("mnuCommunication").Enabled);
  EXPECT_TRUE(commands.Get("mnuComPortSettings").Enabled);
  EXPECT_EQ(log, (std::vector<std::string>{"Connect"}));
  EXPECT_FALSE(TMRCor.Enabled());
}

TEST_F(ConnectionModesTest, ARunningAutomaticProgramIsNeverDisconnected) {
  ac->connected = true;
  // The link is up, so the click would normally disconnect. This state marks a running program,
  // and the click then ends in one beep with no call to the board.
  ac->ControllerInfo().SetProcessingState(0x8);
  modes.btnConnectClick();
  EXPECT_EQ(screen.beeps, 1);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(ac->connected);
}

TEST_F(ConnectionModesTest, DisconnectingCancelsTheLoadAndEmptiesTheInterpreter) {
  ac->connected = true;
  proc.GCodeList().Append({"N10 G01 X10 F100"});
  // Makes sure there is a line to remove, or the size check after the click would prove nothing.
  ASSERT_EQ(proc.GCodeList().size(), 1u);
  TMRAuto.SetEnabled(true);
  modes.btnConnectClick();
  // The link goes last here, after the pause, the cancelled load and the switch to manual mode.
  // Disconnect(), tested further down, cuts it before the pause instead.
  EXPECT_EQ(log, (std::vector<std::string>{"EnableSteppers(0)", "sleep 200", "Pause", "StopLoad",
                                           "SetManualMode", "Disconnect"}));
  EXPECT_EQ(proc.GCodeList().size(), 0u);
  EXPECT_EQ(screen.panels.at(0), " Mx: XXXXX");
  EXPECT_EQ(screen.panels.at(1), " My: XXXXX");
  EXPECT_EQ(screen.panels.at(2), " Mz: XXXXX");
  EXPECT_EQ(screen.panels.at(3), " Ma: XXXXX");
  EXPECT_FALSE(TMRAuto.Enabled());
  EXPECT_FALSE(TMRCor.Enabled());
  EXPECT_TRUE(commands.Get("mnuOpenCncFile").Enabled);
  EXPECT_TRUE(commands.Get("mnuCommunication").Enabled);
  EXPECT_EQ(params.C0().GetItem(2), 0.0);
}

TEST_F(ConnectionModesTest, ManualAndAutomaticModesSwitchTimersAndCommands) {
  // Set beforehand so that the return to manual mode has something to clear.
  modes.R0Mode = true;
  modes.SetAutomaticMode();
  EXPECT_TRUE(TMRAuto.Enabled());
  EXPECT_FALSE(TMRCursor.Enabled());
  EXPECT_FALSE(commands.Get("mnuOpenCncFile").Enabled);
  EXPECT_FALSE(commands.Get("mnuHardwareConfiguration").Enabled);
  EXPECT_EQ(screen.mode, "automatic");
  modes.SetManualMode();
  EXPECT_FALSE(TMRAuto.Enabled());
  EXPECT_TRUE(TMRCursor.Enabled());
  EXPECT_TRUE(commands.Get("mnuOpenCncFile").Enabled);
  // Manual mode gives file opening back but leaves the communication menu off; in the test above,
  // disconnecting turns it on.
  EXPECT_FALSE(commands.Get("mnuCommunication").Enabled);
  EXPECT_FALSE(modes.R0Mode);
  EXPECT_EQ(screen.mode, "manual");
}

TEST_F(ConnectionModesTest, ColdBootResendsTheMaximaApartAndRereadsZeroPointZero) {
  ac->connected = true;
  modes.btnColdBootClick();
  // Each maximum follows its own 150 ms wait, and the zero point is read last, once the reset and
  // both maxima are done.
  EXPECT_EQ(log, (std::vector<std::string>{"Pause", "SetManualMode", "Coldboot", "sleep 150",
                                           "SetMaxFeed", "sleep 150", "SetMaxSpeed", "GetW0(0)"}));
}

TEST_F(ConnectionModesTest, PauseHoldsTheController) {
  Invoke(actions.btnPauseClick);
  EXPECT_EQ(log, (std::vector<std::string>{"Pause"}));
}

TEST_F(ConnectionModesTest, DisconnectDropsTheLinkBeforeThePause) {
  ac->connected = true;
  modes.Disconnect();
  // The controller's Disconnect is called twice, before the pause and again at the end, so it has
  // to accept a call on a link that is already down.
  EXPECT_EQ(log, (std::vector<std::string>{"EnableSteppers(0)", "sleep 200", "Disconnect", "Pause",
                                           "StopLoad", "Disconnect"}));
  EXPECT_EQ(screen.panels.at(0), " Mx: XXXXX");
  // Not while a program runs.
  log.clear();
  // The first half left the link down, so it is raised again to make the running program the
  // reason for the refusal.
  ac->connected = true;
  ac->ControllerInfo().SetProcessingState(0x8);
  modes.Disconnect();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(screen.beeps, 1);
}

TEST_F(ConnectionModesTest, WarmbootHoldsTheFeedingMeanwhile) {
  TMRAuto.SetEnabled(true);
  // Starts as true, so the check below also fails if the hook never ran.
  bool feedingDuringBoot = true;
  ac->duringWarmboot = [&] { feedingDuringBoot = TMRAuto.Enabled(); };
  modes.btnWarmbootClick();
  EXPECT_EQ(log, std::vector<std::string>{"Warmboot"});
  EXPECT_FALSE(feedingDuringBoot);
  EXPECT_TRUE(TMRAuto.Enabled());
}

// The switch has one state: the one the automatic mode shows again.
TEST_F(ConnectionModesTest, FastFeedbackToggles) {
  EXPECT_EQ(modes.InfoMode, 1);
  modes.btnFastFeedbackPauseClick();
  EXPECT_EQ(modes.InfoMode, 0);
  EXPECT_EQ(screen.fastFeedback, 0);
  modes.btnFastFeedbackPauseClick();
  EXPECT_EQ(modes.InfoMode, 1);
  // The third click leaves the switch at 0, so automatic mode has to show the current state and
  // not the initial 1.
  modes.btnFastFeedbackPauseClick();
  modes.SetAutomaticMode();
  EXPECT_EQ(screen.fastFeedback, 0);
}

TEST_F(ConnectionModesTest, AutomaticModeShowsTheFastFeedbackSwitch) {
  // Written directly and not through the button, so the screen learns of it only when automatic
  // mode shows the switch.
  modes.InfoMode = 0;
  modes.SetAutomaticMode();
  EXPECT_EQ(screen.fastFeedback, 0);
  EXPECT_EQ(log, std::vector<std::string>{"DisableJogMode"});
  // Without a hand wheel the jog mode goes nowhere.
  EXPECT_EQ(modes.UpdateJogHWD(1), -1);
}

}  // namespace
}  // namespace nelvo::main
