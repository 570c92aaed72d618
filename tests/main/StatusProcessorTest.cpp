/*
 * Feeds StatusProcessor with made-up controller reports and checks which commands it sends back
 * and what it shows. A report is stored with updateStatus and then announced through
 * ControllerInfoEvent, to which the processor is bound; its commands land in log and its output in
 * Screen. Many checks rest on the difference between reports: a bit counts when it changes, or
 * when two separate reports carry it, so tests often send the same report twice. Raising the event
 * without updateStatus stands for the old report announced again.
 */
#include "main/StatusProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/CncProcessor.h"
#include "machine/settings/CncParams.h"
#include "machine/settings/ControllerInfo.h"
#include "platform/EventLoop.h"
#include "tests/main/FakeController.h"
#include "tests/main/MainFakes.h"
#include "tests/main/ModesRig.h"

namespace nelvo::main {
namespace {

// Notes the calls in the shared log in the order they arrive and answers 0. SetManualMode notes
// itself before it throws, so a failed attempt still appears in the log.
class StatusFake : public fakes::FakeController {
public:
  using FakeController::FakeController;
  bool failManualMode = false;

  int SetManualMode() override {
    note("SetManualMode");
    if (failManualMode) {
      throw std::runtime_error("link down");
    }
    return 0;
  }
  int rM30() override {
    note("rM30");
    return 0;
  }
  int GetG92OfsInfo() override {
    note("GetG92OfsInfo");
    return 0;
  }
  int GetW0Info() override {
    note("GetW0Info");
    return 0;
  }
  int GetLimitSwitchState() override {
    note("GetLimitSwitchState");
    return 0;
  }
  int SetM0(double x, double y, double z, double a) override {
    char text[96];
    std::snprintf(text, sizeof text, "SetM0(%g,%g,%g,%g)", x, y, z, a);
    note(text);
    return 0;
  }
};

class Screen : public ModesPort {
public:
  void SetStatusPanel(int index, const std::string& text) override {
    panels.resize(std::max<size_t>(panels.size(), static_cast<size_t>(index) + 1));
    panels[static_cast<size_t>(index)] = text;
  }
  void ShowMessageLine(const std::string& text, uint32_t ms) override {
    messages.push_back(text + "|" + std::to_string(ms));
  }
  void SetLamp(const std::string& lamp, int state) override {
    lamps.push_back(lamp + "=" + std::to_string(state));
  }
  void SetFeedText(const std::string& text) override { feed = text; }
  void Beep() override { ++beeps; }

  std::vector<std::string> panels;
  std::vector<std::string> messages;
  std::vector<std::string> lamps;
  std::string feed;
  int beeps = 0;
};

// A base listed ahead of ModesRig, because ModesRig takes the screen in its constructor and bases
// are built in order. As a plain member of the fixture the screen would not exist yet at that
// point.
struct ScreenHolder {
  Screen screen;
};

class StatusProcessorTest : public testing::Test, protected ScreenHolder, protected fakes::ModesRig {
protected:
  StatusProcessorTest() : ModesRig(screen) {
    auto fake = std::make_unique<StatusFake>(loop);
    // The holder takes ownership in Replace, so ac is a mere observer, valid while the holder
    // keeps this controller.
    ac = fake.get();
    ac->log = &log;
    ac->ControllerInfo().SetMaxFeed(2000.0);
    holder.Replace(std::move(fake));
    status.Bind(actions);
  }

  // Sends a report with the given state bits and outputs.
  void report(uint32_t state, uint32_t out = 0, core::TCVector m0 = {}) {
    // Starts from the last status, so fields not named here keep their values, while the outputs
    // and M0 fall back to zero unless given. csAllStatus marks a full read, which may confirm a
    // position.
    machine::TControllerStatus s = ac->ControllerInfo().Status();
    s.ProcessingState = state;
    s.DigitalOut[0] = out;
    s.M0 = m0;
    ac->ControllerInfo().updateStatus(s, machine::csAllStatus);
    Invoke(actions.ControllerInfoEvent, ac->ControllerInfo());
  }

