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
#include "machine/exec/ExecWords.h"
#include "machine/protocol/CmdGenerator.h"
#include "tests/machine/settings/ReportRecorder.h"
#include "tests/machine/support/MemoLines.h"
#include "tests/main/FakeController.h"
#include "tests/main/ModesRig.h"

namespace nelvo::main {
namespace {

class FeedFake : public fakes::FakeController {
public:
  using FakeController::FakeController;
  using FakeController::stopQueue;
  int failures = 0;
  // Records stay queued, as a board driver's do until the board holds them.
  int AddExecBuf(std::unique_ptr<machine::TExecCmdBase> cmd) override {
    return TNelvoController::AddExecBuf(std::move(cmd));
  }
  int ResetExecBuf() override { return TNelvoController::ResetExecBuf(); }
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

// The line to resume from is the block number of the first command the
// board may not hold: that of the first waiting record that came from the
// program, else of the next command to feed; a command without a number
// gives its source line.
TEST_F(ProgramFeederTest, TheResumeLineIsTheFirstUnheldCommandsNumber) {
  struct Case {
    const char* name;
    int ownerIndex;  // the waiting record's command, -1 for none
    int32_t next;    // CurrentProgramLine
    int32_t line;
  };
  for (const Case& c : {Case{"queued record", 2, 4, 30}, Case{"nothing queued", -1, 3, 40},
                        Case{"fed to the end", -1, 5, 40}, Case{"no block number", 4, 5, 8}}) {
    commands_.clear();
    list_.clear();
    for (int i = 0; i < 4; ++i) {
      commands_.push_back(std::make_unique<core::TCncExG01>(10 * (i + 1), i, 0, 0, 0, 1, 0, 0));
      list_.push_back(commands_.back().get());
    }
    commands_.push_back(std::make_unique<core::TCncExG01>(-1, 7, 0, 0, 0, 1, 0, 0));
    list_.push_back(commands_.back().get());
    list_.pop_back();  // the last counts only where a case queues it
    if (c.ownerIndex == 4) {
      list_.push_back(commands_.back().get());
    }
    ac->ResetExecBuf();
    ac->AddExecBuf(std::make_unique<machine::TExecS>(nullptr, 0, 0));
    if (c.ownerIndex >= 0) {
      ac->AddExecBuf(std::make_unique<machine::TExecS>(
          commands_[static_cast<size_t>(c.ownerIndex)].get(), 0, 0));
    }
    params.CurrentProgramLine = c.next;
    EXPECT_EQ(feeder.ResumeLine(*ac), c.line) << c.name;
  }
}

// With program numbers on the line the board reports the command it runs;
// Stop throws away the rest it holds, so that command is where to resume,
// unless the report lies at or beyond the first command it may not hold. A
// command numbered 0 gives its source line, and one of the start-up list
// (no line) the program's next line, never "line 0".
TEST_F(ProgramFeederTest, TheResumeLineIsTheRunningCommandsWithProgramNumbers) {
  struct Case {
    const char* name;
    int32_t running;  // the board's reported program number
    int32_t line;
  };
  commands_.clear();
  list_.clear();
  commands_.push_back(std::make_unique<core::TCncExG01>(0, -1, 0, 0, 0, 1, 0, 0));
  list_.push_back(commands_.back().get());
  commands_.push_back(std::make_unique<core::TCncExG01>(0, 4, 0, 0, 0, 1, 0, 0));
  list_.push_back(commands_.back().get());
  for (int i = 2; i < 5; ++i) {
    commands_.push_back(std::make_unique<core::TCncExG01>(10 * i, i + 4, 0, 0, 0, 1, 0, 0));
    list_.push_back(commands_.back().get());
  }
  params.SetAnimation(true);
  params.CurrentProgramLine = 4;  // the board holds commands 0 to 3
  ac->ResetExecBuf();
  for (const Case& c : {Case{"running the third", 2, 20}, Case{"running the unnumbered", 1, 5},
                        Case{"running the start-up", 0, 5}, Case{"report at the unheld", 4, 40},
                        Case{"report beyond", 7, 40}, Case{"no report", -1, 40}}) {
    ac->ControllerInfo().SetProgramNo(c.running);
    EXPECT_EQ(feeder.ResumeLine(*ac), c.line) << c.name;
  }
  params.SetAnimation(false);
  ac->ControllerInfo().SetProgramNo(1);
  EXPECT_EQ(feeder.ResumeLine(*ac), 40) << "no program numbers sent";
}

// A stop of the transfer holds the feeding and the stopwatch, tells once,
// and refuses a start until the queue is reset.
TEST_F(ProgramFeederTest, AStoppedTransferHoldsTheRunAndRefusesAStart) {
  test::ReportRecorder reports;
  ac->connected = false;  // no plan to confirm before a start
  program(3);
  TMRAuto.SetEnabled(true);
  ac->SetOnTransferStopped(
      [this](machine::TNelvoController&, const std::string& why) { feeder.TransferStopped(why); });
  ac->stopQueue(2, "Lose of data or transfer pending");
  EXPECT_FALSE(TMRAuto.Enabled());
  ASSERT_EQ(reports.texts().size(), 1u);
  EXPECT_EQ(reports.texts()[0].rfind("Lose of data or transfer pending\n", 0), 0u);
  feeder.BtnProgramStartClick();
  EXPECT_FALSE(TMRAuto.Enabled());
  ac->ResetExecBuf();
  feeder.BtnProgramStartClick();
  EXPECT_TRUE(TMRAuto.Enabled());
}

// Only a board that reports the line it runs tells where to resume after
// Stop; without program numbers the named line is the end of its store, and
// a run there would leave out what it held unrun, so no message sends the
// operator there.
TEST_F(ProgramFeederTest, TheResumeAdviceNamesTheLineOnlyWhereTheBoardReportsIt) {
  struct Case {
    bool animation;
    const char* stopped;  // the Stop's memo line starts so
    bool sendsThere;      // "Resume from there" in both messages
  };
  for (const Case& c : {Case{true, "The program was stopped at line 20.", true},
                        Case{false, "The program was stopped before line 40.", false}}) {
    SCOPED_TRACE(c.animation);
    test::ReportRecorder reports;
    test::MemoLines memo;
    ProgramFeeder withMemo{{holder, params, proc, og, context, panel, screen, modes, TMRAuto,
                            [this] { return loading; }, &list_, {}, &memo}};
    commands_.clear();
    list_.clear();
    for (int i = 0; i < 4; ++i) {
      commands_.push_back(std::make_unique<core::TCncExG01>(10 * (i + 1), i, 0, 0, 0, 1, 0, 0));
      list_.push_back(commands_.back().get());
    }
    params.SetAnimation(c.animation);
    params.CurrentProgramLine = 3;  // the board holds commands 0 to 2
    ac->ResetExecBuf();
    ac->ControllerInfo().SetProgramNo(1);
    ac->SetOnTransferStopped([&withMemo](machine::TNelvoController&, const std::string& why) {
      withMemo.TransferStopped(why);
    });
    ac->stopQueue(2, "Lose of data or transfer pending");
    withMemo.BtnProgramStopClick();
    ASSERT_EQ(reports.texts().size(), 1u);
    const std::vector<std::string> lines = memo.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind(c.stopped, 0), 0u) << lines[1];
    for (const std::string& text : {reports.texts()[0], lines[1]}) {
      EXPECT_EQ(text.find("Resume from there") != std::string::npos, c.sendsThere) << text;
      EXPECT_NE(text.find("\"Open file and run at position\""), std::string::npos) << text;
    }
    ac->SetOnTransferStopped({});
  }
}

}  // namespace
}  // namespace nelvo::main
