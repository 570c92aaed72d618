#include "main/ControllerChoice.h"

#include <stdexcept>

#include "machine/arm7/LPCController.h"
#include "machine/vesko/VeskoController.h"
#include "platform/Translate.h"

namespace nelvo::main {

ControllerChoice::ControllerChoice(Links links) : links_(std::move(links)) {}

void ControllerChoice::check(const std::string& value) {
  communicationPort_ = value;
  for (std::size_t i = 0; i < kItems.size(); ++i) {
    links_.commands.SetChecked(kItems[i], value == kValues[i]);
  }
  // The simulator's item is hidden unless it is the choice: a check mark on
  // a hidden item shows the operator no choice at all.
  links_.commands.SetVisible("mnuUseSimulator", value == "Simulator");
  rs232Mode_ = value == "RS232" || value == "Simulator";
}

void ControllerChoice::setupTransport(machine::TLPCController& lpc, const std::string& value) {
  const std::string port = links_.comPort ? links_.comPort() : std::string("COM5");
  if (value == "RS232") {
    lpc.SetComParams(port, &links_.memo);
  } else if (value == "Simulator") {
    lpc.SetIODriverRS232(port);
  } else {
    lpc.setDebug(&links_.memo);
    lpc.SetIODriverUSB();
  }
  BindTransport(lpc);
}

void ControllerChoice::BindTransport(machine::TLPCController& lpc) {
  if (machine::TIODriverBase* transport = lpc.IODriver()) {
    transport->SetmeDebug(&links_.memo);
    ControllerWiring& wiring = links_.wiring;
    transport->SetOnIODriverError([&wiring](machine::TIODriverBase&, const std::string& message) {
      wiring.PostIODriverError(message);
    });
  }
}

std::unique_ptr<machine::TNelvoController> ControllerChoice::make(const std::string& value) {
  if (value == "Vesko") {
    return links_.factory.MakeVesko();
  }
  std::unique_ptr<machine::TLPCController> lpc = links_.factory.MakeLpc();
  setupTransport(*lpc, value);
  return lpc;
}

bool ControllerChoice::RemakeSerialTransport() {
  auto* lpc = dynamic_cast<machine::TLPCController*>(links_.holder.Get());
  if (!rs232Mode_ || lpc == nullptr) {
    return false;
  }
  setupTransport(*lpc, communicationPort_);
  return true;
}

void ControllerChoice::Choose(const std::string& value) {
  if (links_.holder.Connected()) {
    // A connected board is never swapped under its link; the check marks go
    // back to the choice in force.
    links_.memo.addLine(
        platform::tr("Disconnect from NELVO CNC controller before changing the communication"));
    check(communicationPort_);
    return;
  }
  if (value == "PicUsb") {
    check(value);
    return;
  }
  if (value != "RS232" && value != "Simulator" && value != "ArmUsb" && value != "Vesko") {
    throw std::invalid_argument("No controller is called " + value);
  }
  // A load in progress reads the controller each round: end it first.
  Invoke(links_.actions.StopLoad);
  check(value);
  // The old controller goes before its successor opens the same port.
  links_.holder.Reset();
  links_.holder.Replace(make(value));
  machine::TNelvoController& controller = *links_.holder.Get();
  TMainActions& actions = links_.actions;
  controller.SetOnLimitSwitchConfigChanged(
      [&actions](machine::TNelvoController&) { Invoke(actions.LimitSwitchconfigChanged); });
  if (links_.readSettings) {
    links_.readSettings(controller);
  }
  links_.wiring.SetupNewController(controller);
}

void ControllerChoice::ChooseAtStartup(const std::string& stored) {
  const bool known =
      stored == "RS232" || stored == "Simulator" || stored == "ArmUsb" || stored == "Vesko";
  Choose(known ? stored : "RS232");
}

}  // namespace nelvo::main
