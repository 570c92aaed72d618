#include "main/ControllerSelection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/CTool.h"
#include "core/CToolList.h"
#include "interpreter/CncProcessor.h"
#include "interpreter/LAHBuffer.h"
#include "machine/arm7/LPCController.h"
#include "machine/controller/KeyStateTable.h"
#include "machine/controller/OutputGenerator.h"
#include "machine/protocol/CmdGenerator.h"
#include "machine/settings/CncParams.h"
#include "machine/vesko/VeskoController.h"
#include "main/ControllerChoice.h"
#include "tests/machine/arm7/FakeTransport.h"
#include "tests/main/FakeController.h"
#include "tests/main/ChoiceRig.h"
#include "tests/main/MainFakes.h"

namespace nelvo::main {
namespace {

// The controller's windows as a monitor per board would take them.
class Windows : public ControllerWindows {
public:
  void SetController(machine::TNelvoController* controller) override { held = controller; }
  void RefreshLimitSwitchMonitor(machine::TNelvoController& controller) override {
    refreshed.push_back(&controller);
  }
  machine::TNelvoController* held = nullptr;
  std::vector<machine::TNelvoController*> refreshed;
};

// The serial driver with its events to raise, as its timers would.
class EventLpc : public machine::TLPCController {
public:
  using TLPCController::RaiseConfigChanged;
  using TLPCController::RaiseControllerInfo;
  using TLPCController::RaiseJogChanged;
  using TLPCController::RaiseLimitSwitchConfigChanged;
  using TLPCController::TLPCController;
};

class G54Fake : public fakes::FakeController {
public:
  using FakeController::FakeController;
  int SetW0Active(int32_t n) override {
    note("SetW0Active(" + std::to_string(n) + ")");
    return 0;
  }
};

// The window's controller objects on a manual clock: the choice, the wiring
// and the selection, with the output generator and interpreter they keep
// pointing at the controller held.
class ControllerSelectionTest : public testing::Test, protected fakes::ChoiceRig {
protected:
  ControllerSelectionTest() {
    params.SetToolList(&processor.ToolList());
    actions.SetDisconnected = [this] { calls.push_back("SetDisconnected"); };
    actions.JogChanged = [this] { calls.push_back("JogChanged"); };
    actions.ControllerInfoEvent = [this](machine::TControllerInfo&) {
      calls.push_back("ControllerInfoEvent");
    };
  }

  TControllerFactory factory() {
    return {[this] { return std::make_unique<EventLpc>(loop, keys, clock, false); },
            [this] { return std::make_unique<machine::VeskoController>(loop, keys, clock); }};
  }

