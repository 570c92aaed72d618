#pragma once

#include <functional>
#include <string>

namespace nelvo::machine {
class TControllerInfo;
}

namespace nelvo::main {

// The window's handlers that the start-up, loading and error paths call,
// named as the window names them. Each stays empty until the code that
// fills it lands; an empty slot is a handler that does nothing yet.
struct TMainActions {
  std::function<void()> SetDisconnected;
  // The link to the controller is gone; the text says why.
  std::function<void(const std::string&)> LinkLost;
  // The controller's queue stopped sending to the board; the text says why.
  std::function<void(const std::string&)> TransferStopped;
  std::function<void()> SetManualMode;
  std::function<void()> btnConnectClick;
  std::function<void()> btnPauseClick;
  // Ends a running program load at once (see the program loader).
  std::function<void()> StopLoad;
  std::function<void(machine::TControllerInfo&)> ControllerInfoEvent;
  std::function<void()> JogChanged;
  std::function<void()> LimitSwitchconfigChanged;
  std::function<void()> UpdateWorkPieces;
  std::function<void()> UpdateStatusBar;
  std::function<void()> DisableJogMode;
  std::function<void()> UpdateCurrentTool;
  // The work-zero picker (pendant key 17); empty until it can set zeros.
  std::function<void()> HWDW0xClick;
  // The window's key preview, off around dialogs that take keys themselves.
  std::function<void(bool)> SetKeyPreview;
};

// Calls slot when it is set.
template <typename Slot, typename... Args>
void Invoke(const Slot& slot, Args&&... args) {
  if (slot) {
    slot(std::forward<Args>(args)...);
  }
}

}  // namespace nelvo::main
