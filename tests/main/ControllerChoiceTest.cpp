/*
 * Checks how a stored or picked port name becomes a controller and what is set up around it. The
 * factory builds the LPC or the Vesko driver, the holder owns it and tells its listeners, and the
 * wiring copies settings to the planner and panel and binds the events. The menu check marks
 * follow the choice in force. A connected controller stays in place, and a link error is posted to
 * the event loop instead of being handled on the thread that raised it.
 */
#include "main/ControllerChoice.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "interpreter/CncProcessor.h"
#include "interpreter/LAHBuffer.h"
#include "machine/arm7/LPCController.h"
#include "machine/controller/KeyStateTable.h"
#include "machine/settings/CncParams.h"
#include "machine/vesko/VeskoController.h"
#include "tests/main/ChoiceRig.h"
#include "tests/main/FakeController.h"
#include "tests/main/MainFakes.h"

namespace nelvo::main {
namespace {

using fakes::Lines;

class ControllerChoiceTest : public testing::Test, protected fakes::ChoiceRig {
protected:
  ControllerChoiceTest() {
    actions.SetDisconnected = [this] { calls.push_back("SetDisconnected"); };
    actions.StopLoad = [this] { calls.push_back("StopLoad"); };
    actions.UpdateWorkPieces = [this] { calls.push_back("UpdateWorkPieces"); };
    actions.JogChanged = [this] { calls.push_back("JogChanged"); };
    actions.ControllerInfoEvent = [this](machine::TControllerInfo&) {
      calls.push_back("ControllerInfoEvent");
    };
  }

  TControllerFactory factory() {
    // The last argument turns the keep-alive thread on; with false no second thread touches the
    // link during these tests.
    return {[this] { return std::make_unique<machine::TLPCController>(loop, keys, clock, false); },
            [this] { return std::make_unique<machine::VeskoController>(loop, keys, clock); }};
  }

