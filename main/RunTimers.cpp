/*
 * Feeds the execution-time panel and the program-state refresh from two borrowed timers, and
 * toggles the controller's simulation bit. The constructor hooks both timers to this object and
 * the destructor unhooks them, so the timers must outlive it. The handlers test the controller
 * link anew on every call and do nothing while it is empty.
 */
#include "main/RunTimers.h"

#include "machine/protocol/StateBits.h"
#include "platform/Translate.h"

namespace nelvo::main {

RunTimers::RunTimers(Links links) : links_(std::move(links)) {
  links_.TMRCor.SetOnTimer([this](platform::Timer&) { TMRCorTimer(); });
  links_.TMRFeedSpeed.SetOnTimer([this](platform::Timer&) { TMRFeedSpeedTimer(); });
}

RunTimers::~RunTimers() {
  links_.TMRCor.SetOnTimer({});
  links_.TMRFeedSpeed.SetOnTimer({});
}

void RunTimers::TMRCorTimer() {
  if (!links_.mAC || !links_.stopwatchRunning || !links_.stopwatchRunning()) {
    return;
  }
  const std::string elapsed = links_.elapsedText ? links_.elapsedText() : std::string();
  links_.screen.SetStatusPanel(kExecutionTimePanel,
                               platform::tr(" Execution time: ") + elapsed + "s");
}

void RunTimers::TMRFeedSpeedTimer() {
  if (links_.mAC && links_.mAC->Running() && links_.updateCurrentProgramState) {
    links_.updateCurrentProgramState();
  }
}

void RunTimers::btnSimulationClick() {
  machine::TNelvoController* ac = links_.mAC.Get();
  if (ac == nullptr) {
    return;
  }
  constexpr uint32_t bit = machine::protocol::mbCNC_SIMULATION;
  // The bit held in the controller info decides the direction, not the image on screen: a set bit
  // is written 0, a clear one 1.
  if ((ac->ControllerInfo().ProcessingState() & bit) != 0) {
    links_.screen.SetSimulationImage(kSimulationOffImage);
    ac->SetProcessingState(bit, 0);
  } else {
    links_.screen.SetSimulationImage(kSimulationOnImage);
    ac->SetProcessingState(bit, 1);
  }
}

}  // namespace nelvo::main
