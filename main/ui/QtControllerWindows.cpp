/*
 * Passes the current controller to the monitor windows and refreshes those that are on screen. A
 * change of controller reaches the three monitors through SetController, which hides the ones that
 * no longer apply but never shows one. The refresh calls do nothing for a missing or hidden
 * window.
 */
#include "main/ui/QtControllerWindows.h"

#include "machine/arm7/LPCController.h"
#include "machine/arm7/ui/LpcMonitor.h"
#include "machine/controller/ui/LSMonitor.h"
#include "machine/vesko/VeskoController.h"
#include "machine/vesko/ui/VeskoMonitor.h"

namespace nelvo::main {

namespace {

// A board's monitor shows only its own board; for another it goes.
template <typename Board, typename Monitor>
void Show(Monitor* monitor, machine::TNelvoController* controller) {
  if (monitor == nullptr) {
    return;
  }
  // The cast gives null both for no controller and for a board of another type. With a
  // VeskoController, the LPC monitor gets null and hides, while the Vesko monitor gets the board
  // and keeps its visibility.
  auto* board = dynamic_cast<Board*>(controller);
  monitor->SetController(board);
  if (board == nullptr) {
    monitor->hide();
  }
}

}  // namespace

void QtControllerWindows::SetController(machine::TNelvoController* controller) {
  // This monitor takes any controller type, so it is hidden only when there is none.
  if (limitSwitches_ != nullptr) {
    limitSwitches_->SetAC(controller);
    if (controller == nullptr) {
      limitSwitches_->hide();
    }
  }
  Show<machine::TLPCController>(lpc_, controller);
  Show<machine::VeskoController>(vesko_, controller);
}

void QtControllerWindows::RefreshLimitSwitchMonitor(machine::TNelvoController& controller) {
  machine::TfrmLSMonitor* m = limitSwitches_;
  // Skips nine updates when nobody can see them.
  if (m == nullptr || !m->isVisible()) {
    return;
  }
  machine::TNelvoController* ac = &controller;
  m->UpdateState(ac);
  m->UpdateCaptured(ac);
  m->UpdateInvert(ac);
  m->UpdateCapture(ac);
  m->UpdateLockNeg(ac);
  m->UpdateLockPos(ac);
  m->UpdateLockedNeg(ac);
  m->UpdateLockedPos(ac);
  m->UpdateCaptureTrigEdge(ac);
}

bool QtControllerWindows::LimitSwitchMonitorVisible() const {
  return limitSwitches_ != nullptr && limitSwitches_->isVisible();
}

void QtControllerWindows::RefreshVeskoMonitor() {
  if (vesko_ != nullptr && vesko_->isVisible()) {
    vesko_->Timer1Timer();
  }
}

}  // namespace nelvo::main
