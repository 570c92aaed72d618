#pragma once

#include <cstdint>
#include <string>

#include "machine/settings/ControllerStatus.h"
#include "main/ConnectionModes.h"

namespace nelvo::machine {
class TControllerInfo;
}

namespace nelvo::main {

// True when the two values differ in a bit of mask.
constexpr bool BitChanged(uint32_t now, uint32_t old, uint32_t mask) {
  return ((now ^ old) & mask) != 0;
}

// Turns each status report of the controller into read-outs, lamps, mode
// changes and the reactions to its event bits, acknowledging each event bit
// on the controller.
class StatusProcessor {
public:
  struct Links {
    ControllerHolder& mAC;
    machine::TCncParams& params;
    platform::TMemoSink& memo;
    PanelPort& panel;
    ModesPort& screen;
    ConnectionModes& modes;
    platform::Timer& TMRCor;
  };

  explicit StatusProcessor(Links links) : links_(links) {}
  // Empties the status slot if it filled it.
  ~StatusProcessor();
  StatusProcessor(const StatusProcessor&) = delete;
  StatusProcessor& operator=(const StatusProcessor&) = delete;

  // Fills the status slot.
  void Bind(TMainActions& actions);

  void ControllerInfoEvent(machine::TControllerInfo& info);
  // The mode, run and simulation edges.
  void UpdateProcessingState(uint32_t now, uint32_t old);
  // The window's manual command: ends a running automatic program.
  void btnManualClick();

private:
  struct Report {
    machine::TNelvoController& ac;
    const machine::TControllerStatus& now;
    const machine::TControllerStatus& old;
  };
  // Runs one step; a failure is told once until a report passes.
  template <typename Step>
  void guarded(bool& clean, Step&& step);

  void showReadouts(const Report& r);
  void showOutputs(const Report& r);
  void showBuffer(const Report& r);
  void programEnd(const Report& r);
  void applicationTimeout(const Report& r);
  void referenceReached(const Report& r);
  void workPiecesChanged(const Report& r);
  void limitSwitch(const Report& r);
  void operatorStop(const Report& r);
  void showPositions(const Report& r);

  Links links_;
  TMainActions* bound_ = nullptr;
  bool failureTold_ = false;
};

}  // namespace nelvo::main
