#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "main/MainActions.h"
#include "main/MainContext.h"

namespace nelvo::interp {
class TLAHBuffer;
}
namespace nelvo::machine {
class TCncParams;
}
namespace nelvo::platform {
class TMemoSink;
}

namespace nelvo::main {

class ControllerChoice;
class ControllerHolder;

// What the settings dialog hands the window when it applies its values.
struct TParamChange {
  int32_t LookAheadDepth = 0;           // the depth slider's position
  std::array<double, 4> dvMaxPerMin{};  // X, Y, Z, A as the dialog shows them
  bool AutoConnectOnStart = false;
};

// The main window's commands that no other concern owns: the serial port,
// hardware configuration, restart, the chuck without its dialog and the
// settings dialog's parameter change. Windows are opened through the
// hooks; the logic is what happens around them.
class AuxiliaryCommands {
public:
  struct Links {
    ControllerHolder& holder;
    ControllerChoice& choice;
    machine::TCncParams& params;
    interp::TLAHBuffer& planner;
    TMainActions& actions;
    MainContext& context;
    platform::TMemoSink& memo;
    // The program load (OpenCncFile): file, start index, debugging.
    std::function<int32_t(const std::string&, int32_t, bool)> openCncFile = {};
    // The interpreter's program file name, empty without one.
    std::function<std::string()> programFileName = {};
    std::function<bool()> debugging = {};         // "Enable debugging" checked
    std::function<bool()> feedingTimerRuns = {};  // TMRAuto
    std::function<void()> disableCursor = {};
    std::function<void()> enableCursor = {};
    std::function<void(bool)> setRestartEnabled = {};
    // The timed message line, and a message box (caption, text).
    std::function<void(const std::string&)> messageLine = {};
    std::function<void(const std::string&, const std::string&)> messageBox = {};
    // The chuck's state on the panel's M68 button (image) and pendant lamp 6.
    std::function<void(int image)> showChuckImage = {};
    std::function<void(bool locked)> showChuckLamp = {};
    // After a parameter change: the reference marker, the centre list and
    // the view.
    std::function<void()> placeR0Marker = {};
    std::function<void()> repaintView = {};
    std::function<void(bool)> setAutoConnectOnStart = {};
  };

  explicit AuxiliaryCommands(Links links) : links_(std::move(links)) {}

  // "Serial port settings": runDialog shows the port list with the
  // current port selected and gives the chosen port on OK.
  using PortDialog = std::function<std::optional<std::string>(const std::string& current)>;
  void mnuComPortSettingsClick(const PortDialog& runDialog);
  // The controller's configuration dialog, outside automatic mode.
  void mnuHardwareConfigurationClick();
  void btnRestartClick();
  // Switches the chuck: -1 refused (automatic mode, not connected, or the
  // spindle turning either way), 1 now locked, 0 now unlocked.
  int32_t LockTool();
  // Only the settings dialog sends a change; anything else is null.
  void ParamChangedEvent(const std::optional<TParamChange>& change);

private:
  bool automatic() const;

  Links links_;
};

}  // namespace nelvo::main
