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

void ControllerHolder::Replace(std::unique_ptr<machine::TNelvoController> next) {
  if (controller_) {
    machine::TNelvoController& old = *controller_;
    old.SetOnControllerInfo({});
    old.SetOnJogChanged({});
    old.SetOnConfigChanged({});
    old.SetOnConnected({});
    old.SetOnDisConnected({});
    old.SetOnError({});
    old.SetOnIoDriverError({});
    old.SetOnLimitSwitchConfigChanged({});
    old.setDebug(nullptr);
    tell(nullptr);
    controller_.reset();
  }
  controller_ = std::move(next);
  if (controller_) {
    tell(controller_.get());
  }
}

}  // namespace nelvo::main
