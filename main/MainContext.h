#pragma once

#include <cstdint>
#include <functional>

#include "platform/Clock.h"

namespace nelvo::main {

// What the window's logic needs of its surroundings: the clock, a wait on
// the user-interface thread, a round of the window's messages, and the
// pause of the processing thread. The program binds them to the real
// clock and Qt; a test to a manual clock and its own pump.
struct MainContext {
  platform::Clock& clock = platform::CurrentClock();
  // Lets ms pass on the user-interface thread.
  std::function<void(uint32_t ms)> sleep;
  // Processes the window's pending messages once (Application.ProcessMessages).
  std::function<void()> pump;
  // The processing thread's pause between bursts; the platform's by default.
  std::function<void(uint32_t ms)> workerSleep;

  void Sleep(uint32_t ms) const {
    if (sleep) {
      sleep(ms);
    } else {
      clock.Pass(ms);
    }
  }
  void Pump() const {
    if (pump) {
      pump();
    }
  }
};

}  // namespace nelvo::main
