#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "main/CommandStates.h"
#include "main/ConfirmedPosition.h"
#include "main/ControllerHolder.h"
#include "main/MainActions.h"
#include "main/MainContext.h"
#include "main/ModesPort.h"
#include "main/PanelPort.h"
#include "platform/MemoSink.h"
#include "platform/Timer.h"

namespace nelvo::interp {
class TCncProcessor;
}
namespace nelvo::machine {
class TCncParams;
class THandWheelDriver;
}  // namespace nelvo::machine

namespace nelvo::core {
class TCTool;
class TWorkPieceGroup;
}

namespace nelvo::main {

// The current tool of params, or null when its number is outside the table
// (the table itself answers tool 0 for a bad index).
std::shared_ptr<core::TCTool> CurrentToolOf(const machine::TCncParams& params);

// The panel's read-out of one axis: the machine position less the active
// work zero and the tool's correction (none without a tool), "0000.0000".
std::string AxisReadout(double machinePosition, int axis, const core::TWorkPieceGroup& wpg,
                        const core::TCTool* tool);

// Connects and disconnects the held controller and keeps the window's
// presentation (disconnected, manual, automatic) in step with it: timers,
// commands, panel and hand wheel.
class ConnectionModes {
public:
  struct Timers {
    platform::Timer& TMRAuto;
    platform::Timer& TMRCor;
    platform::Timer& TMRCursor;
    platform::Timer& TMRFeedSpeed;
  };
  struct Links {
    ControllerHolder& mAC;
    machine::TCncParams& params;
    interp::TCncProcessor& Proc;
    MainContext& context;
    platform::TMemoSink& memo;
    PanelPort& panel;
    ModesPort& screen;
    CommandStates& commands;
    TMainActions& actions;
    Timers timers;
    // The hand wheel, when installed; null otherwise.
    std::function<machine::THandWheelDriver*()> HWD;
  };

  explicit ConnectionModes(Links links) : links_(links) {}
  // Empties the slots it filled: nothing calls it once it is gone.
  ~ConnectionModes();
  ConnectionModes(const ConnectionModes&) = delete;
  ConnectionModes& operator=(const ConnectionModes&) = delete;

  void btnConnectClick();
  void SetDisconnected();
  void SetManualMode();
  void SetAutomaticMode();
  void btnPauseClick();
  // The panel's animation button: fast feedback off and on again.
  void btnFastFeedbackPauseClick();
  void btnColdBootClick();
  void btnM08Click(bool coolantOn);
  void btnM0Click();
  // The feeding stops while the board warm-boots.
  void btnWarmbootClick();
  // The disconnect branch of the connect command, the controller's own
  // Disconnect before its pause.
  void Disconnect();
  // A lost link, also while a program runs: the job stopwatch stops, the
  // board is told to stand as by the disconnect command, and the loss is
  // shown in the memo and the message line.
  void LinkLost(const std::string& why);
  void UpdateStatusBar();
  // The controller's jog mode on the hand wheel: -1 without one or when it
  // refuses the mode, else 0.
  int UpdateJogHWD(uint8_t mode);

  // 0 when the held controller connected, -1 otherwise (shown).
  int OpenIODriver();
  void DisableTimers();
  void EnableTimers();

  // Binds the slots this class fills.
  void Bind();

  // A reference run is under way.
  bool R0Mode = false;
  // The panel's fast-feedback switch, shown when automatic mode begins.
  uint8_t InfoMode = 1;

  // While the connect sequence runs: its reports tell of the board as it was
  // before this connection.
  bool Connecting() const { return connecting_; }

  // Whether the held machine position came from a report.
  ConfirmedPosition& Position() { return position_; }

private:
  machine::THandWheelDriver* handWheel() const;
  void showPositions(bool current);
  void setMachineC0(double value);
  void enableCommands(std::initializer_list<const char*> items, bool enabled);
  // The two lines of the failure, then why the link could not be opened
  // when it says (a port in use by another program).
  void showConnectFailure(const char* first, const std::string& why = {});
  // The connect command's disconnect branch; only a beep while a program runs.
  void disconnectSteps(bool ownDisconnectFirst);
  void standDown(machine::TNelvoController& ac, bool ownDisconnectFirst);
  void updateJogFromController();

  Links links_;
  bool bound_ = false;
  bool connecting_ = false;
  ConfirmedPosition position_;
};

}  // namespace nelvo::main
