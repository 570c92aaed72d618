#pragma once

#include <string>

#include "machine/controller/NelvoController.h"
#include "main/CommandStates.h"
#include "main/MainActions.h"
#include "main/PanelPort.h"
#include "platform/EventLoop.h"
#include "platform/MemoSink.h"

namespace nelvo::interp {
class TCncProcessor;
class TLAHBuffer;
}  // namespace nelvo::interp
namespace nelvo::machine {
class TCncParams;
}

namespace nelvo::main {

// Binds the window to a controller (SetupNewController) and keeps the
// planner, the interpreter and the panel in step with it: its
// configuration, its connect and the link errors of its transport.
class ControllerWiring {
public:
  struct Links {
    platform::EventLoop& loop;
    platform::TMemoSink& memo;
    PanelPort& panel;
    CommandStates& commands;
    TMainActions& actions;
    machine::TCncParams& params;
    // Made later in start-up; null until then.
    interp::TCncProcessor* processor = nullptr;
    interp::TLAHBuffer* planner = nullptr;
  };

  explicit ControllerWiring(Links links) : links_(links) {}

  void SetProcessor(interp::TCncProcessor* processor) { links_.processor = processor; }
  void SetPlanner(interp::TLAHBuffer* planner) { links_.planner = planner; }

  void SetupNewController(machine::TNelvoController& controller);
  void OnConfigChanged(machine::TNelvoController& controller);
  // The next status report then differs in every bit, so every lamp and
  // state is shown afresh after connecting.
  void ControllerCOnnected(machine::TNelvoController& controller);
  void IODriverError(const std::string& s);
  // From any thread, inside a driver's locked exchange maybe: the error is
  // handled on the loop's thread.
  void PostIODriverError(const std::string& s);

private:
  void copyToPlanner(const machine::TNelvoController& controller) const;
  void setFeedMaximum(const machine::TNelvoController& controller) const;

  Links links_;
};

}  // namespace nelvo::main
