/*
 * Runs the auxiliary commands (serial port choice, restart, chuck, hardware configuration and
 * parameter change) without a window. The fixture supplies the window's side as callbacks, and
 * these write into the same log as the fake controller and the replaced wait, so a single
 * comparison checks both which calls came and their order. Tests put a controller into the shared
 * holder, either the fake or the one made by the choice, and clear the log before a step when
 * earlier entries would get in the way.
 */
#include "main/AuxiliaryCommands.h"

#include <gtest/gtest.h>

#include "interpreter/CncProcessor.h"
#include "interpreter/LAHBuffer.h"
#include "machine/arm7/LPCController.h"
#include "machine/controller/KeyStateTable.h"
#include "machine/protocol/StateBits.h"
#include "machine/serial/CommPortDriver.h"
#include "machine/settings/CncParams.h"
#include "machine/transport/IORS232Driver.h"
#include "main/ControllerChoice.h"
#include "tests/main/FakeController.h"
#include "tests/main/MainFakes.h"

namespace nelvo::main {
namespace {

// A fake that also records the chuck commands and the configuration dialog.
class ChuckController : public fakes::FakeController {
public:
  using FakeController::FakeController;
  int rM68() override {
    note("rM68");
    return 0;
  }
  int rM69() override {
    note("rM69");
    return 0;
  }
  int ShowConfigurationDialog() override {
    note("ShowConfigurationDialog");
    return 0;
  }
};

class AuxiliaryCommandsTest : public testing::Test {
protected:
  AuxiliaryCommandsTest() {
    // Gives the disconnect a visible trace in the log.
    actions.SetDisconnected = [this] { log.push_back("SetDisconnected"); };
    wiring.SetProcessor(&processor);
    wiring.SetPlanner(&planner);
  }

  // Returns a reference to a controller the holder owns; it is dead once the holder gets another
  // one. The log is attached before the hand-over, so calls made during Replace are recorded too.
  ChuckController& holdFake() {
    auto fake = std::make_unique<ChuckController>(loop);
    ChuckController& made = *fake;
    made.log = &log;
    holder.Replace(std::move(fake));
    return made;
  }

  // The callbacks capture the fixture, not values, so a test may change programFile, feeding or
  // loadResult after the commands are built and the next call sees it.
  AuxiliaryCommands::Links links() {
    AuxiliaryCommands::Links l{holder, choice, params, planner, actions, context, memo};
    l.programFileName = [this] { return programFile; };
    // Shows up as the trailing 1 in the logged OpenCncFile calls.
    l.debugging = [] { return true; };
    l.feedingTimerRuns = [this] { return feeding; };
    l.openCncFile = [this](const std::string& file, int32_t start, bool debug) {
      log.push_back("OpenCncFile(" + file + "," + std::to_string(start) + "," +
                    std::to_string(debug) + ")");
      return loadResult;
    };
    l.disableCursor = [this] { log.push_back("jog off"); };
    l.enableCursor = [this] { log.push_back("jog on"); };
    l.setRestartEnabled = [this](bool on) { log.push_back(on ? "restart on" : "restart off"); };
    l.messageLine = [this](const std::string& text) { log.push_back("line " + text); };
    l.messageBox = [this](const std::string& caption, const std::string& text) {
      log.push_back(caption + ": " + text);
    };
    l.showChuckImage = [this](int image) { log.push_back("image " + std::to_string(image)); };
    l.showChuckLamp = [this](bool on) { log.push_back(on ? "lamp 6 on" : "lamp 6 off"); };
    l.placeR0Marker = [this] { log.push_back("R0 marker"); };
    l.repaintView = [this] { log.push_back("repaint"); };
    l.setAutoConnectOnStart = [this](bool on) { autoConnect = on; };
    return l;
  }

