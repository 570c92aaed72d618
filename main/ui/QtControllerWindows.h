#pragma once

#include "main/ControllerWindows.h"

namespace nelvo::machine {
class TfrmLSMonitor;
class TfrmLpcMonitor;
class TfrmVeskoMonitor;
}  // namespace nelvo::machine

namespace nelvo::main {

// The controller's monitors as the window set makes them; each may be
// missing. None is owned.
class QtControllerWindows final : public ControllerWindows {
public:
  void SetLimitSwitchMonitor(machine::TfrmLSMonitor* monitor) { limitSwitches_ = monitor; }
  void SetLpcMonitor(machine::TfrmLpcMonitor* monitor) { lpc_ = monitor; }
  void SetVeskoMonitor(machine::TfrmVeskoMonitor* monitor) { vesko_ = monitor; }

  void SetController(machine::TNelvoController* controller) override;
  void RefreshLimitSwitchMonitor(machine::TNelvoController& controller) override;
  bool LimitSwitchMonitorVisible() const override;
  void RefreshVeskoMonitor() override;

private:
  machine::TfrmLSMonitor* limitSwitches_ = nullptr;
  machine::TfrmLpcMonitor* lpc_ = nullptr;
  machine::TfrmVeskoMonitor* vesko_ = nullptr;
};

}  // namespace nelvo::main
