#pragma once

#include <cstdint>
#include <functional>

#include "main/ControllerHolder.h"

namespace nelvo::machine {
class TCncParams;
}

namespace nelvo::main {

// The application's activation and deactivation: the keyboard jog follows
// the window's focus, and a jog held by the right-arrow key ends when the
// program loses it.
class ActivationHandler {
public:
  static constexpr uint16_t kVkRight = 0x27;

  // keyUp delivers a key release to the main window (key code, no shift).
  ActivationHandler(ControllerHolder& controller, machine::TCncParams& params,
                    std::function<void(uint16_t key)> keyUp)
      : controller_(controller), params_(params), keyUp_(std::move(keyUp)) {}

  void AppOnActivate();
  void Deaktivieren();

private:
  ControllerHolder& controller_;
  machine::TCncParams& params_;
  std::function<void(uint16_t)> keyUp_;
};

}  // namespace nelvo::main
