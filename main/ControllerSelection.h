#pragma once

#include <functional>

#include "main/ControllerHolder.h"
#include "main/ControllerWindows.h"
#include "main/MainActions.h"
#include "main/PanelPort.h"

namespace nelvo::interp {
class TCncProcessor;
}
namespace nelvo::machine {
class TCncParams;
class TCOutputGenerator;
}  // namespace nelvo::machine

namespace nelvo::main {

// Keeps everything that holds the window's controller pointing at the one
// held: when a choice replaces it, the output generator, the interpreter's
// work-piece group and the controller's windows let the old one go before
// it is freed and take the new one. Also the panel's work-piece buttons
// and the limit-switch monitor's refresh.
class ControllerSelection {
public:
  struct Links {
    ControllerHolder& mAC;
    machine::TCncParams& params;
    PanelPort& panel;
    TMainActions& actions;
    // Asked at each change: they may already be gone during shut-down.
    std::function<machine::TCOutputGenerator*()> OG;
    std::function<interp::TCncProcessor*()> Proc;
  };

  explicit ControllerSelection(Links links);
  ~ControllerSelection();
  ControllerSelection(const ControllerSelection&) = delete;
  ControllerSelection& operator=(const ControllerSelection&) = delete;

  // The controller's windows, once they exist; null takes them away.
  void SetWindows(ControllerWindows* windows);

  // A panel work-piece button (G54 and following).
  void OnBtnG54(int WorkPieceNumber);
  void LimitSwitchconfigChanged();

private:
  void repoint(machine::TNelvoController* controller);

  Links links_;
  ControllerWindows* windows_ = nullptr;
  int listenerId_ = -1;
};

}  // namespace nelvo::main