  StatusFake* ac = nullptr;
  // Built before the constructor body puts the fake into the holder; it is given the holder, not
  // the controller, and finds the controller there later.
  StatusProcessor status{{holder, params, memo, panel, screen, modes, TMRCor}};
};

TEST_F(StatusProcessorTest, ProgramEndIsHandledOnceAndAcknowledged) {
  report(0x40000);
  EXPECT_EQ(log, (std::vector<std::string>{"SetProcessingState(0x40000,0)", "SetManualMode",
                                           "GetG92OfsInfo", "SetFeedRate(0)"}));
  EXPECT_EQ(screen.messages, (std::vector<std::string>{"Program end|0"}));
  log.clear();
  report(0);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(screen.messages.size(), 1u);
  EXPECT_TRUE(TMRCor.Enabled());
}

TEST_F(StatusProcessorTest, TheAutomaticBitSwitchesTheWindowsMode) {
  report(0x8);
  EXPECT_TRUE(TMRAuto.Enabled());
  EXPECT_FALSE(TMRCursor.Enabled());
  EXPECT_FALSE(commands.Get("mnuOpenCncFile").Enabled);
  // Set while 0x8 stays on, so the next equal report must leave it alone; it is the bit going off
  // that ends the reference run and stops TMRAuto.
  modes.R0Mode = true;
  report(0x8);
  EXPECT_TRUE(modes.R0Mode);
  report(0);
  EXPECT_FALSE(TMRAuto.Enabled());
  EXPECT_FALSE(modes.R0Mode);
}

TEST_F(StatusProcessorTest, AReachedReferenceSetsMachineZeroFromTheCapture) {
  auto& info = ac->ControllerInfo();
  info.R0().Assign(10, 10, 10, 0);
  for (int i = 0; i < 3; ++i) {
    info.AxisIOGroup().Axis(i).SetCapturePosition(5);
  }
  modes.R0Mode = true;
  report(0x10000, 0, {1, 1, 1, 0});
  EXPECT_TRUE(log.empty()) << "acted before the next report confirmed the position";
  // Machine zero is R0 less the capture position plus the reported M0, here 10 - 5 + 1 = 6 on the
  // first three axes. The switches are read before SetM0 is sent, and manual mode follows last.
  report(0x10000, 0, {1, 1, 1, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"SetProcessingState(0x10000,0)", "GetLimitSwitchState",
                                           "SetM0(6,6,6,0)", "SetManualMode"}));
  EXPECT_EQ(screen.messages, (std::vector<std::string>{"Reference point R0 reached|2000"}));
  EXPECT_FALSE(modes.R0Mode);
  EXPECT_EQ(screen.beeps, 0);

  // A capture flag on the minimum switch of axis 0 turns the arrival into a failure message with a
  // beep.
  info.AxisIOGroup().Axis(0).LimitMin().SetCapture(true);
  modes.R0Mode = true;
  report(0x10000);
  report(0x10000);
  EXPECT_EQ(screen.beeps, 1);
  EXPECT_EQ(screen.messages.back(), "Limit switches not found on referencing move|5000");
}

// A reached reference sets machine zero only during a reference run this
// desk started, and only from a position two reports running agree on.
struct ReferenceCase {
  // Becomes part of the generated test name, so it must be unique and made of letters and digits.
  const char* name;
  bool referencing;
  std::vector<std::pair<uint32_t, double>> reports;  // state, reported X (mm)
  std::vector<std::string> setM0;
  // How often SetProcessingState(0x10000,0) is sent, which can be more than once while the bit
  // stands.
  int acknowledged;
};
// GoogleTest finds this by argument type and prints the name on a failure instead of raw bytes.
void PrintTo(const ReferenceCase& c, std::ostream* os) {
  *os << c.name;
}

class StatusReferenceTest : public StatusProcessorTest,
                            public testing::WithParamInterface<ReferenceCase> {};

TEST_P(StatusReferenceTest, MachineZeroGoesToTheBoardOnlyFromAConfirmedReference) {
  const ReferenceCase& c = GetParam();
  auto& info = ac->ControllerInfo();
  info.R0().Assign(10, 10, 10, 0);
  for (int i = 0; i < 3; ++i) {
    info.AxisIOGroup().Axis(i).SetCapturePosition(5);
  }
  modes.R0Mode = c.referencing;
  for (const auto& [state, x] : c.reports) {
    report(state, 0, {x, 0, 0, 0});
  }
  std::vector<std::string> setM0;
  std::copy_if(log.begin(), log.end(), std::back_inserter(setM0),
               [](const std::string& call) { return call.rfind("SetM0", 0) == 0; });
  EXPECT_EQ(setM0, c.setM0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "SetProcessingState(0x10000,0)"), c.acknowledged);
  const bool reached = !c.setM0.empty();
  EXPECT_EQ(screen.messages.size(), reached ? 1u : 0u);
}

