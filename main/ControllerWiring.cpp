/*
 * Hooks a controller's events to the window's actions and copies its feeds and limits to the
 * planner and the panel. SetupNewController does both for a new controller, and OnConfigChanged
 * repeats the copying. Link errors go through PostIODriverError, which queues them for
 * IODriverError on the loop.
 */
#include "main/ControllerWiring.h"

#include "interpreter/CncProcessor.h"
#include "interpreter/LAHBuffer.h"
#include "machine/settings/CncParams.h"
#include "platform/Rounding.h"

namespace nelvo::main {

using machine::TNelvoController;

void ControllerWiring::copyToPlanner(const TNelvoController& controller) const {
  if (links_.planner == nullptr) {
    return;
  }
  const auto& info = controller.ControllerInfo();
  links_.planner->SetG00Feed(info.G00Feed());
  links_.planner->SetaI(info.a1());
  links_.planner->SetaII(info.a2());
}

void ControllerWiring::setFeedMaximum(const TNelvoController& controller) const {
  links_.panel.SetFeedSliderMax(
      static_cast<int32_t>(platform::roundEven(controller.ControllerInfo().MaxFeed())));
}

// ControllerChoice calls this after readSettings, so the values copied below already reflect what
// that read. The handlers look an action up when the event comes, so one assigned later still
// takes effect.
void ControllerWiring::SetupNewController(TNelvoController& controller) {
  TMainActions& actions = links_.actions;
  controller.SetOnControllerInfo([&actions](TNelvoController&, machine::TControllerInfo& info) {
    Invoke(actions.ControllerInfoEvent, info);
  });
  controller.SetOnJogChanged([&actions](TNelvoController&) { Invoke(actions.JogChanged); });
  controller.SetOnConfigChanged([this](TNelvoController& c) { OnConfigChanged(c); });
  controller.setDebug(&links_.memo);
  if (links_.processor != nullptr) {
    links_.processor->mSetWPG(&controller.ControllerInfo().WPG());
  }
  setFeedMaximum(controller);
  Invoke(actions.UpdateWorkPieces);
  copyToPlanner(controller);
  controller.SetOnConnected([this](TNelvoController& c) { ControllerCOnnected(c); });
  controller.SetOnIoDriverError(
      [this](TNelvoController&, const std::string& s) { PostIODriverError(s); });
  controller.SetOnTransferStopped([&actions](TNelvoController&, const std::string& why) {
    Invoke(actions.TransferStopped, why);
  });
}

void ControllerWiring::OnConfigChanged(TNelvoController& controller) {
  copyToPlanner(controller);
  setFeedMaximum(controller);
  // The bar takes its maximum from the slider, so the slider has to be set first.
  links_.panel.SetFeedBarMax(links_.panel.FeedSliderMax());
}

void ControllerWiring::ControllerCOnnected(TNelvoController& controller) {
  const machine::TControllerStatus now = controller.ControllerInfo().Status();
  machine::TControllerStatus old = links_.params.OldCI().Status();
  // Complementing the present bits makes them all count as changed: a low byte of 0x05 is
  // remembered as 0xFA, which differs in all eight bits.
  old.DigitalOut[0] = ~now.DigitalOut[0];
  old.ProcessingState = ~now.ProcessingState;
  links_.params.OldCI().updateStatus(old, machine::csDigitalOut0 | machine::csProcessingState);
}

void ControllerWiring::IODriverError(const std::string& s) {
  // An assigned LinkLost replaces the plain disconnect and memo line; both paths then enable the
  // two menu items.
  if (links_.actions.LinkLost) {
    links_.actions.LinkLost(s);
  } else {
    Invoke(links_.actions.SetDisconnected);
    links_.memo.addLine(s);
  }
  links_.commands.SetEnabled("mnuCommunication", true);
  links_.commands.SetEnabled("mnuComPortSettings", true);
}

void ControllerWiring::PostIODriverError(const std::string& s) {
  // The text is captured by value because the caller's string may be gone when the loop runs this.
  links_.loop.Post([this, s] { IODriverError(s); });
}

}  // namespace nelvo::main
