#include "main/ProgramFeeder.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "core/CTool.h"
#include "core/CToolList.h"
#include "core/CncBase.h"
#include "interpreter/CncProcessor.h"
#include "machine/controller/OutputGenerator.h"
#include "machine/pendant/HandWheelDriver.h"
#include "machine/protocol/StateBits.h"
#include "machine/settings/CncParams.h"
#include "machine/settings/ControllerInfo.h"
#include "platform/ErrorReport.h"
#include "platform/Translate.h"

namespace nelvo::main {

namespace {

using platform::tr;

constexpr uint16_t kWaitForMeasurement = 1;  // set by the generator on an M53

}  // namespace

ProgramFeeder::ProgramFeeder(Links links) : links_(std::move(links)) {
  links_.TMRAuto.SetOnTimer([this](platform::Timer&) { TMRAutoTimer(); });
}

ProgramFeeder::~ProgramFeeder() {
  links_.TMRAuto.SetOnTimer({});
  if (bound_ != nullptr) {
    bound_->TransferStopped = nullptr;
  }
}

void ProgramFeeder::Bind(TMainActions& actions) {
  bound_ = &actions;
  actions.TransferStopped = [this](const std::string& why) { TransferStopped(why); };
}

const core::TCncRefList& ProgramFeeder::commands() const {
  return links_.commands != nullptr ? *links_.commands : links_.Proc.CommandList();
}

bool ProgramFeeder::measurementDone(machine::TNelvoController& ac) {
  machine::TCOutputGenerator& og = links_.OG;
  if ((og.Flags() & kWaitForMeasurement) == 0) {
    return true;
  }
  machine::TControllerInfo& info = ac.ControllerInfo();
  if ((info.ProcessingState() & machine::protocol::mbCNC_V0_REACHD_Mask) == 0) {
    return false;
  }
  og.SetFlags(static_cast<uint16_t>(og.Flags() & ~kWaitForMeasurement));
  const double v0z = links_.Proc.AutoToolMeasureProc().V0Z();
  machine::TCncParams& params = links_.params;
  const double z = params.C0().GetItem(2);
  const double korr = z - v0z;
  if (const std::shared_ptr<core::TCTool> tool = CurrentToolOf(params)) {
    tool->SetKorrZ(korr);
  }
  params.C0Current().SetItem(2, z);
  links_.screen.SetSpindleHeight(korr);
  info.SetProcessingState(info.ProcessingState() & ~machine::protocol::mbCNC_V0_REACHD_Mask);
  og.P1().SetItem(2, info.M0().GetItem(2));
  if (ac.SetProcessingState(machine::protocol::mbCNC_V0_REACHD_Mask, 0) != 0) {
    links_.context.Sleep(300);
    ac.SetProcessingState(machine::protocol::mbCNC_V0_REACHD_Mask, 0);
  }
  return true;
}

void ProgramFeeder::TMRAutoTimer() {
  machine::TNelvoController* ac = links_.mAC.Get();
  // The list is rebuilt by a load's worker meanwhile: leave it alone.
  if (ac == nullptr || (links_.isLoading && links_.isLoading())) {
    return;
  }
  if (!planFits(*ac)) {
    links_.TMRAuto.SetEnabled(false);
    return;
  }
  if (!measurementDone(*ac)) {
    return;
  }
  const core::TCncRefList& list = commands();
  int32_t& line = links_.params.CurrentProgramLine;
  for (int i = 0; i < kBurst && (links_.OG.Flags() & kWaitForMeasurement) == 0; ++i) {
    if (list.empty() || line < 0 || static_cast<size_t>(line) >= list.size()) {
      links_.TMRAuto.SetEnabled(false);
      return;
    }
    const core::TCncBase* command = list[static_cast<size_t>(line)];
    if ((command->mFlags & core::sfBreakpoint) != 0 &&
        (command->mFlags & core::sfBreakpointIgnore) == 0) {
      return;  // held here until the breakpoint goes
    }
    links_.OG.GenerateCNCCmd(command, line);
    ++line;
  }
}

bool ProgramFeeder::planFits(const machine::TNelvoController& ac) const {
  return !ac.mGetConnected() || links_.modes.Position().PlanConfirmed();
}

void ProgramFeeder::BtnProgramStartClick() {
  if (links_.mAC && links_.mAC->QueueStopped()) {
    links_.screen.Beep();
    links_.screen.ShowMessageLine(stoppedText_, 5000);
    return;
  }
  if (links_.mAC && !planFits(*links_.mAC.Get())) {
    links_.screen.Beep();
    links_.screen.ShowMessageLine(
        tr("The program was not planned from the machine's reported position, load it again"),
        5000);
    return;
  }
  links_.TMRAuto.SetEnabled(true);
  if (links_.mAC) {
    links_.mAC->SetFeedRate(links_.panel.FeedSliderPosition());
    links_.mAC->Run();
  }
  if (machine::THandWheelDriver* wheel = links_.HWD ? links_.HWD() : nullptr) {
    wheel->SetLed(3, static_cast<uint8_t>(2));
  }
  links_.screen.RunStopwatch();
}

void ProgramFeeder::BtnProgramStopClick() {
  links_.screen.StopStopwatch();
  // The board stood paused since the transfer stopped, so its latest report
  // tells where it is; the stop throws away what it held beyond.
  if (links_.mAC && links_.mAC->QueueStopped() && links_.memo != nullptr) {
    const std::string line = std::to_string(ResumeLine(*links_.mAC.Get()));
    links_.memo->addLine((links_.params.Animation()
                              ? platform::trFormat("The program was stopped at line %s.", {line})
                              : platform::trFormat("The program was stopped before line %s.",
                                                   {line})) +
                         " " + resumeAdvice());
  }
  if (links_.mAC) {
    links_.mAC->rM30();
  }
  links_.panel.SetFeedSliderPosition(0);
  links_.params.StartAuto = false;
  links_.modes.SetManualMode();
}

void ProgramFeeder::TransferStopped(const std::string& why) {
  links_.TMRAuto.SetEnabled(false);
  links_.screen.PauseStopwatch();
  if (machine::THandWheelDriver* wheel = links_.HWD ? links_.HWD() : nullptr) {
    wheel->SetLed(3, static_cast<uint8_t>(1));
  }
  const int32_t line = links_.mAC ? ResumeLine(*links_.mAC.Get()) : 0;
  stoppedText_ = why + "\n" +
                 platform::trFormat("The transfer to the controller stopped before line %s.",
                                    {std::to_string(line)}) +
                 " " + resumeAdvice();
  // One box, and the memo keeps the line after the box is closed.
  if (links_.memo != nullptr) {
    links_.memo->addLine(stoppedText_);
  }
  platform::ReportError(stoppedText_);
}

// Without program numbers the board holds an unknown part of what it was
// sent, and Stop throws that part away: the named line is only the end of
// its store, and a run there would leave out the moves it held unrun.
std::string ProgramFeeder::resumeAdvice() const {
  if (links_.params.Animation()) {
    return tr("Resume from there with \"Open file and run at position\".");
  }
  return tr("With Animation off the board does not report the line it runs: resume with \"Open "
            "file and run at position\" at the line its position shows.");
}

const core::TCncBase* ProgramFeeder::FirstUnheldCommand(const machine::TNelvoController& ac) const {
  const core::TCncRefList& list = commands();
  // Found in the list, the owner is one of the loaded program's objects and
  // may be read.
  if (const core::TCncBase* owner = ac.FirstUnconfirmedOwner()) {
    if (const auto found = std::find(list.begin(), list.end(), owner); found != list.end()) {
      return *found;
    }
  }
  // No waiting record came from the program: the board holds every command
  // fed so far.
  const int32_t next = links_.params.CurrentProgramLine;
  if (next >= 0 && static_cast<size_t>(next) < list.size()) {
    return list[static_cast<size_t>(next)];
  }
  return list.empty() ? nullptr : list.back();
}

const core::TCncBase* ProgramFeeder::RunningCommand(const machine::TNelvoController& ac,
                                                    const core::TCncBase* unheld) const {
  if (!links_.params.Animation()) {
    return unheld;  // no program numbers go to the board
  }
  const core::TCncRefList& list = commands();
  const int32_t running = ac.ControllerInfo().ProgramNo();
  const auto end = std::find(list.begin(), list.end(), unheld);
  if (running < 0 || running >= end - list.begin()) {
    return unheld;
  }
  return list[static_cast<size_t>(running)];
}

int32_t ProgramFeeder::ResumeLine(const machine::TNelvoController& ac) const {
  // Stop and every new load clear what the board holds and has not run, so
  // the rest starts where the board is, not where its store ends.
  const core::TCncBase* command = RunningCommand(ac, FirstUnheldCommand(ac));
  if (command == nullptr) {
    return 0;
  }
  // The start-up list's commands come from no line: the program's first
  // line that follows them is where the run stands.
  const core::TCncRefList& list = commands();
  for (auto at = std::find(list.begin(), list.end(), command);
       at != list.end() && command->mN <= 0 && command->mPL < 0; ++at) {
    command = *at;
  }
  // The block number is what a run at a position looks for; a program
  // without them gets its source line.
  return command->mN > 0 ? command->mN : std::max(command->mPL, 0) + 1;
}

}  // namespace nelvo::main