  machine::protocol::TCmdGenerator cmdGen{111};
  machine::TCOutputGenerator og{nullptr, params, processor, cmdGen};
  ControllerChoice choice{makeChoice(factory())};
  ControllerSelection selection{
      {holder, params, panel, actions, [this] { return &og; }, [this] { return &processor; }}};
};

TEST_F(ControllerSelectionTest, ARunTimeChangeRepointsEveryHolderAndBindsTheNewController) {
  Windows windows;
  selection.SetWindows(&windows);
  choice.ChooseAtStartup("Vesko");
  choice.Choose("RS232");
  machine::TNelvoController* serial = holder.Get();
  ASSERT_NE(dynamic_cast<machine::TLPCController*>(serial), nullptr);
  EXPECT_EQ(og.AC(), serial);
  EXPECT_EQ(processor.WPG(), &serial->ControllerInfo().WPG());
  EXPECT_EQ(windows.held, serial);
  EXPECT_EQ(commands.Get("mnuUseSerialPort").Checked, true);
  EXPECT_EQ(commands.Get("mnuUseVeskocontroller").Checked, false);

  // The new controller's status, jog, configuration, limit-switch and link
  // events reach the window.
  auto* lpc = dynamic_cast<EventLpc*>(serial);
  ASSERT_NE(lpc, nullptr);
  lpc->ControllerInfo().SetMaxFeed(1500.4);
  lpc->RaiseConfigChanged();
  EXPECT_EQ(panel.sliderMax, 1500);
  lpc->RaiseControllerInfo();
  lpc->RaiseJogChanged();
  lpc->RaiseLimitSwitchConfigChanged();
  EXPECT_EQ(windows.refreshed, std::vector<machine::TNelvoController*>{serial});
  ASSERT_NE(lpc->IODriver(), nullptr);
  serial->OnIoDriverError()(*serial, "Port gone");
  loop.ProcessDue();
  EXPECT_EQ(calls, (std::vector<std::string>{"ControllerInfoEvent", "JogChanged",
                                             "SetDisconnected"}));
  EXPECT_EQ(memo.lines.back(), "Port gone");

  // Without windows nothing is refreshed; the windows let the controller go.
  selection.SetWindows(nullptr);
  EXPECT_EQ(windows.held, nullptr);
  selection.LimitSwitchconfigChanged();
  EXPECT_EQ(windows.refreshed.size(), 1u);
}

TEST_F(ControllerSelectionTest, WorkPieceButtonsActivateTheZeroAndShowThePositions) {
  selection.OnBtnG54(2);  // no controller: nothing
  EXPECT_EQ(panel.axes[0], "");

  auto fake = std::make_unique<G54Fake>(loop);
  fake->log = &log;
  core::TWorkPieceGroup& wpg = fake->ControllerInfo().WPG();
  wpg.WPx(2).SetItem(0, 10.0);
  wpg.WPx(2).SetItem(2, -5.0);
  holder.Replace(std::move(fake));
  params.SetCurrentTool(1);
  processor.ToolList().Get(1)->SetKorrZ(2.5);
  for (int i = 0; i < 4; ++i) {
    params.C0().SetItem(i, 100.0);
  }
  selection.OnBtnG54(2);
  EXPECT_EQ(wpg.ActiveWPNo(), 2);
  EXPECT_EQ(log, std::vector<std::string>{"SetW0Active(2)"});
  EXPECT_EQ(panel.axes, (std::array<std::string, 4>{"0090.0000", "0100.0000", "0102.5000",
                                                     "0100.0000"}));
}

// The ARM7 driver on a transport that drops the link with its error event,
// once inside an exchange of this thread and once on its keep-alive thread.
class FailingTransportTest : public ControllerSelectionTest,
                             public testing::WithParamInterface<bool> {};

TEST_P(FailingTransportTest, ALinkLostInsideAnExchangeDisconnectsTheWindow) {
  const bool onKeepAlive = GetParam();
  auto lpc = std::make_unique<machine::TLPCController>(loop, keys, clock, onKeepAlive);
  auto transport = std::make_unique<test::FakeTransport>();
  test::FakeTransport* fake = transport.get();
  ASSERT_EQ(lpc->SetIODriver(std::move(transport)), 0);
  machine::TLPCController& controller = *lpc;
  holder.Replace(std::move(lpc));
  choice.BindTransport(controller);
  wiring.SetupNewController(controller);
  ASSERT_EQ(controller.Connect(), 0);
  calls.clear();
  fake->ClearPayloads();
  fake->Always(machine::protocol::CNC_GET_TOTAL_STATER, test::FakeTransport::Lost());
  if (onKeepAlive) {
    clock.Advance(250);  // the keep-alive reads an idle link; no timer runs here
    for (int i = 0; i < 400 && fake->connected(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(fake->PayloadsOf(machine::protocol::CNC_GET_TOTAL_STATER).size(), 1u);
  } else {
    controller.UpdateControllerInfo();
  }
  // The event is posted, never handled inside the exchange.
  EXPECT_TRUE(calls.empty());
  bool handled = false;
  for (int i = 0; i < 400 && !handled; ++i) {
    loop.ProcessDue();
    handled = !calls.empty();
    if (!handled) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ASSERT_TRUE(handled);
  EXPECT_EQ(calls, std::vector<std::string>{"SetDisconnected"});
  EXPECT_EQ(memo.lines.back(), "No connection to NELVO CNC controller");
  EXPECT_TRUE(commands.Get("mnuCommunication").Enabled);
  EXPECT_FALSE(fake->connected());
  holder.Reset();  // the keep-alive thread ends with its controller
}

INSTANTIATE_TEST_SUITE_P(OnEitherThread, FailingTransportTest, testing::Bool());

}  // namespace
}  // namespace nelvo::main
