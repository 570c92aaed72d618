#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "main/ControllerHolder.h"
#include "main/ModesPort.h"
#include "platform/Timer.h"

namespace nelvo::main {

// The window's stopwatch read-out and program-state timers, and the
// panel's simulation switch.
class RunTimers {
public:
  struct Links {
    ControllerHolder& mAC;
    ModesPort& screen;
    platform::Timer& TMRCor;
    platform::Timer& TMRFeedSpeed;
    // The job stopwatch.
    std::function<bool()> stopwatchRunning;
    std::function<std::string()> elapsedText;
    // UpdateCurrentProgramstate with CurrentControllerProgramNo; nothing
    // visible comes of it, so it may stay empty.
    std::function<void()> updateCurrentProgramState;
  };

  static constexpr int kExecutionTimePanel = 5;

  explicit RunTimers(Links links);
  // The timers lose their handlers: nothing calls a freed object.
  ~RunTimers();
  RunTimers(const RunTimers&) = delete;
  RunTimers& operator=(const RunTimers&) = delete;

  void TMRCorTimer();
  void TMRFeedSpeedTimer();
  void btnSimulationClick();

private:
  Links links_;
};

}  // namespace nelvo::main
