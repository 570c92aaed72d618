#include "main/ProgramFeeder.h"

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
#include "platform/Translate.h"

namespace nelvo::main {

namespace {

using platform::tr;

constexpr uint16_t kWaitForMeasurement = 1;  // set by the generator on an M53

}  // namespace

ProgramFeeder::ProgramFeeder(Links links) : links_(std::move(links)) {
  links_.TMRAuto.SetOnTimer([this](platform::Timer&) { TMRAutoTimer(); });
}

ProgramFeeder::~ProgramFeeder() { links_.TMRAuto.SetOnTimer({}); }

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
  const core::TCncRefList& list =
      links_.commands != nullptr ? *links_.commands : links_.Proc.CommandList();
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
  if (links_.mAC) {
    links_.mAC->rM30();
  }
  links_.panel.SetFeedSliderPosition(0);
  links_.params.StartAuto = false;
  links_.modes.SetManualMode();
}

}  // namespace nelvo::main