  int settingsReads = 0;
  ControllerChoice choice{
      makeChoice(factory(), [this](machine::TNelvoController&) { ++settingsReads; })};
};

// Returns the checked items in the order of kItems. Comparing the result with a one-item list also
// proves that the other items are unchecked.
std::vector<std::string> checkedItems(const CommandStates& commands) {
  std::vector<std::string> checked;
  for (const char* item : ControllerChoice::kItems) {
    if (commands.Get(item).Checked) {
      checked.push_back(item);
    }
  }
  return checked;
}

// Names are matched with their case, so "simulator" falls back to RS232 while "Simulator" is
// accepted. "PicUsb" also falls back at startup, although Choose takes it at run time.
TEST_F(ControllerChoiceTest, StoredValuesPickTheirControllerAndUnknownOnesTheSerialPort) {
  struct Case {
    const char* stored;
    const char* port;
    const char* item;
    bool vesko;
    bool rs232Mode;
  };
  for (const Case& c : {Case{"RS232", "RS232", "mnuUseSerialPort", false, true},
                        Case{"Simulator", "Simulator", "mnuUseSimulator", false, true},
                        Case{"ArmUsb", "ArmUsb", "mnuuseArmUsb", false, false},
                        Case{"Vesko", "Vesko", "mnuUseVeskocontroller", true, false},
                        Case{"simulator", "RS232", "mnuUseSerialPort", false, true},
                        Case{"PicUsb", "RS232", "mnuUseSerialPort", false, true},
                        Case{"xyz", "RS232", "mnuUseSerialPort", false, true}}) {
    choice.ChooseAtStartup(c.stored);
    ASSERT_TRUE(holder) << c.stored;
    EXPECT_EQ(dynamic_cast<machine::VeskoController*>(holder.Get()) != nullptr, c.vesko);
    EXPECT_EQ(choice.CommunicationPort(), c.port) << c.stored;
    EXPECT_EQ(choice.RS232Mode(), c.rs232Mode) << c.stored;
    EXPECT_EQ(checkedItems(commands), std::vector<std::string>{c.item}) << c.stored;
    // The cast gives null for the Vesko row, which therefore skips the transport checks.
    if (auto* lpc = dynamic_cast<machine::TLPCController*>(holder.Get())) {
      ASSERT_NE(lpc->IODriver(), nullptr);
      EXPECT_EQ(lpc->IODriver()->meDebug(), &memo);
    }
  }
  // The last three rows all end at RS232, and each still reads the settings, so a repeated port is
  // set up again.
  EXPECT_EQ(settingsReads, 7);
}

TEST_F(ControllerChoiceTest, PicUsbOnlyRecordsTheChoice) {
  choice.ChooseAtStartup("Vesko");
  machine::TNelvoController* before = holder.Get();
  choice.Choose("PicUsb");
  EXPECT_EQ(holder.Get(), before);
  EXPECT_EQ(choice.CommunicationPort(), "PicUsb");
  EXPECT_FALSE(choice.RS232Mode());
  EXPECT_EQ(checkedItems(commands), std::vector<std::string>{"mnuUsePicUSB"});
  // An unknown name throws here, whereas ChooseAtStartup quietly takes the serial port.
  EXPECT_THROW(choice.Choose("Serial"), std::invalid_argument);
}

TEST_F(ControllerChoiceTest, SetupCopiesTheSettingsAndBindsTheEvents) {
  choice.ChooseAtStartup("RS232");
  machine::TNelvoController& controller = *holder.Get();
  machine::TControllerInfo& info = controller.ControllerInfo();
  // Addresses are compared because the interpreter must use the controller's own work pieces; a
  // copy would miss later changes.
  EXPECT_EQ(processor.WPG(), &info.WPG());
  EXPECT_EQ(controller.Debug(), &memo);
  EXPECT_DOUBLE_EQ(planner.G00Feed(), info.G00Feed());
  EXPECT_DOUBLE_EQ(planner.aI(), info.a1());
  EXPECT_DOUBLE_EQ(planner.aII(), info.a2());
  EXPECT_EQ(calls, (std::vector<std::string>{"StopLoad", "UpdateWorkPieces"}));

  // A configuration change copies again and sets both feed maxima.
  info.SetMaxFeed(1234.6);
  info.SetG00Feed(2500);
  info.Seta1(321);
  info.Seta2(-123);
  wiring.OnConfigChanged(controller);
  // The maximum is rounded and not cut off: 1234.6 gives 1235 on both the slider and the bar.
  EXPECT_EQ(panel.sliderMax, 1235);
  EXPECT_EQ(panel.barMax, 1235);
  EXPECT_DOUBLE_EQ(planner.G00Feed(), 2500);
  EXPECT_DOUBLE_EQ(planner.aI(), 321);
  EXPECT_DOUBLE_EQ(planner.aII(), -123);
}

TEST_F(ControllerChoiceTest, ConnectingMakesThePreviousReportDifferInEveryBit) {
  choice.ChooseAtStartup("RS232");
  machine::TNelvoController& controller = *holder.Get();
  controller.ControllerInfo().SetProcessingState(0x00F0F0F0);
  wiring.ControllerCOnnected(controller);
  // The stored state is the complement of the current one: 0x00F0F0F0 becomes 0xFF0F0F0F. The next
  // comparison then finds every bit changed.
  EXPECT_EQ(params.OldCI().ProcessingState(), ~0x00F0F0F0u);
  EXPECT_EQ(params.OldCI().DigitalOut()[0], ~controller.ControllerInfo().DigitalOut()[0]);
}

TEST_F(ControllerChoiceTest, ALinkErrorFromAnotherThreadIsHandledOnTheLoop) {
  choice.ChooseAtStartup("RS232");
  commands.SetEnabled("mnuCommunication", false);
  auto* lpc = dynamic_cast<machine::TLPCController*>(holder.Get());
  ASSERT_NE(lpc, nullptr);
  calls.clear();
  // Joining first means the error has surely been posted, so the empty call list shows that it
  // waits for the loop and is not merely late.
  std::thread([&] { wiring.PostIODriverError("Port lost"); }).join();
  EXPECT_TRUE(calls.empty());
  loop.ProcessDue();
  EXPECT_EQ(calls, std::vector<std::string>{"SetDisconnected"});
  EXPECT_EQ(memo.lines.back(), "Port lost");
  EXPECT_TRUE(commands.Get("mnuCommunication").Enabled);
}

TEST_F(ControllerChoiceTest, ReplacingClearsTheOldHandlersAndTellsTheListeners) {
  std::vector<machine::TNelvoController*> heard;
  holder.Listen([&](machine::TNelvoController* c) { heard.push_back(c); });
  choice.ChooseAtStartup("RS232");
  machine::TNelvoController* first = holder.Get();
  choice.Choose("Vesko");
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0], first);
  // Listeners hear null between the two controllers, which is their cue to drop the old pointer.
  // Filling the empty holder the first time announces no null.
  EXPECT_EQ(heard[1], nullptr);
  EXPECT_EQ(heard[2], holder.Get());
  EXPECT_EQ(checkedItems(commands), std::vector<std::string>{"mnuUseVeskocontroller"});
  EXPECT_EQ(processor.WPG(), &holder->ControllerInfo().WPG());
}

// The board on the line stays whatever is chosen; the check marks stay on
// the choice in force.
TEST_F(ControllerChoiceTest, NoChoiceReplacesAConnectedController) {
  choice.ChooseAtStartup("Simulator");
  // Put in directly, this fake plays the board on the line, while the recorded choice stays at
  // Simulator.
  holder.Replace(std::make_unique<fakes::FakeController>(loop));
  machine::TNelvoController* connected = holder.Get();
  for (const char* value : ControllerChoice::kValues) {
    choice.Choose(value);
    EXPECT_EQ(holder.Get(), connected) << value;
    EXPECT_EQ(choice.CommunicationPort(), "Simulator") << value;
    EXPECT_EQ(checkedItems(commands), std::vector<std::string>{"mnuUseSimulator"}) << value;
  }
  EXPECT_EQ(memo.lines.back(),
            "Disconnect from NELVO CNC controller before changing the communication");
}

}  // namespace
}  // namespace nelvo::main
