#pragma once

#include <memory>

#include "main/ui/QtControllerWindows.h"

namespace nelvo::panels {
class TMachineControlDisplay;
class TStartStopTimer;
}  // namespace nelvo::panels

namespace nelvo::main {

struct CoreObjects;
class ControllerSelection;
class QtModesPort;
class RunTimers;
class WindowSet;

// The main window's machine switchboard: the panel's coolant, machine-zero,
// simulation and work-piece buttons, the stopwatch and program-state
// timers, the debug window as the modes' debug sink, and the collaborators
// that keep every holder of the controller on the one held.
class MachineWiring {
public:
  MachineWiring(CoreObjects& core, panels::TMachineControlDisplay& panel, QtModesPort& screen,
                panels::TStartStopTimer& stopwatch);
  ~MachineWiring();
  MachineWiring(const MachineWiring&) = delete;
  MachineWiring& operator=(const MachineWiring&) = delete;

  // The windows made after the main window; null before and after them.
  void SetWindows(WindowSet* windows);

  ControllerSelection& Selection() { return *selection_; }
  // Where the controller's monitors are bound once they exist.
  QtControllerWindows& ControllerWindows() { return controllerWindows_; }
  RunTimers& Timers() { return *timers_; }

private:
  void bindPanel();

  CoreObjects& core_;
  panels::TMachineControlDisplay& panel_;
  QtModesPort& screen_;
  QtControllerWindows controllerWindows_;
  std::unique_ptr<ControllerSelection> selection_;
  std::unique_ptr<RunTimers> timers_;
};

}  // namespace nelvo::main
