/*
 * Checks that a program loads and starts only from a position the board has reported. The mode
 * switching, status processing, loader and feeder share one controller holder and one set of
 * parameters, so a report sent through ControllerInfoEvent changes what the loader sees. The
 * fixture's pump counts its calls and can deliver a report at a chosen one, as a board would that
 * answers while the loader waits. Connecting or zeroing the machine takes the confirmation away,
 * and a later report gives it back.
 */
#include "main/ConfirmedPosition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "interpreter/LAHBuffer.h"
#include "machine/controller/OutputGenerator.h"
#include "machine/protocol/CmdGenerator.h"
#include "machine/settings/ControllerInfo.h"
#include "main/ProgramFeeder.h"
#include "main/ProgramLoader.h"
#include "main/StatusProcessor.h"
#include "tests/main/FakeController.h"
#include "tests/main/ModesRig.h"
#include "tests/support/TempDir.h"

namespace nelvo::main {
namespace {

// Connects, and runs the program when asked.
class BoardFake : public fakes::FakeController {
public:
  using FakeController::FakeController;
  int Connect() override {
    connected = true;
    return 0;
  }
  int Run() override {
    note("Run");
    return 0;
  }
};

// Bases are built in the order they are listed, so keeping the screen in a base ahead of ModesRig
// makes it exist before ModesRig's constructor takes it. A member of the fixture would be built
// too late.
struct ScreenHolder {
  ModesPort screen;
};

// Connect, status processing, loading and feeding on one controller, as the
// window wires them; the pump delivers the board's reports.
class ConfirmedPositionTest : public testing::Test,
                              protected ScreenHolder,
                              protected fakes::ModesRig {
protected:
  ConfirmedPositionTest() : ModesRig(screen) {
    auto fake = std::make_unique<BoardFake>(loop);
    ac = fake.get();
    ac->connected = false;
    ac->log = &log;
    holder.Replace(std::move(fake));
    context.pump = [this] {
      // The count goes up before the comparison, so reportAtPump = 3 reports in the third round,
      // and the default 0 means no report.
      if (++pumps == reportAtPump) {
        report({1, 2, 3, 0});
      }
    };
    modes.Bind();
    status.Bind(actions);
    loader.SetConfirmedPosition(&modes.Position());
    planner.SetaI(200);
    planner.SetaII(-200);
    planner.SetG00Feed(1000);
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // test opens the file.
    std::ofstream(program) << "G01 X10 Y5 F300\n";
  }

  void report(const core::TCVector& m0) {
    machine::TControllerStatus s = ac->ControllerInfo().Status();
    s.M0 = m0;
    ac->ControllerInfo().updateStatus(s, machine::csAllStatus);
    Invoke(actions.ControllerInfoEvent, ac->ControllerInfo());
  }
  int count(const std::string& call) const {
    return static_cast<int>(std::count(log.begin(), log.end(), call));
  }

  nelvo::test::TempDir dir;
  std::string program = (dir / "part.cnc").string();
  BoardFake* ac = nullptr;
  int reportAtPump = 0;
  int pumps = 0;
  interp::TLAHBuffer planner{50};
  LoadPort port;
  machine::protocol::TCmdGenerator cmdGen{0};
  machine::TCOutputGenerator og{nullptr, params, proc, cmdGen};
  StatusProcessor status{{holder, params, memo, panel, screen, modes, TMRCor}};
  ProgramLoader loader{
      {context, proc, planner, params, nullptr, holder, memo, panel, port, actions, {}}};
  ProgramFeeder feeder{{holder, params, proc, og, context, panel, screen, modes, TMRAuto,
                        [this] { return loader.isLoading(); }}};
};

TEST_F(ConfirmedPositionTest, ALoadRightAfterConnectingStartsFromTheFirstReport) {
  modes.btnConnectClick();
  ASSERT_DOUBLE_EQ(params.C0().x(), -9999.999);
  reportAtPump = 3;
  log.clear();
  EXPECT_EQ(loader.OpenCncFile(program, 0, false), ProgramLoader::Loaded);
  // The controller was reset only once the board's position was in.
  EXPECT_EQ(params.C0Current().x(), 1.0);
  EXPECT_EQ(params.C0Current().z(), 3.0);
  // The log was cleared after connecting, so this one reset belongs to the load.
  EXPECT_EQ(count("ClearSequenceBuf"), 1);
  EXPECT_TRUE(modes.Position().PlanConfirmed());
  feeder.BtnProgramStartClick();
  EXPECT_EQ(count("Run"), 1);
}

TEST_F(ConfirmedPositionTest, WithoutAReportTheLoadIsRefusedAndNothingRuns) {
  modes.btnConnectClick();
  log.clear();
  EXPECT_EQ(loader.OpenCncFile(program, 0, false), ProgramLoader::Failed);
  // The loader pumps once per round until the waiting time is used up, and only then refuses.
  EXPECT_EQ(pumps, static_cast<int>(ConfirmedPosition::kWaitMs / ConfirmedPosition::kRoundMs));
  EXPECT_EQ(memo.lines.back(), "No position report from the controller yet, program not loaded");
  EXPECT_TRUE(log.empty()) << log.front();
  EXPECT_FALSE(loader.isLoading());

  // Setting machine zero writes placeholders too: once more only a report
  // lets a program load.
  report({1, 2, 3, 0});
  modes.btnM0Click();
  EXPECT_FALSE(modes.Position().Confirmed());
  report({5, 5, 5, 0});
  EXPECT_EQ(loader.OpenCncFile(program, 0, false), ProgramLoader::Loaded);
}

TEST_F(ConfirmedPositionTest, AProgramPlannedBeforeConnectingIsNotStarted) {
  ASSERT_EQ(loader.OpenCncFile(program, 0, false), ProgramLoader::Loaded);
  modes.btnConnectClick();
  // The position is confirmed again here, so what stops the start below is the plan, which is
  // older than the connection.
  report({1, 2, 3, 0});
  log.clear();
  TMRAuto.SetEnabled(true);
  feeder.BtnProgramStartClick();
  // Both ways of feeding are tried, the start button and the timer tick, and neither may run the
  // program or advance its line.
  feeder.TMRAutoTimer();
  EXPECT_EQ(count("Run"), 0);
  EXPECT_EQ(params.CurrentProgramLine, 0);
  EXPECT_FALSE(TMRAuto.Enabled());
}

}  // namespace
}  // namespace nelvo::main