constexpr uint32_t kR0 = 0x10000;
constexpr uint32_t kAuto = 0x8;

// With R0 at 10 and a capture of 5, zero on X is 5 + x: x = 4 gives 9 and x = 3 gives 8. In the
// run 3, 4, 4 the first pair disagrees and the second confirms. Outside a reference run both
// reports are acknowledged and no zero is sent. In the last case the first kR0 report drops kAuto,
// the second confirms and is acknowledged, and the third is merely acknowledged again, which makes
// 2.
INSTANTIATE_TEST_SUITE_P(
    Reports, StatusReferenceTest,
    testing::Values(
        ReferenceCase{"OutsideAReferenceRun", false, {{kR0, -551732}, {kR0, -551732}}, {}, 2},
        ReferenceCase{
            "OneReportDuringTheRun", true, {{kAuto, 0}, {kR0 | kAuto, 3}, {kAuto, 4}}, {}, 0},
        ReferenceCase{
            "PositionsThatDisagree", true, {{kR0 | kAuto, 3}, {kR0 | kAuto, -551732}}, {}, 0},
        ReferenceCase{"TheSecondOfTwoAgreeingReports",
                      true,
                      {{kR0 | kAuto, 3}, {kR0 | kAuto, 4}, {kR0 | kAuto, 4}},
                      {"SetM0(9,5,5,0)"},
                      1},
        // The board's report of the reference also ends automatic mode, so
        // the window leaves the reference run with it.
        ReferenceCase{"RunEndedByTheFirstReport",
                      true,
                      {{kAuto, 0}, {kR0, 3}, {kR0, 3}, {kR0, 3}},
                      {"SetM0(8,5,5,0)"},
                      2}),
    [](const testing::TestParamInfo<ReferenceCase>& info) { return info.param.name; });

// After a read that failed the controller raises its last report again: it
// is still one report and confirms no position.
TEST_F(StatusProcessorTest, AReportRaisedAgainConfirmsNoReference) {
  modes.R0Mode = true;
  report(kR0, 0, {3, 0, 0, 0});
  // Announces the stored status without a new updateStatus, so x = 3 is one reading seen twice,
  // not two readings that agree.
  Invoke(actions.ControllerInfoEvent, ac->ControllerInfo());
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& call) { return call.rfind("SetM0", 0) == 0; }),
            0);
  report(kR0, 0, {3, 0, 0, 0});
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& call) { return call.rfind("SetM0", 0) == 0; }),
            1);
}

// The keep-alive's reads carry the state bits but no position: a report of
// it between two full reads confirms no position, so a failed full read
// after it cannot make one position report count as two.
TEST_F(StatusProcessorTest, AKeepAliveReportConfirmsNoReferencePosition) {
  modes.R0Mode = true;
  const auto setM0Calls = [this] {
    return std::count_if(log.begin(), log.end(),
                         [](const std::string& call) { return call.rfind("SetM0", 0) == 0; });
  };
  report(kR0, 0, {3, 0, 0, 0});
  // A copy of the last status, so it still carries kR0 and x = 3. Bits and position would agree
  // with the report before; the csKeepAliveQuery mark alone shows that no position was read.
  machine::TControllerStatus keepAlive = ac->ControllerInfo().Status();
  ac->ControllerInfo().updateStatus(keepAlive, machine::csKeepAliveQuery);
  Invoke(actions.ControllerInfoEvent, ac->ControllerInfo());
  Invoke(actions.ControllerInfoEvent, ac->ControllerInfo());  // a full read failed
  EXPECT_EQ(setM0Calls(), 0);
  report(kR0, 0, {3, 0, 0, 0});
  EXPECT_EQ(setM0Calls(), 1);
}

TEST_F(StatusProcessorTest, ALockedSwitchStopsARunningProgramUnlessReferencing) {
  machine::TLimitIO& sw = ac->ControllerInfo().AxisIOGroup().Axis(0).LimitMax();
  sw.SetEnabled(true);
  sw.SetState(true);
  sw.SetAxisLockPos(true);
  // The switch stays locked through the whole test, so R0Mode and the controller's automatic flag
  // make the difference. During a reference run a locked switch must not end the motion.
  modes.R0Mode = true;
  report(0x8);
  report(0x8);
  EXPECT_TRUE(screen.messages.empty());
  modes.R0Mode = false;
  ac->automatic = true;
  log.clear();
  report(0x8);
  // The argument 1 sets this bit, whereas acknowledgements pass 0; rM30 then ends the program.
  EXPECT_EQ(log, (std::vector<std::string>{"SetProcessingState(0x400000,1)", "rM30"}));
  EXPECT_EQ(screen.messages, (std::vector<std::string>{"Limit switch reached, machine stopped |0"}));
}

