/*
 * Swaps the held controller in a fixed order: handlers off, listeners told null, object freed,
 * successor stored, listeners told again. Reset takes the same path with no successor, so the
 * second announcement is skipped.
 */
#include "main/ControllerHolder.h"

#include <utility>

namespace nelvo::main {

// The listener list is emptied first, so the final Reset calls no listener that may already be
// gone.
ControllerHolder::~ControllerHolder() {
  listeners_.Clear();
  Reset();
}

int ControllerHolder::Listen(Listener listener) {
  return listeners_.Add(std::move(listener));
}

void ControllerHolder::Unlisten(int id) {
  listeners_.Remove(id);
}

void ControllerHolder::ClearHandlers() {
  if (!controller_) {
    return;
  }
  machine::TNelvoController& c = *controller_;
  c.SetOnControllerInfo({});
  c.SetOnJogChanged({});
  c.SetOnConfigChanged({});
  c.SetOnConnected({});
  c.SetOnDisConnected({});
  c.SetOnError({});
  c.SetOnIoDriverError({});
  c.SetOnTransferStopped({});
  c.SetOnLimitSwitchConfigChanged({});
  c.setDebug(nullptr);
}

void ControllerHolder::Replace(std::unique_ptr<machine::TNelvoController> next) {
  if (controller_) {
    ClearHandlers();
    listeners_.Tell(nullptr);
    controller_.reset();
  }
  controller_ = std::move(next);
  if (controller_) {
    listeners_.Tell(controller_.get());
  }
}

}  // namespace nelvo::main
