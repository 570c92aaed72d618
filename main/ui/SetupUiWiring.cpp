/*
 * Plugs the Qt dialogs and the status view into the core objects for as long as this object lives.
 * The constructor registers both ports, BindPanel later routes the panel's buttons to the setup
 * commands, and the destructor puts the core's default ports back.
 */
#include "main/ui/SetupUiWiring.h"

#include "main/CoreObjects.h"
#include "main/ui/QtSetupPort.h"
#include "main/ui/QtStatusView.h"
#include "main/ui/WindowSet.h"
#include "panels/ui/MachineControlDisplay.h"

namespace nelvo::main {

SetupUiWiring::SetupUiWiring(QWidget& window, CoreObjects& core, view::TView3D& view,
                             panels::TMachineControlDisplay& panel,
                             panels::TCncProgramList& listing)
    : core_(core),
      panel_(panel),
      dialogs_(std::make_unique<QtSetupPort>(window)),
      view_(std::make_unique<QtStatusView>(core, view, panel, listing)) {
  core.setupScreen = dialogs_.get();
  core.statusView = view_.get();
}

// This body runs before dialogs_ and view_ are destroyed, so the core is not left with a pointer
// to a deleted port.
SetupUiWiring::~SetupUiWiring() {
  core_.setupScreen = &core_.defaultSetupScreen;
  core_.statusView = &core_.defaultStatusView;
}

void SetupUiWiring::SetAnimation(TPreviewAnimation* animation) { view_->SetAnimation(animation); }

void SetupUiWiring::SetWindows(WindowSet* windows) {
  dialogs_->SetToolChangeDialog(windows != nullptr ? &windows->dlgToolChange() : nullptr);
}

void SetupUiWiring::BindPanel() {
  // The handlers capture the core objects, not this wiring, and look up c.setup at each click. The
  // core objects must therefore outlive the panel's use of them.
  CoreObjects& c = core_;
  panel_.onBtnSetWx = [&c](QObject*, bool zero) { c.setup->BtnSetWxClick(zero); };
  panel_.onBtnSetWy = [&c](QObject*, bool zero) { c.setup->BtnSetWyClick(zero); };
  panel_.onBtnSetWz = [&c](QObject*, bool zero) { c.setup->BtnSetWzClick(zero); };
  panel_.onBtnSetWw = [&c](QObject*, bool zero) { c.setup->BtnSetWaCllick(zero); };
  panel_.onBtnTool = [&c](QObject*) { c.setup->BtnToolPosClick(); };
  panel_.onBtnR0 = [&c](QObject*) { c.setup->btnR0Click(); };
  panel_.OnBtnM68 = [&c](QObject*) { c.setup->btnLockUnlockToolClick(); };
}

}  // namespace nelvo::main
