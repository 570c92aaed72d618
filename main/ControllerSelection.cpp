/*
 * Passes the held controller on to the output generator, the interpreter and the controller
 * windows, and handles the work-piece buttons. The constructor subscribes repoint to the holder,
 * which then calls it with null before a controller is freed and with the successor once that is
 * stored. The subscription and the limit-switch action both capture this, so the destructor
 * withdraws them.
 */
#include "main/ControllerSelection.h"

#include <memory>

#include "core/CTool.h"
#include "interpreter/CncProcessor.h"
#include "machine/controller/OutputGenerator.h"
#include "machine/settings/CncParams.h"
#include "main/ConnectionModes.h"
#include "platform/FormatFloat.h"

namespace nelvo::main {

ControllerSelection::ControllerSelection(Links links) : links_(std::move(links)) {
  listenerId_ =
      links_.mAC.Listen([this](machine::TNelvoController* controller) { repoint(controller); });
  links_.actions.LimitSwitchconfigChanged = [this] { LimitSwitchconfigChanged(); };
  // The holder announces changes only, so a controller already held is handed over here.
  repoint(links_.mAC.Get());
}

ControllerSelection::~ControllerSelection() {
  links_.mAC.Unlisten(listenerId_);
  links_.actions.LimitSwitchconfigChanged = nullptr;
}

void ControllerSelection::SetWindows(ControllerWindows* windows) {
  // The outgoing windows drop their controller before the pointer is overwritten, since repoint no
  // longer reaches them afterwards.
  if (windows_ != nullptr) {
    windows_->SetController(nullptr);
  }
  windows_ = windows;
  if (windows_ != nullptr) {
    windows_->SetController(links_.mAC.Get());
  }
}

void ControllerSelection::repoint(machine::TNelvoController* controller) {
  if (machine::TCOutputGenerator* og = links_.OG ? links_.OG() : nullptr) {
    og->SetAC(controller);
  }
  // The interpreter refuses to hold no group; nothing interprets between the
  // old controller going and its successor arriving.
  interp::TCncProcessor* proc = links_.Proc ? links_.Proc() : nullptr;
  if (proc != nullptr && controller != nullptr) {
    proc->mSetWPG(&controller->ControllerInfo().WPG());
  }
  if (windows_ != nullptr) {
    windows_->SetController(controller);
  }
}

void ControllerSelection::OnBtnG54(int WorkPieceNumber) {
  machine::TNelvoController* ac = links_.mAC.Get();
  if (ac == nullptr) {
    return;
  }
  core::TWorkPieceGroup& wpg = ac->ControllerInfo().WPG();
  // The active number is set before ActiveWP is read for the display below.
  wpg.mSetActiveWPNo(WorkPieceNumber);
  ac->SetW0Active(WorkPieceNumber);
  const std::shared_ptr<core::TCTool> tool = CurrentToolOf(links_.params);
  for (int i = 0; i < 4; ++i) {
    // Without a current tool the correction is zero. With C0 at 100, an offset of 30 and a
    // correction of 5, the axis shows 65.
    const double korr = tool ? tool->Korr(i) : 0.0;
    links_.panel.SetAxis(i, platform::FormatFloat("0000.0000",
                                                  links_.params.C0().GetItem(i) - wpg.ActiveWP(i) -
                                                      korr));
  }
}

void ControllerSelection::LimitSwitchconfigChanged() {
  if (windows_ != nullptr && links_.mAC) {
    windows_->RefreshLimitSwitchMonitor(*links_.mAC.Get());
  }
}

}  // namespace nelvo::main
