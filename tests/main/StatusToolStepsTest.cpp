/*
 * Checks what StatusProcessor does with reports about tools, the chuck, jogging and the current
 * program line. Reports go in as a stored status plus ControllerInfoEvent; Screen, View, Dialog
 * and the fake controller record what comes out. Start and stop run through a real ProgramFeeder,
 * so an answer to the dialog ends as Run or rM30 in the log. The dialog does not block: its answer
 * is kept and given later, so further reports can arrive in between. A tool request needs two
 * separate, agreeing reports before it is acted on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/CTool.h"
#include "core/CToolList.h"
#include "interpreter/CncProcessor.h"
#include "machine/controller/OutputGenerator.h"
#include "machine/pendant/HandWheelDriver.h"
#include "machine/protocol/CmdGenerator.h"
#include "machine/settings/CncParams.h"
#include "machine/settings/ControllerInfo.h"
#include "main/ProgramFeeder.h"
#include "main/StatusProcessor.h"
#include "tests/main/FakeController.h"
#include "tests/main/ModesRig.h"

namespace nelvo::main {
namespace {

class ToolFake : public fakes::FakeController {
public:
  using FakeController::FakeController;
  int SetManualMode() override {
    note("SetManualMode");
    return 0;
  }
  int Run() override {
    note("Run");
    return 0;
  }
  int rM30() override {
    note("rM30");
    return 0;
  }
  int GetG92OfsInfo() override { return 0; }
};

// Lamps, messages and the pause share one list, so their order can be checked. R0 is left out
// because it comes with every report and would upset the exact comparisons.
class Screen : public ModesPort {
public:
  void SetLamp(const std::string& lamp, int state) override {
    if (lamp == "R0") {
      return;  // shown with every report
    }
    calls.push_back(lamp + "=" + std::to_string(state));
  }
  void ShowMessageLine(const std::string& text, uint32_t) override { calls.push_back(text); }
  void PauseStopwatch() override { calls.push_back("pause"); }
  std::vector<std::string> calls;
};

class View : public StatusViewPort {
public:
  void SetSpindleDiameter(double d) override {
    calls.push_back("diameter " + std::to_string(static_cast<int>(d)));
  }
  void SetSpindleHeight(double height) override {
    calls.push_back("height " + std::to_string(static_cast<int>(height)));
  }
  void RedrawSpindle() override { calls.push_back("redraw"); }
  void RepaintView() override { calls.push_back("repaint"); }
  // Keeps the last position alone and stays out of calls, so the exact call lists do not depend on
  // it.
  void MoveSpindleModel(const core::TCVector& p) override { spindle = p; }
  void AnimateContour(int32_t n) override { calls.push_back("contour " + std::to_string(n)); }
  void AnimateCodeLine(int32_t line) override { calls.push_back("line " + std::to_string(line)); }
  void SetJogCaption(const std::string& caption) override { calls.push_back("jog " + caption); }
  std::vector<std::string> calls;
  core::TCVector spindle;
};

// The tool-change dialog: records what it shows and the previous-report
// copy at that moment; a test answers it later.
class Dialog : public SetupPort {
public:
  void OpenToolChange(std::vector<std::string> lines,
                      std::function<void(bool)> answer) override {
    shown.push_back(std::move(lines));
    storedWhenOpened.push_back(params->OldCI().ProcessingState());
    answers.push_back(std::move(answer));
  }
  void Answer(bool start) {
    ASSERT_FALSE(answers.empty());
    // Taken out of the list before it is called, so an answer that opens another dialog can add to
    // the list freely. The oldest dialog is answered first; with none open the assertion fails the
    // test but leaves just this method.
    auto answer = std::move(answers.front());
    answers.erase(answers.begin());
    answer(start);
  }
  std::vector<std::vector<std::string>> shown;
  std::vector<uint32_t> storedWhenOpened;
  std::vector<std::function<void(bool)>> answers;
  machine::TCncParams* params = nullptr;
};

// Listed before ModesRig among the fixture's bases, since that constructor needs the screen. As
// bases the ports also outlive the processor and the feeder, which are members.
struct Ports {
  Screen screen;
  View view;
  Dialog dialog;
};

class StatusToolStepsTest : public testing::Test, protected Ports, protected fakes::ModesRig {
protected:
  StatusToolStepsTest() : ModesRig(screen) {
    auto fake = std::make_unique<ToolFake>(loop);
    ac = fake.get();
    ac->log = &log;
    holder.Replace(std::move(fake));
    // Tool 3 is the one with data: its KorrZ of 40 and diameter of 6 come back in the view's
    // calls. The table holds 10 tools, so 99 lies outside it.
    tools().SetToolCount(10);
    tools().Get(3)->SetName("Mill");
    tools().Get(3)->SetKorrZ(40);
    tools().Get(3)->SetDiameter(6);
    dialog.params = &params;
    StatusProcessor::Links links{holder, params, memo, panel, screen, modes, TMRCor};
    links.dialogs = &dialog;
    links.view = &view;
    links.Proc = &proc;
    // The lambdas look at the fixture at each call, so a test can change loading between two
    // reports. wheel stays empty in these tests, so HWD returns null.
    links.isLoading = [this] { return loading; };
    links.CurrentControllerProgramNo = &followed;
    links.BtnProgramStartClick = [this] { feeder.BtnProgramStartClick(); };
    links.BtnProgramStopClick = [this] { feeder.BtnProgramStopClick(); };
    links.HWD = [this] { return wheel.get(); };
    status = std::make_unique<StatusProcessor>(std::move(links));
    status->Bind(actions);
  }

  core::TCToolList& tools() { return proc.ToolList(); }

  void report(uint32_t state, int32_t tool = 0, int32_t programNo = 0) {
    // Copies the last status, but tool and program number return to 0 when not passed, so a test
    // that follows a tool must name it in each report.
    machine::TControllerStatus s = ac->ControllerInfo().Status();
    s.ProcessingState = state;
    s.CurrentTool = tool;
    s.ProgramNo = programNo;
    ac->ControllerInfo().updateStatus(s, machine::csAllStatus);
    Invoke(actions.ControllerInfoEvent, ac->ControllerInfo());
  }

  ToolFake* ac = nullptr;
  // og is built on cmdGen and feeder on og, so the order of these members must stay.
  machine::protocol::TCmdGenerator cmdGen{0};
  machine::TCOutputGenerator og{nullptr, params, proc, cmdGen};
  ProgramFeeder feeder{{holder, params, proc, og, context, panel, screen, modes, TMRAuto,
                        [this] { return loading; }}};
  bool loading = false;
  int32_t followed = -2;
  std::unique_ptr<machine::THandWheelDriver> wheel;
  // Held by pointer so that it can be built once the links are filled, and destroyed by a test
  // while a dialog is still open.
  std::unique_ptr<StatusProcessor> status;
};

TEST_F(StatusToolStepsTest, AManualToolChangeAsksAfterTheReportAndRunsOnStart) {
  report(0x8 | 0x20000, 3);
  EXPECT_TRUE(dialog.shown.empty()) << "asked before the next report confirmed the request";
  report(0x8 | 0x20000, 3);
  EXPECT_EQ(std::count(log.begin(), log.end(), "SetProcessingState(0x20000,0)"), 1);
  EXPECT_EQ(params.CurrentTool(), 3);
  // The spindle first goes to height 0 and is redrawn, then takes tool 3's KorrZ of 40 as its
  // height, and its diameter of 6.
  EXPECT_EQ(view.calls, (std::vector<std::string>{"height 0", "repaint", "redraw", "height 40",
                                                 "diameter 6"}));
  ASSERT_EQ(dialog.shown.size(), 1u);
  EXPECT_EQ(dialog.shown[0],
            (std::vector<std::string>{"", "Chuck tool T3", "", "Tool name: Mill", "",
                                      "And press the start button to proceed",
                                      "or press the stop button to cancel program"}));
  // Opened only once the report was stored.
  EXPECT_EQ(dialog.storedWhenOpened[0], 0x8u | 0x20000u);

  // A report while the dialog is open is processed fully and stored.
  log.clear();
  // The program end handled here leaves the open dialog's answer valid, and Run is not sent until
  // that answer is given.
  report(0x8 | 0x40000, 3);
  EXPECT_EQ(std::count(screen.calls.begin(), screen.calls.end(), "Program end"), 1);
  EXPECT_EQ(params.OldCI().ProcessingState(), 0x8u | 0x40000u);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Run"), 0);
  dialog.Answer(true);
  EXPECT_EQ(log.back(), "Run");
}

TEST_F(StatusToolStepsTest, StopOnTheToolChangeDialogEndsTheProgram) {
  report(0x8 | 0x20000, 3);
  report(0x8 | 0x20000, 3);
  EXPECT_EQ(log, (std::vector<std::string>{"SetProcessingState(0x20000,0)"}));
  // The stopwatch is paused while the question is open; until the answer the program is neither
  // run on nor ended.
  EXPECT_EQ(screen.calls.back(), "pause");
  dialog.Answer(false);
  EXPECT_EQ(log.back(), "rM30");
  EXPECT_EQ(std::count(log.begin(), log.end(), "Run"), 0);
}

TEST_F(StatusToolStepsTest, AnAutomaticTurretRestartsWithoutADialog) {
  // One turret with 10 places and mode false counts as automatic, and tool 3 falls within it. Two
  // reports are sent as before, but Run follows without a question.
  params.mSetTurretCount(1);
  params.SetTurretToolCount(0, 10);
  params.SetTurretMode(0, false);
  report(0x8 | 0x20000, 3);
  report(0x8 | 0x20000, 3);
  EXPECT_TRUE(dialog.shown.empty());
  EXPECT_EQ(log.back(), "Run");
}

TEST_F(StatusToolStepsTest, AToolOutsideTheTableIsStillAcknowledgedAndAsked) {
  report(0x8 | 0x20000, 99);
  // 99 lies beyond the 10 tools: the acknowledgement and the question still come, with the name
  // left empty, and tool 3's diameter is not shown.
  report(0x8 | 0x20000, 99);
  EXPECT_EQ(std::count(log.begin(), log.end(), "SetProcessingState(0x20000,0)"), 1);
  ASSERT_EQ(dialog.shown.size(), 1u);
  EXPECT_EQ(dialog.shown[0].at(1), "Chuck tool T99");
  EXPECT_EQ(dialog.shown[0].at(3), "Tool name: ");
  EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "diameter 6"), 0);
}

TEST_F(StatusToolStepsTest, TheNoToolDialogStopsOnStopAndChangesNothingOnStart) {
  report(0x8);
  // Drops whatever entering automatic mode logged, so the list below holds the acknowledgement
  // alone. Start sends no Run here, unlike on a tool change.
  log.clear();
  report(0x8 | 0x100000);
  report(0x8 | 0x100000);
  ASSERT_EQ(dialog.shown.size(), 1u);
  EXPECT_EQ(dialog.shown[0].at(1), "no tool available in torret");
  dialog.Answer(true);
  EXPECT_EQ(log, (std::vector<std::string>{"SetProcessingState(0x100000,0)"}));

  report(0x8);  // the board has cleared the bit
  // With the bit gone in between, this is a new request and opens a second dialog.
  report(0x8 | 0x100000);
  report(0x8 | 0x100000);
  dialog.Answer(false);
  EXPECT_EQ(log.back(), "rM30");
}

TEST_F(StatusToolStepsTest, AnAnswerOutlivingTheProcessorDoesNothing) {
  report(0x8 | 0x20000, 3);
  report(0x8 | 0x20000, 3);
  // The dialog still holds the callback of a processor that is gone, and the callback has to
  // notice this. feeder is still alive, so a Run or rM30 sent through it would show in the log.
  status.reset();
  log.clear();
  dialog.Answer(true);
  EXPECT_TRUE(log.empty());
}

// A tool-change request or an empty turret opens the dialog only when two
// reports running carry it, a request only in automatic mode; a request
// that stands outside automatic mode is acknowledged and nothing else, and
// one damaged report without the automatic bit acknowledges nothing (the
// board would run on with the tool it has).
struct ToolRequestCase {
  const char* name;
  std::vector<uint32_t> reports;
  size_t dialogs;
  // Acknowledgements of 0x20000 and 0x100000 counted together.
  int acknowledged;
};
void PrintTo(const ToolRequestCase& c, std::ostream* os) {
  *os << c.name;
}

class StatusToolRequestTest : public StatusToolStepsTest,
                              public testing::WithParamInterface<ToolRequestCase> {};

TEST_P(StatusToolRequestTest, TheDialogOpensOnlyForARequestThatStands) {
  const ToolRequestCase& c = GetParam();
  for (const uint32_t state : c.reports) {
    report(state, 3);
  }
  EXPECT_EQ(dialog.shown.size(), c.dialogs);
  EXPECT_EQ(std::count(log.begin(), log.end(), "SetProcessingState(0x20000,0)") +
                std::count(log.begin(), log.end(), "SetProcessingState(0x100000,0)"),
            c.acknowledged);
  EXPECT_EQ(std::count(log.begin(), log.end(), "SetManualMode"), 0);
}

constexpr uint32_t kAuto = 0x8;
constexpr uint32_t kToolChange = 0x20000;
constexpr uint32_t kNoTool = 0x100000;

// In the damaged case all three reports carry kToolChange, but automatic goes on, off, on, so no
// two neighbours agree and both counts stay 0. Two equal reports outside automatic mode give one
// acknowledgement and no dialog. Automatic mode may begin with the very report that brings the
// request: 0, then twice kAuto | kToolChange, still opens one dialog.
INSTANTIATE_TEST_SUITE_P(
    Reports, StatusToolRequestTest,
    testing::Values(
        ToolRequestCase{"OneReportInARun", {kAuto, kAuto | kToolChange, kAuto}, 0, 0},
        ToolRequestCase{"OutsideAutomaticMode", {0, kToolChange, kToolChange}, 0, 1},
        ToolRequestCase{"OneReportOutsideAutomaticMode", {0, kToolChange, 0}, 0, 0},
        ToolRequestCase{"ADamagedReportWithoutAutomaticInAChange",
                        {kAuto | kToolChange, kToolChange, kAuto | kToolChange},
                        0,
                        0},
        ToolRequestCase{
            "AutomaticBeganWithTheRequest", {0, kAuto | kToolChange, kAuto | kToolChange}, 1, 1},
        ToolRequestCase{
            "ARequestThatStands", {kAuto, kAuto | kToolChange, kAuto | kToolChange}, 1, 1},
        ToolRequestCase{"OneReportOfAnEmptyTurret", {kAuto, kAuto | kNoTool, kAuto}, 0, 0},
        ToolRequestCase{
            "AnEmptyTurretThatStands", {kAuto, kAuto | kNoTool, kAuto | kNoTool}, 1, 1}),
    [](const testing::TestParamInfo<ToolRequestCase>& info) { return info.param.name; });

// After a read that failed the controller raises its last report again: it
// is still one report and confirms nothing.
TEST_F(StatusToolStepsTest, AReportRaisedAgainIsNoSecondReport) {
  report(kAuto, 3);
  report(kAuto | kToolChange, 3);
  // Announced twice more without updateStatus: the event has come three times with the request,
  // but from one reading, so no dialog opens until the next real report.
  Invoke(actions.ControllerInfoEvent, ac->ControllerInfo());
  Invoke(actions.ControllerInfoEvent, ac->ControllerInfo());
  EXPECT_TRUE(dialog.shown.empty());
  report(kAuto | kToolChange, 3);
  EXPECT_EQ(dialog.shown.size(), 1u);
}

TEST_F(StatusToolStepsTest, TheChuckBitSetsTheSpindleAndTheLockedFlag) {
  // The bit going on shows lamp state 2 and tool 3's height of 40; going off shows state 1 and
  // height 0. An unchanged bit gives no calls, so the exact lists belong to the edges.
  report(0x400, 3);
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"M68=2"}));
  EXPECT_EQ(view.calls, (std::vector<std::string>{"height 40", "redraw"}));
  EXPECT_TRUE(params.M68_TOOL_LOCKED);
  screen.calls.clear();
  view.calls.clear();
  report(0x400, 3);  // no change, nothing shown
  EXPECT_TRUE(screen.calls.empty());
  EXPECT_TRUE(view.calls.empty());
  report(0, 3);
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"M68=1"}));
  EXPECT_EQ(view.calls, (std::vector<std::string>{"height 0", "repaint", "redraw"}));
  EXPECT_FALSE(params.M68_TOOL_LOCKED);
}

TEST_F(StatusToolStepsTest, JogEdgesInAutomaticModeShowTheCaptionAndSetTheBit) {
  ac->ControllerInfo().JogInfo().mSetCaption(3, "Jog off");
  report(0x2000);  // manual: ignored
  report(0);
  EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "jog Jog off"), 0);
  report(0x8);
  report(0x8 | 0x2000);
  report(0x8);
  // The caption appears at both edges, on and off, while the bit is set on the board once.
  EXPECT_EQ(std::count(log.begin(), log.end(), "SetProcessingState(0x2000,1)"), 1);
  EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "jog Jog off"), 2);
}

TEST_F(StatusToolStepsTest, TheListingFollowsTheBoardButNotDuringALoad) {
  params.SetAnimation(true);
  report(0, 0, 5);  // an empty command list: nothing to mark
  EXPECT_EQ(followed, 5);
  EXPECT_TRUE(std::none_of(view.calls.begin(), view.calls.end(),
                           [](const std::string& c) { return c.rfind("line", 0) == 0; }));

  loading = true;
  // While loading, program number 6 is ignored and followed stays at 5, so the same report after
  // the load still counts as a change and is drawn then.
  report(0x40000, 0, 6);
  EXPECT_EQ(followed, 5);
  EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "contour 5"), 0);
  loading = false;
  report(0x40000, 0, 6);
  EXPECT_EQ(followed, 6);
  EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "contour 5"), 1);
}

TEST_F(StatusToolStepsTest, TheSpindleModelStandsAtTheMachinePositionLessG92) {
  ac->ControllerInfo().ActG92Ofs().Assign(1, 2, 3);
  // Filled by hand, since report takes no position. The model gets M0 less the G92 offset: 10 - 1,
  // 20 - 2 and 30 - 3.
  machine::TControllerStatus s = ac->ControllerInfo().Status();
  s.M0 = {10, 20, 30, 0};
  ac->ControllerInfo().updateStatus(s, machine::csAllStatus);
  Invoke(actions.ControllerInfoEvent, ac->ControllerInfo());
  EXPECT_EQ(view.spindle.x(), 9);
  EXPECT_EQ(view.spindle.y(), 18);
  EXPECT_EQ(view.spindle.z(), 27);
}

}  // namespace
}  // namespace nelvo::main
