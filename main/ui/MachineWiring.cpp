/*
 * Connects the panel's buttons, the run timers and the controller monitors to the objects in
 * CoreObjects. The constructor lends out the stopwatch and the address of controllerWindows_ and
 * installs callbacks that capture this object; the destructor withdraws them, so core, panel and
 * screen must outlive it. The monitor windows arrive later through SetWindows, which fills the
 * same controllerWindows_ that the selection and the status processor already point to.
 */
#include "main/ui/MachineWiring.h"

#include "machine/controller/ui/LSMonitor.h"
#include "main/ControllerSelection.h"
#include "main/CoreObjects.h"
#include "main/RunTimers.h"
#include "main/StatusProcessor.h"
#include "main/ui/QtModesPort.h"
#include "main/ui/WindowSet.h"
#include "panels/StartStopTimer.h"
#include "panels/ui/FrmDebug.h"
#include "panels/ui/MachineControlDisplay.h"

namespace nelvo::main {

MachineWiring::MachineWiring(CoreObjects& core, panels::TMachineControlDisplay& panel,
                             QtModesPort& screen, panels::TStartStopTimer& stopwatch)
    : core_(core), panel_(panel), screen_(screen) {
  screen_.SetStopwatch(&stopwatch);
  // OG and Proc go in as getters, so each use reads the pointer core holds at that moment, not the
  // one held here.
  selection_ = std::make_unique<ControllerSelection>(ControllerSelection::Links{
      core.mAC, *core.CNCparams, core.panel, core.actions, [&core] { return core.OG.get(); },
      [&core] { return core.Proc.get(); }});
  selection_->SetWindows(&controllerWindows_);
  if (core.status) {
    core.status->SetWindows(&controllerWindows_);
  }
  timers_ = std::make_unique<RunTimers>(RunTimers::Links{
      core.mAC, screen, core.TMRCor, core.TMRFeedSpeed,
      [&stopwatch] { return stopwatch.isRunning(); },
      [&stopwatch] { return stopwatch.ElapsedTimerStr(); }, {}});
  bindPanel();
}

MachineWiring::~MachineWiring() {
  selection_->SetWindows(nullptr);
  if (core_.status) {
    core_.status->SetWindows(nullptr);
  }
  screen_.SetStopwatch(nullptr);
  screen_.SetDebugSink(nullptr);
  panel_.onBtnM08 = {};
  panel_.onBtnM00 = {};
  panel_.onBtnSimulation = {};
  panel_.OnBtnG54 = {};
}

void MachineWiring::bindPanel() {
  panels::TMachineControlDisplay& panel = panel_;
  CoreObjects& core = core_;
  panel.onBtnM08 = [&core, &panel](QObject*) {
    // Without modes the press is ignored. Otherwise the panel's state is read at the click: 1
    // passes true, any other value false.
    if (core.modes) {
      core.modes->btnM08Click(panel.M08State() == 1);
    }
  };
  panel.onBtnM00 = [&core](QObject*) {
    if (core.modes) {
      core.modes->btnM0Click();
    }
  };
  panel.onBtnSimulation = [this](QObject*) { timers_->btnSimulationClick(); };
  panel.OnBtnG54 = [this](QObject*, int workPiece) { selection_->OnBtnG54(workPiece); };
}

void MachineWiring::SetWindows(WindowSet* windows) {
  screen_.SetDebugSink(windows != nullptr ? &windows->frmDebug() : nullptr);
  // The monitors follow the held controller from now on.
  controllerWindows_.SetLimitSwitchMonitor(
      windows != nullptr ? windows->Find<machine::TfrmLSMonitor>() : nullptr);
  controllerWindows_.SetLpcMonitor(windows != nullptr ? &windows->frmLpcMonitor() : nullptr);
  controllerWindows_.SetVeskoMonitor(windows != nullptr ? &windows->frmVeskoMonitor() : nullptr);
  // The controller is handed over only after the monitors above are set, and not at all when the
  // windows are taken away.
  if (windows != nullptr) {
    controllerWindows_.SetController(core_.mAC.Get());
  }
}

}  // namespace nelvo::main
