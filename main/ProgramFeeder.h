#pragma once

#include <cstdint>
#include <functional>
#include <string>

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
    // The window's memo, when there is one.
    platform::TMemoSink* memo = nullptr;
  };

  explicit ProgramFeeder(Links links);
  ~ProgramFeeder();
  ProgramFeeder(const ProgramFeeder&) = delete;
  ProgramFeeder& operator=(const ProgramFeeder&) = delete;

  // Takes the actions' TransferStopped until the feeder goes.
  void Bind(TMainActions& actions);

  void TMRAutoTimer();
  // Refused while the controller's transfer stands stopped: the board would
  // run what it holds and then wait for blocks that never come.
  void BtnProgramStartClick();
  void BtnProgramStopClick();
  // The controller stopped sending: the run shows as paused, feeding stops,
  // and the operator is told once why and the line to resume from.
  void TransferStopped(const std::string& why);
  // The block number of the command the board runs, or of the first one it
  // may not hold whole: what "Open file and run at position" asks for.
  int32_t ResumeLine(const machine::TNelvoController& ac) const;

private:
  const core::TCncRefList& commands() const;
  // How to resume after a stop that names line: at that line where the
  // board reports the line it runs, else at the line its position shows.
  std::string resumeAdvice() const;
  const core::TCncBase* FirstUnheldCommand(const machine::TNelvoController& ac) const;
  // The command the board reports running when it lies before unheld, else
  // unheld.
  const core::TCncBase* RunningCommand(const machine::TNelvoController& ac,
                                       const core::TCncBase* unheld) const;

  // The tool-length measurement: false while the sensor is not reached.
  bool measurementDone(machine::TNelvoController& ac);
  // A connected board runs only a program planned from its reported position.
  bool planFits(const machine::TNelvoController& ac) const;

  Links links_;
  TMainActions* bound_ = nullptr;
  // What the operator was told at the last stop of the transfer.
  std::string stoppedText_;
};

}  // namespace nelvo::main
