#pragma once

#include <cstdint>
#include <functional>

#include "core/CncBase.h"
#include "main/ConnectionModes.h"

namespace nelvo::machine {
class TCOutputGenerator;
}

namespace nelvo::main {

// Feeds the planned command list to the output generator from the feeding
// timer, at most kBurst commands a tick, holding at breakpoints and while
// the machine measures the tool length; and the start and stop commands.
class ProgramFeeder {
public:
  static constexpr int kBurst = 200;

  struct Links {
    ControllerHolder& mAC;
    machine::TCncParams& params;
    interp::TCncProcessor& Proc;
    machine::TCOutputGenerator& OG;
    MainContext& context;
    PanelPort& panel;
    ModesPort& screen;
    ConnectionModes& modes;
    platform::Timer& TMRAuto;
    // True while a load's worker builds the command list.
    std::function<bool()> isLoading;
    // The interpreter's command list, unless a test gives its own.
    const core::TCncRefList* commands = nullptr;
    // The hand wheel, when installed; null otherwise.
    std::function<machine::THandWheelDriver*()> HWD = {};
  };

  explicit ProgramFeeder(Links links);
  ~ProgramFeeder();
  ProgramFeeder(const ProgramFeeder&) = delete;
  ProgramFeeder& operator=(const ProgramFeeder&) = delete;

  void TMRAutoTimer();
  void BtnProgramStartClick();
  void BtnProgramStopClick();

private:
  // The tool-length measurement: false while the sensor is not reached.
  bool measurementDone(machine::TNelvoController& ac);
  // A connected board runs only a program planned from its reported position.
  bool planFits(const machine::TNelvoController& ac) const;

  Links links_;
};

}  // namespace nelvo::main
