// The status steps of the tool: chuck, jog caption, tool-change request and
// empty turret, with the tool-change dialog opened after the report.
#include <memory>

#include "core/CTool.h"
#include "machine/controller/NelvoController.h"
#include "machine/protocol/StateBits.h"
#include "machine/settings/CncParams.h"
#include "machine/settings/ControllerInfo.h"
#include "main/StatusProcessor.h"
#include "platform/Format.h"
#include "platform/Translate.h"

namespace nelvo::main {

using namespace machine::protocol;
using platform::tr;

void StatusProcessor::showChuck(const Report& r) {
  if (r.now.ProcessingState == r.old.ProcessingState) {
    return;
  }
  const bool locked = (r.now.ProcessingState & mbCNC_TOOLCHUCK_LOCKED) != 0;
  if (locked) {
    const std::shared_ptr<core::TCTool> tool = CurrentToolOf(links_.params);
    view_.SetSpindleHeight(tool ? tool->KorrZ() : 0.0);
    links_.screen.SetLamp("M68", 2);
  } else {
    view_.SetSpindleHeight(0.0);
    view_.RepaintView();
    links_.screen.SetLamp("M68", 1);
  }
  links_.params.M68_TOOL_LOCKED = locked;
  view_.RedrawSpindle();
}

void StatusProcessor::showJog(const Report& r) {
  if ((r.now.ProcessingState & mbCNC_AUTOMATIC) == 0 ||
      !BitChanged(r.now.ProcessingState, r.old.ProcessingState, mbCNC_JOG)) {
    return;
  }
  view_.SetJogCaption(r.ac.ControllerInfo().JogInfo().GetCurrentModeCaption());
  if ((r.now.ProcessingState & mbCNC_JOG) != 0) {
    r.ac.SetProcessingState(mbCNC_JOG, 1);
  }
}

// A tool change stops a running program: outside automatic mode the request
// cannot be the board's and is only acknowledged. The board waits at the
// change with the bit set, so acting on the second report loses nothing.
void StatusProcessor::toolChangeRequested(const Report& r) {
  // Even the acknowledgement waits for a second report: clearing the bit
  // lets a board waiting at a change run on with the tool it has.
  if (!Standing(r, mbCNC_T0X_REACHED_Mask)) {
    return;
  }
  const uint32_t automatic = (r.now.ProcessingState | r.previous) & mbCNC_AUTOMATIC;
  if (automatic == 0) {
    r.ac.SetProcessingState(mbCNC_T0X_REACHED_Mask, 0);
    return;
  }
  if (!Standing(r, mbCNC_AUTOMATIC)) {
    return;
  }
  r.ac.SetProcessingState(mbCNC_T0X_REACHED_Mask, 0);
  const int32_t toolNo = r.now.CurrentTool;
  links_.params.SetCurrentTool(toolNo);
  // The board's number may lie outside the table: then no tool is shown.
  const std::shared_ptr<core::TCTool> tool = CurrentToolOf(links_.params);
  if (tool) {
    view_.SetSpindleHeight(tool->KorrZ());
    view_.SetSpindleDiameter(tool->Diameter());
  }
  view_.UpdateCurrentTool();
  if (!links_.params.GetTurretMode(toolNo)) {
    // The turret changes by itself; the start command runs the stopwatch on.
    Invoke(links_.BtnProgramStartClick);
    return;
  }
  links_.screen.PauseStopwatch();
  askAfterReport({"", platform::Format(tr("Chuck tool T%s"), {std::to_string(toolNo)}), "",
                  tr("Tool name: ") + (tool ? tool->Name() : std::string()), "",
                  tr("And press the start button to proceed"),
                  tr("or press the stop button to cancel program")},
                 [this](bool start) {
                   Invoke(start ? links_.BtnProgramStartClick : links_.BtnProgramStopClick);
                 });
}

void StatusProcessor::noToolAvailable(const Report& r) {
  if (!Standing(r, mbCNC_TOOL_AVAILABLE_Mask)) {
    return;
  }
  r.ac.SetProcessingState(mbCNC_TOOL_AVAILABLE_Mask, 0);
  if ((r.now.ProcessingState & mbCNC_AUTOMATIC) == 0) {
    links_.modes.SetManualMode();
  }
  askAfterReport({"", tr("no tool available in torret"),
                  tr("please, fill torret with the right tool"), "",
                  tr("And press the start button to proceed"),
                  tr("or press the stop button to cancel program")},
                 [this](bool start) {
                   // Start leaves the machine as it is.
                   if (!start) {
                     Invoke(links_.BtnProgramStopClick);
                   }
                 });
}

void StatusProcessor::askAfterReport(std::vector<std::string> lines,
                                     std::function<void(bool)> answer) {
  pendingDialogs_.push_back({std::move(lines), std::move(answer)});
}

// A modal dialog inside the status event would let further reports run
// against the previous-report copy the outer one is about to overwrite; so
// the dialogs open only once the copy is stored.
void StatusProcessor::openPendingDialogs() {
  std::vector<PendingDialog> pending;
  pending.swap(pendingDialogs_);
  for (PendingDialog& dialog : pending) {
    std::weak_ptr<StatusProcessor*> self = self_;
    dialogs_.OpenToolChange(std::move(dialog.lines),
                            [self, answer = std::move(dialog.answer)](bool start) {
                              // The window may have closed while the dialog was open.
                              if (!self.expired()) {
                                answer(start);
                              }
                            });
  }
}

}  // namespace nelvo::main
