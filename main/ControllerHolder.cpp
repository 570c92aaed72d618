#include "main/ControllerHolder.h"

#include <utility>

namespace nelvo::main {

ControllerHolder::~ControllerHolder() {
  listeners_.clear();
  Reset();
}

void ControllerHolder::tell(machine::TNelvoController* controller) const {
  for (const auto& listener : listeners_) {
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
