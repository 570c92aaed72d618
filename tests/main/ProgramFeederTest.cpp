#include "main/ProgramFeeder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CTool.h"
#include "core/CToolList.h"
#include "core/CncBase.h"
#include "core/CncMoves.h"
#include "machine/controller/OutputGenerator.h"
#include "machine/protocol/CmdGenerator.h"
#include "tests/main/FakeController.h"
#include "tests/main/ModesRig.h"

namespace nelvo::main {
namespace {

class FeedFake : public fakes::FakeController {
public:
  using FakeController::FakeController;
  int failures = 0;
  int SetProcessingState(uint32_t value, uint32_t enable) override {
    FakeController::SetProcessingState(value, enable);
    return failures-- > 0 ? -1 : 0;
  }
};

struct ScreenHolder {
  ModesPort screen;
};

class ProgramFeederTest : public testing::Test, protected ScreenHolder, protected fakes::ModesRig {
protected:
  ProgramFeederTest() : ModesRig(screen) {
    auto fake = std::make_unique<FeedFake>(loop);
    ac = fake.get();
    ac->log = &log;
    holder.Replace(std::move(fake));
    context.sleep = [this](uint32_t ms) { log.push_back("sleep " + std::to_string(ms)); };
  }
  void program(int count) {
    for (int i = 0; i < count; ++i) {
      commands_.push_back(std::make_unique<core::TCncExG01>(0.0, 0.0, 0.0, 1.0, 0.0, 0.0));
      list_.push_back(commands_.back().get());
    }
  }

  FeedFake* ac = nullptr;
  machine::protocol::TCmdGenerator cmdGen{0};
  machine::TCOutputGenerator og{nullptr, params, proc, cmdGen};
  bool loading = false;
  core::TCncRefList list_;
  ProgramFeeder feeder{{holder, params, proc, og, context, panel, screen, modes, TMRAuto,
                        [this] { return loading; }, &list_}};
  std::vector<std::unique_ptr<core::TCncExG01>> commands_;
};

TEST_F(ProgramFeederTest, ABurstIsAtMostTwoHundredAndTheEndStopsTheTimer) {
  program(450);
  TMRAuto.SetEnabled(true);
  for (int expected : {200, 400, 450}) {
    EXPECT_TRUE(TMRAuto.Enabled());
    feeder.TMRAutoTimer();
    EXPECT_EQ(params.CurrentProgramLine, expected);
  }
  // The third tick meets the end right after its fiftieth command.
  EXPECT_FALSE(TMRAuto.Enabled());
}

TEST_F(ProgramFeederTest, ABreakpointHoldsUntilIgnoredAndALoadIsLeftAlone) {
  program(20);
  commands_[10]->mFlags = core::sfBreakpoint;
  feeder.TMRAutoTimer();
  feeder.TMRAutoTimer();
  EXPECT_EQ(params.CurrentProgramLine, 10);
  commands_[10]->mFlags |= core::sfBreakpointIgnore;
  loading = true;
  feeder.TMRAutoTimer();
  EXPECT_EQ(params.CurrentProgramLine, 10);
  loading = false;
  feeder.TMRAutoTimer();
  EXPECT_EQ(params.CurrentProgramLine, 20);
}

TEST_F(ProgramFeederTest, AToolMeasurementWaitsForTheSensorThenSetsTheLength) {
  program(5);
  proc.AutoToolMeasureProc().SetV0Z(30);
  params.C0().SetItem(2, 40);
  og.SetFlags(1);
  feeder.TMRAutoTimer();
  EXPECT_EQ(params.CurrentProgramLine, 0);
  EXPECT_TRUE(log.empty());
  ac->ControllerInfo().SetProcessingState(0x100);
  ac->failures = 1;
  feeder.TMRAutoTimer();
  EXPECT_DOUBLE_EQ(proc.ToolList().Get(params.CurrentTool())->KorrZ(), 10.0);
  EXPECT_EQ(log, (std::vector<std::string>{"SetProcessingState(0x100,0)", "sleep 300",
                                           "SetProcessingState(0x100,0)"}));
  EXPECT_EQ(ac->ControllerInfo().ProcessingState() & 0x100, 0u);
  EXPECT_EQ(params.CurrentProgramLine, 5);
}

}  // namespace
}  // namespace nelvo::main
