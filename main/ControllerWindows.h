#pragma once

namespace nelvo::machine {
class TNelvoController;
}

namespace nelvo::main {

// The controller's own windows: the limit-switch monitor and the Vesko and
// ARM7 monitors. Every operation of the base does nothing, for a window
// set without them.
class ControllerWindows {
public:
  virtual ~ControllerWindows() = default;

  // A monitor takes controller when it drives its board; otherwise it holds
  // none and hides. Null: the controller goes, every monitor lets it go.
  virtual void SetController(machine::TNelvoController* /*controller*/) {}
  // Only while it is visible: the limit-switch monitor shows controller's
  // switch states, captures, inverts, locks and trigger edges afresh.
  virtual void RefreshLimitSwitchMonitor(machine::TNelvoController& /*controller*/) {}
  // While it shows, each report has the controller read its switches.
  virtual bool LimitSwitchMonitorVisible() const { return false; }
  // After each report, only while it is visible: the Vesko monitor afresh.
  virtual void RefreshVeskoMonitor() {}
};

}  // namespace nelvo::main
