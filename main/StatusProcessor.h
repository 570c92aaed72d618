#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CVector.h"
#include "machine/settings/ControllerStatus.h"
#include "main/ConnectionModes.h"
#include "main/ControllerWindows.h"
#include "main/SetupPort.h"
#include "main/StatusViewPort.h"

namespace nelvo::interp {
class TLAHBuffer;
}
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
    // The rest may be left out; a step that lacks its link does nothing.
    SetupPort* dialogs = nullptr;
    StatusViewPort* view = nullptr;
    interp::TCncProcessor* Proc = nullptr;
    interp::TLAHBuffer* planner = nullptr;
    // True while a load's worker builds the command list.
    std::function<bool()> isLoading = {};
    // The last command index the listing followed.
    int32_t* CurrentControllerProgramNo = nullptr;
    std::function<void()> BtnProgramStartClick = {};
    std::function<void()> BtnProgramStopClick = {};
    // The hand wheel, when installed; null otherwise.
    std::function<machine::THandWheelDriver*()> HWD = {};
  };

  explicit StatusProcessor(Links links);
  // Empties the status slot if it filled it.
  ~StatusProcessor();
  StatusProcessor(const StatusProcessor&) = delete;
  StatusProcessor& operator=(const StatusProcessor&) = delete;

  // Fills the status slot.
  void Bind(TMainActions& actions);
  // The controller's monitors, made with the window; null when they go.
  void SetWindows(ControllerWindows* windows) { windows_ = windows; }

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
    // A reference run of this desk was under way when the report came
    // (this report's mode change may already have ended it).
    bool referencing;
    // A new report of the board, not the last one raised again after a
    // failed read; and the state bits of the new report before it.
    bool fresh;
    uint32_t previous;
    // A new report that carried the position too (the keep-alive's does not).
    bool freshPosition;
  };
  // Whether every bit of mask stands in this new report and the one before:
  // a single damaged report that passed the frame check, however often it
  // is raised, cannot make the desk act on the machine.
  static bool Standing(const Report& r, uint32_t mask);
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
  void lockWheel(const Report& r);
  // StatusToolSteps.cpp
  void showChuck(const Report& r);
  void showJog(const Report& r);
  void toolChangeRequested(const Report& r);
  void noToolAvailable(const Report& r);
  // Opens the tool-change dialog with lines once the report is through;
  // answer gets true for its start button.
  void askAfterReport(std::vector<std::string> lines, std::function<void(bool)> answer);
  void openPendingDialogs();
  struct PendingDialog {
    std::vector<std::string> lines;
    std::function<void(bool)> answer;
  };
  // StatusPreviewSteps.cpp
  bool loading() const;
  void animateToEnd();
  void moveSpindle(const Report& r);
  void followListing(const Report& r);

  Links links_;
  SetupPort defaultDialogs_;
  StatusViewPort defaultView_;
  SetupPort& dialogs_;
  StatusViewPort& view_;
  TMainActions* bound_ = nullptr;
  ControllerWindows* windows_ = nullptr;
  bool failureTold_ = false;
  // The report count and state bits of the last new report.
  uint64_t seenReports_ = 0;
  uint64_t seenPositionReports_ = 0;
  uint32_t lastFreshState_ = 0;
  // The machine position of the last report that told of a reached
  // reference during a reference run; the new machine zero goes to the board
  // only once the next report confirms it.
  std::optional<core::TCVector> referenceAt_;
  std::vector<PendingDialog> pendingDialogs_;
  // Open dialogs hold it weakly: an answer that outlives this object does
  // nothing.
  std::shared_ptr<StatusProcessor*> self_;
};

}  // namespace nelvo::main
