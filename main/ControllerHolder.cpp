#include "main/ControllerHolder.h"

#include <utility>
#include <vector>

namespace nelvo::main {

ControllerHolder::~ControllerHolder() {
  listeners_.clear();
  Reset();
}

int ControllerHolder::Listen(Listener listener) {
  listeners_.emplace_back(nextId_, std::move(listener));
  return nextId_++;
}

void ControllerHolder::Unlisten(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void ControllerHolder::tell(machine::TNelvoController* controller) const {
  for (const auto& [id, listener] : listeners_) {
    listener(controller);
  }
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
  c.SetOnLimitSwitchConfigChanged({});
  c.setDebug(nullptr);
}

void ControllerHolder::Replace(std::unique_ptr<machine::TNelvoController> next) {
  if (controller_) {
    ClearHandlers();
    tell(nullptr);
    controller_.reset();
  }
  controller_ = std::move(next);
  if (controller_) {
    tell(controller_.get());
  }
}

}  // namespace nelvo::main