TEST_F(StatusProcessorTest, ChangedWorkPiecesAreReadAfterTwoAutomaticReports) {
  report(0x4000 | 0x8);
  Invoke(actions.ControllerInfoEvent, ac->ControllerInfo());  // raised again: no second report
  EXPECT_EQ(std::count(log.begin(), log.end(), "GetW0Info"), 0);
  report(0x4000 | 0x8);
  EXPECT_EQ(std::count(log.begin(), log.end(), "GetW0Info"), 1);
  // Acknowledged after the read: clearing the bit first would drop the notice before the new
  // values were asked for.
  EXPECT_EQ(log.back(), "SetProcessingState(0x4000,0)");
}

TEST_F(StatusProcessorTest, OperatorStopAndTheReadouts) {
  report(0x80000);
  EXPECT_EQ(screen.messages, (std::vector<std::string>{"Machine stopped by user|0"}));
  EXPECT_EQ(log.front(), "SetProcessingState(0x80000,0)");
  ac->ControllerInfo().SetMaxFeed(0);
  report(0);
  EXPECT_EQ(screen.feed, "00000");
}

TEST_F(StatusProcessorTest, OnlyMovesBeyondAMicronRewriteThePositions) {
  params.C0().Assign(0, 0, 0, 0);
  // 0.0005 stays under the limit of 0.001 and leaves the panels untouched; 0.002 exceeds it,
  // whether measured from 0 or from 0.0005.
  report(0, 0, {0.0005, 0, 0, 0});
  EXPECT_TRUE(screen.panels.empty());
  report(0, 0, {0.002, 0, 0, 0});
  ASSERT_FALSE(screen.panels.empty());
  EXPECT_EQ(screen.panels[0], " Mx: 0.002");
}

TEST_F(StatusProcessorTest, SpindleLampsFollowTheDirectionBits) {
  report(0, 0x100);
  EXPECT_EQ(screen.lamps.front(), "M03=2");
  EXPECT_EQ(screen.lamps.at(1), "M04=1");
  screen.lamps.clear();
  report(0, 0x100 | 0x400);
  for (const std::string& lamp : screen.lamps) {
    EXPECT_EQ(lamp.rfind("M0", 0), std::string::npos) << lamp;
  }
}

TEST_F(StatusProcessorTest, AFailingStepIsToldOnceAndLaterStepsStillRun) {
  ac->failManualMode = true;
  report(0x40000 | 0x80000);
  // The failed report was not stored, so the same bits count as new edges and both are
  // acknowledged again, which makes 2 each. The equal error text goes to the memo just once.
  report(0x40000 | 0x80000);
  EXPECT_EQ(memo.lines, (std::vector<std::string>{"Status processing: link down"}));
  EXPECT_EQ(std::count(log.begin(), log.end(), "SetProcessingState(0x80000,0)"), 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "SetProcessingState(0x40000,0)"), 2);
  // Not stored: the next clean report still sees every edge.
  EXPECT_EQ(params.OldCI().ProcessingState(), 0u);
}

}  // namespace
}  // namespace nelvo::main

namespace nelvo::main {
namespace {

// The controller's monitors as a report sees them.
class Monitors : public ControllerWindows {
public:
  bool LimitSwitchMonitorVisible() const override { return limitSwitchesShown; }
  void RefreshVeskoMonitor() override { ++veskoRefreshes; }
  bool limitSwitchesShown = false;
  int veskoRefreshes = 0;
};

TEST_F(StatusProcessorTest, AShownLimitSwitchMonitorReadsTheSwitchesAndTheVeskoMonitorFollows) {
  Monitors monitors;
  status.SetWindows(&monitors);
  // The Vesko monitor is refreshed with each report, while the switches are queried for a visible
  // monitor and then ahead of other commands.
  report(0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "GetLimitSwitchState"), 0);
  EXPECT_EQ(monitors.veskoRefreshes, 1);
  monitors.limitSwitchesShown = true;
  log.clear();
  report(0);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "GetLimitSwitchState");
  EXPECT_EQ(monitors.veskoRefreshes, 2);
  // monitors is a local and dies before status, so its pointer must be taken back here.
  status.SetWindows(nullptr);
}

}  // namespace
}  // namespace nelvo::main