  // First in, last out: the fake controller notes its shut-down here.
  std::vector<std::string> log;
  platform::ManualClock clock{1000};
  platform::EventLoop loop{clock};
  // Waiting only leaves a log entry such as "wait 200"; the test does not sleep.
  MainContext context{clock,
                      [this](uint32_t ms) { log.push_back("wait " + std::to_string(ms)); },
                      {},
                      [](uint32_t) {}};
  machine::TKeyStateTable keys;
  fakes::Lines memo;
  PanelPort panel;
  CommandStates commands;
  TMainActions actions;
  machine::TCncParams params;
  interp::TCncProcessor processor{"", 10};
  // The length of 50 is what the parameter test expects to find unchanged when no change is
  // passed.
  interp::TLAHBuffer planner{50};
  ControllerHolder holder;
  ControllerWiring wiring{{loop, memo, panel, commands, actions, params}};
  ControllerChoice choice{
      {holder,
       wiring,
       commands,
       actions,
       memo,
       {[this] { return std::make_unique<machine::TLPCController>(loop, keys, clock, false); }, {}},
       [this] { return params.ComSettings().ComPort; },
       {}}};
  std::string programFile;
  bool feeding = false;
  int32_t loadResult = 0;
  bool autoConnect = false;
  // Kept last because links() hands over the members declared above, which must already be
  // constructed.
  AuxiliaryCommands commandsUnderTest{links()};
};

TEST_F(AuxiliaryCommandsTest, ASerialPortChoiceDisconnectsWaitsAndMovesTheSimulatorsTransport) {
  params.ComSettings().ComPort = "COM5";
  choice.Choose("Simulator");
  log.clear();
  auto* lpc = dynamic_cast<machine::TLPCController*>(holder.Get());
  ASSERT_NE(lpc, nullptr);
  // The real board is not connected here: the disconnect is the fake's.
  std::string shownWith;
  // The callback stands for the port dialog: it receives the current port and returns the chosen
  // one, or nullopt when cancelled.
  commandsUnderTest.mnuComPortSettingsClick([&](const std::string& current) {
    shownWith = current;
    return std::optional<std::string>("COM7");
  });
  EXPECT_EQ(shownWith, "COM5");
  EXPECT_EQ(log, (std::vector<std::string>{"jog off", "wait 200", "jog on"}));
  EXPECT_EQ(params.ComSettings().ComPort, "COM7");
  // Read through the pointer obtained before the command, so the existing controller's transport
  // took the new port.
  auto* transport = dynamic_cast<machine::TIORS232Driver*>(lpc->IODriver());
  ASSERT_NE(transport, nullptr);
  EXPECT_EQ(transport->CommPortDriver1().ComPort(), "COM7");
  EXPECT_EQ(transport->meDebug(), &memo);

  // Replaces the simulator, so lpc and transport must not be used from here on.
  holdFake();
  log.clear();
  // A cancelled choice still goes through disconnect, wait and jog restore; only the stored port
  // stays at COM7.
  commandsUnderTest.mnuComPortSettingsClick([](const std::string&) { return std::nullopt; });
  EXPECT_EQ(log, (std::vector<std::string>{"jog off", "SetDisconnected", "wait 200", "jog on"}));
  EXPECT_EQ(params.ComSettings().ComPort, "COM7");
}

TEST_F(AuxiliaryCommandsTest, RestartReloadsOnlyWhenNothingRunsAndSaysWhenItCannot) {
  feeding = true;
  programFile = "/p/part.cnc";
  commandsUnderTest.btnRestartClick();
  EXPECT_EQ(log, std::vector<std::string>{"line Program is currently running"});
  feeding = false;
  log.clear();
  commandsUnderTest.btnRestartClick();
  EXPECT_EQ(log, std::vector<std::string>{"OpenCncFile(/p/part.cnc,0,1)"});
  log.clear();
  // A failed load brings the message box and disables restart, after the attempt has been made.
  loadResult = -1;
  commandsUnderTest.btnRestartClick();
  EXPECT_EQ(log, (std::vector<std::string>{"OpenCncFile(/p/part.cnc,0,1)",
                                           "Information: No CNC file to restart", "restart off"}));
  log.clear();
  // Without a file name no load is tried and no message appears; restart is just disabled.
  programFile.clear();
  commandsUnderTest.btnRestartClick();
  EXPECT_EQ(log, std::vector<std::string>{"restart off"});
}

TEST_F(AuxiliaryCommandsTest, TheChuckIsRefusedWhileTheSpindleTurnsEitherWay) {
  EXPECT_EQ(commandsUnderTest.LockTool(), -1);  // no controller
  ChuckController& ac = holdFake();
  // Either direction bit alone must be enough to refuse.
  for (const uint32_t spindle :
       {uint32_t{machine::protocol::pfCNC_M03_MASK}, uint32_t{machine::protocol::pfCNC_M04_MASK}}) {
    // The status is copied, changed and written back together with the flag of the changed field;
    // the later block changes two fields and therefore passes two flags.
    machine::TControllerStatus status = ac.ControllerInfo().Status();
    status.DigitalOut[0] = spindle;
    ac.ControllerInfo().updateStatus(status, machine::csDigitalOut0);
    EXPECT_EQ(commandsUnderTest.LockTool(), -1) << spindle;
  }
  EXPECT_TRUE(log.empty());
  machine::TControllerStatus status = ac.ControllerInfo().Status();
  // The spindle bits are cleared so that automatic mode is the only reason left to refuse. The
  // next step likewise resets the mode before dropping the connection.
  status.DigitalOut[0] = 0;
  status.ProcessingState = machine::protocol::mbCNC_AUTOMATIC;
  ac.ControllerInfo().updateStatus(status, machine::csDigitalOut0 | machine::csProcessingState);
  EXPECT_EQ(commandsUnderTest.LockTool(), -1);
  ac.ControllerInfo().SetProcessingState(0);
  ac.connected = false;
  EXPECT_EQ(commandsUnderTest.LockTool(), -1);
  EXPECT_TRUE(log.empty());

  ac.connected = true;
  // Successive calls alternate: the first issues rM68 and returns 1, the second issues rM69 and
  // returns 0.
  EXPECT_EQ(commandsUnderTest.LockTool(), 1);
  EXPECT_EQ(commandsUnderTest.LockTool(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"rM68", "image 4", "lamp 6 on", "rM69", "image 5",
                                           "lamp 6 off"}));
  // Counts the whole test: seven LockTool calls, five of them refused, leave two memo lines.
  EXPECT_EQ(memo.lines.size(), 2u);
}

TEST_F(AuxiliaryCommandsTest, HardwareConfigurationOpensOutsideAutomaticModeOnly) {
  ChuckController& ac = holdFake();
  // Automatic mode is the only difference between the two clicks, since the fake stays in the
  // holder.
  ac.ControllerInfo().SetProcessingState(machine::protocol::mbCNC_AUTOMATIC);
  commandsUnderTest.mnuHardwareConfigurationClick();
  EXPECT_TRUE(log.empty());
  ac.ControllerInfo().SetProcessingState(0);
  commandsUnderTest.mnuHardwareConfigurationClick();
  EXPECT_EQ(log, std::vector<std::string>{"ShowConfigurationDialog"});
}

TEST_F(AuxiliaryCommandsTest, OnlyTheSettingsDialogsChangeReachesThePlanner) {
  // An empty change must leave the planner at 50 and trigger neither marker nor repaint.
  commandsUnderTest.ParamChangedEvent(std::nullopt);
  EXPECT_EQ(planner.LABLen(), 50);
  EXPECT_TRUE(log.empty());
  // The four limits reach the planner divided by 60: 60 becomes 1.0, 120 becomes 2.0 and the
  // fourth, 6, becomes 0.1. The 80 becomes the planner length and the flag goes to autoConnect.
  commandsUnderTest.ParamChangedEvent(TParamChange{80, {60, 120, 30, 6}, true});
  EXPECT_EQ(planner.LABLen(), 80);
  EXPECT_DOUBLE_EQ(planner.dvMax().x(), 1.0);
  EXPECT_DOUBLE_EQ(planner.dvMax().y(), 2.0);
  EXPECT_DOUBLE_EQ(planner.dvMax().a(), 0.1);
  EXPECT_TRUE(autoConnect);
  EXPECT_EQ(log, (std::vector<std::string>{"R0 marker", "repaint"}));
}

}  // namespace
}  // namespace nelvo::main
