/*
 * Checks UnboundOperations through what it leaves behind: notes in the controller's log, lines in
 * the memo, numbers on the feed panel and debug texts. The fixture puts a recording controller
 * into the holder and drives time by hand, so limits in milliseconds can be tested exactly. Tests
 * change the controller's info through ac and then call the operation that reads it.
 */
#include "main/UnboundOperations.h"

#include <gtest/gtest.h>

#include "machine/protocol/StateBits.h"
#include "main/ControllerHolder.h"
#include "main/PanelPort.h"
#include "platform/EventLoop.h"
#include "tests/main/FakeController.h"
#include "tests/main/MainFakes.h"

namespace nelvo::main {
namespace {

class JogController : public fakes::FakeController {
public:
  using FakeController::FakeController;
  int Jog(uint16_t keys) override {
    note("Jog(" + std::to_string(keys) + ")");
    return 0;
  }
  int SetupController() override {
    note("SetupController");
    return -1;
  }
};

class UnboundOperationsTest : public testing::Test {
protected:
  UnboundOperationsTest() {
    auto fake = std::make_unique<JogController>(loop);
    ac = fake.get();
    ac->log = &log;
    // The raw pointer is taken before the move, because fake is empty afterwards. The log is
    // cleared last, so notes made while the controller was being installed do not reach the tests.
    holder.Replace(std::move(fake));
    log.clear();
  }

  // The controller keeps a pointer to this log, so it is declared before the holder and thus
  // destroyed after it.
  std::vector<std::string> log;
  platform::ManualClock clock{1000};
  platform::EventLoop loop{clock};
  fakes::Lines memo;
  fakes::FeedPanel panel;
  ControllerHolder holder;
  JogController* ac = nullptr;
  std::vector<std::string> debug;
  UnboundOperations ops{
      {holder, clock, memo, panel, [this](const std::string& text) { debug.push_back(text); }}};
};

TEST_F(UnboundOperationsTest, TheJogButtonJogsAtMostOncePer31Milliseconds) {
  ops.EButton30Click();
  clock.Pass(30);
  ops.EButton30Click();
  // The presses fall at 1000, 1030 and 1031. The second comes 30 ms after the first and is
  // dropped; the third reaches 31 ms and jogs.
  clock.Pass(1);
  ops.EButton30Click();
  EXPECT_EQ(log, (std::vector<std::string>{"Jog(17)", "Jog(17)"}));
}

TEST_F(UnboundOperationsTest, TheTimingMarkTakesTheClockAndLeavesTheCycleTimes) {
  // The clock starts at 1000, so the mark is 1000 + 250 = 1250.
  clock.Pass(250);
  ops.Button1Click();
  EXPECT_DOUBLE_EQ(ops.TimingDebug().LastTrigger, 1250.0);
  EXPECT_EQ(ops.TimingDebug().CurrentCycleTime, 0);
  EXPECT_EQ(ops.TimingDebug().MaxCycleTime, 0);
}

TEST_F(UnboundOperationsTest, AConfigurationChangeMovesTheFeedMaximumAndSetsUpAManualBoard) {
  ac->ControllerInfo().SetMaxFeed(2400);
  ops.myConfigDataChangedEvent();
  EXPECT_EQ(panel.sliderMax, 2400);
  EXPECT_EQ(panel.barMax, 2400);
  EXPECT_EQ(log, std::vector<std::string>{"SetupController"});
  log.clear();
  // With the automatic bit set, neither the setup nor the cursor command may reach the board,
  // hence the empty log after both calls.
  ac->ControllerInfo().SetProcessingState(machine::protocol::mbCNC_AUTOMATIC);
  ops.myConfigDataChangedEvent();
  ops.OnEntermeInfo();
  EXPECT_TRUE(log.empty());
  ac->ControllerInfo().SetProcessingState(0);
  ops.OnEntermeInfo();
  EXPECT_EQ(log, std::vector<std::string>{"EnableCursor"});
  EXPECT_EQ(memo.lines, std::vector<std::string>{"Enable Cursor"});
}

TEST_F(UnboundOperationsTest, TheUnbuiltBoardFunctionsSaySoAndCvAddsTheActiveZero) {
  ops.EnableAxes();
  ops.LimitSwitchCaptureAll();
  ops.SetSpeedProfile("profile.txt");
  EXPECT_EQ(ops.WriteBufExtIo() + ops.ReadBufExtIo() + ops.SendReceiveExtIoCmd(), 0);
  EXPECT_EQ(memo.lines, std::vector<std::string>(6, "function not implemented"));
  EXPECT_EQ(debug, std::vector<std::string>{"Enable axes..."});
  // The active zero is added axis by axis: 10 + 1, 20 + 2, 30 + 3 and 40 + 4.
  ac->ControllerInfo().WPG().WP() = core::TCVector(1, 2, 3, 4);
  const view::TVector moved = ops.CV(view::TVector(10, 20, 30, 40));
  EXPECT_FLOAT_EQ(moved.x(), 11);
  EXPECT_FLOAT_EQ(moved.y(), 22);
  EXPECT_FLOAT_EQ(moved.z(), 33);
  EXPECT_FLOAT_EQ(moved.a(), 44);
}

}  // namespace
}  // namespace nelvo::main
