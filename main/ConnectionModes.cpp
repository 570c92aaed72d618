/*
 * Moves the window between disconnected, manual and automatic presentation as the controller
 * connects, changes mode or drops out. The connect button works as a toggle: it either opens the
 * link, refreshes the read-outs and restarts the timers, or stands the board down. A requested
 * disconnect and a lost link both pass through standDown and end in SetDisconnected. Placeholder
 * positions are written through setMachineC0, which also withdraws the confirmation of the
 * position. Other parts of the window reach these methods through action slots, which work only
 * after Bind.
 */
#include "main/ConnectionModes.h"

#include <array>
#include <memory>

#include "core/CTool.h"
#include "core/CToolList.h"
#include "core/WorkPieceGroup.h"
#include "interpreter/CncProcessor.h"
#include "machine/pendant/HandWheelDriver.h"
#include "machine/protocol/StateBits.h"
#include "machine/settings/CncParams.h"
#include "main/StatusBarLayout.h"
#include "platform/FormatFloat.h"
#include "platform/Translate.h"

namespace nelvo::main {

namespace {

using platform::tr;

// The commands that only make sense while no program can run.
constexpr const char* kTurret = "mnuTurretConfiguration";
constexpr const char* kComPort = "mnuComPortSettings";
constexpr const char* kFirmware = "mnuFirmwareUpdate";
constexpr const char* kUpdates = "mnuCheckForUpdates";
constexpr const char* kCommunication = "mnuCommunication";
constexpr const char* kOpen = "mnuOpenCncFile";
constexpr const char* kHardware = "mnuHardwareConfiguration";

constexpr int kStatusBarConnection = 8;

// Holds a flag set for one scope, exceptions included.
class TFlagWhile {
public:
  explicit TFlagWhile(bool& flag) : flag_(flag) { flag_ = true; }
  ~TFlagWhile() { flag_ = false; }
  // A copy's destructor would clear the flag while the first object's scope is still running.
  TFlagWhile(const TFlagWhile&) = delete;
  TFlagWhile& operator=(const TFlagWhile&) = delete;

private:
  bool& flag_;
};

}  // namespace

std::shared_ptr<core::TCTool> CurrentToolOf(const machine::TCncParams& params) {
  const core::TCToolList* tools = params.ToolList();
  const int32_t current = params.CurrentTool();
  // Valid numbers run from 0 to Count() - 1: with three tools, 2 is the last and 3 gives null.
  if (tools == nullptr || current < 0 || current >= tools->Count()) {
    return nullptr;
  }
  return tools->Get(current);
}

std::string AxisReadout(double machinePosition, int axis, const core::TWorkPieceGroup& wpg,
                        const core::TCTool* tool) {
  // With machine position 100, work zero 20 and correction 5 the read-out is 75; without a tool it
  // is 80.
  const double korr = tool != nullptr ? tool->Korr(axis) : 0.0;
  return platform::FormatFloat("0000.0000", machinePosition - wpg.ActiveWP(axis) - korr);
}

machine::THandWheelDriver* ConnectionModes::handWheel() const {
  // Calling an empty std::function throws, so an unset hook is answered with null, just like a
  // wheel that is not installed.
  return links_.HWD ? links_.HWD() : nullptr;
}

void ConnectionModes::enableCommands(std::initializer_list<const char*> items, bool enabled) {
  for (const char* item : items) {
    links_.commands.SetEnabled(item, enabled);
  }
}

void ConnectionModes::setMachineC0(double value) {
  // Every value written here is a placeholder until the next report.
  position_.Invalidate();
  for (int i = 0; i < 4; ++i) {
    links_.params.C0().SetItem(i, value);
  }
}

// Machine position less the active work-piece zero and the current tool's
// correction, per axis.
void ConnectionModes::showPositions(bool current) {
  machine::TNelvoController* ac = links_.mAC.Get();
  if (ac == nullptr) {
    return;
  }
  const core::TWorkPieceGroup& wpg = ac->ControllerInfo().WPG();
  // The shared pointer is held for the whole loop because AxisReadout receives only the raw
  // pointer.
  const std::shared_ptr<core::TCTool> tool = CurrentToolOf(links_.params);
  const core::TCVector& c0 = current ? links_.params.C0Current() : links_.params.C0();
  for (int i = 0; i < 4; ++i) {
    links_.panel.SetAxis(i, AxisReadout(c0.GetItem(i), i, wpg, tool.get()));
  }
}

void ConnectionModes::DisableTimers() {
  for (platform::Timer* t : {&links_.timers.TMRCor, &links_.timers.TMRCursor,
                             &links_.timers.TMRAuto, &links_.timers.TMRFeedSpeed}) {
    t->SetEnabled(false);
  }
}

void ConnectionModes::EnableTimers() {
  // TMRAuto is left out although DisableTimers stops it: reconnecting must not start the feeding,
  // which SetAutomaticMode switches on.
  for (platform::Timer* t :
       {&links_.timers.TMRCor, &links_.timers.TMRCursor, &links_.timers.TMRFeedSpeed}) {
    t->SetEnabled(true);
  }
}

void ConnectionModes::showConnectFailure(const char* first, const std::string& why) {
  std::vector<std::string> lines{tr(first), tr("Check COM/USB port settings")};
  if (!why.empty()) {
    lines.push_back(why);
  }
  links_.screen.ShowMessage(lines);
  // SetManualMode disables these two commands, so they are enabled here to let the user correct
  // the port the message points to.
  enableCommands({kCommunication, kComPort}, true);
}

int ConnectionModes::OpenIODriver() {
  machine::TNelvoController* ac = links_.mAC.Get();
  if (ac == nullptr) {
    showConnectFailure("Error on creating IO-Driver");
    return -1;
  }
  int result = 0;
  {
    // The inner scope ends the flag right after Connect returns, so Connecting() is already false
    // when a failure is shown.
    const TFlagWhile connecting(connecting_);
    result = ac->Connect();
  }
  if (result != 0) {
    showConnectFailure("No connection to NELVO CNC-Controller", ac->ConnectFailure());
    return -1;
  }
  return 0;
}

void ConnectionModes::UpdateStatusBar() {
  const bool connected = links_.mAC.Connected();
  links_.screen.SetStatusPanel(kStatusBarConnection,
                               connected ? tr(" connected to NELVO CNC controller")
                                         : tr(" disconnected from NELVO CNC controller"));
}

// Needs a held controller, because the pointer is dereferenced unchecked; both callers test for
// one first.
void ConnectionModes::disconnectSteps(bool ownDisconnectFirst) {
  machine::TNelvoController& ac = *links_.mAC.Get();
  if ((ac.ControllerInfo().ProcessingState() & machine::protocol::mbCNC_AUTOMATIC) != 0) {
    // A running program is never cut off from here.
    links_.screen.Beep();
    return;
  }
  standDown(ac, ownDisconnectFirst);
}

// Steppers go off while the link is still up. With ownDisconnectFirst the controller disconnects
// before the pause; otherwise that is left to SetDisconnected, which calls Disconnect in both
// cases. SetDisconnected has to come last, since SetManualMode disables the port and firmware
// commands that it enables again.
void ConnectionModes::standDown(machine::TNelvoController& ac, bool ownDisconnectFirst) {
  ac.EnableSteppers(0);
  SetManualMode();
  links_.context.Sleep(200);
  if (ownDisconnectFirst) {
    ac.Disconnect();
  }
  ac.Pause();
  SetDisconnected();
}

void ConnectionModes::LinkLost(const std::string& why) {
  links_.screen.StopStopwatch();
  if (machine::TNelvoController* ac = links_.mAC.Get()) {
    // Calls standDown directly, because disconnectSteps would only beep if the last known state
    // was automatic.
    standDown(*ac, false);
  } else {
    SetDisconnected();
  }
  links_.memo.addLine(why);
  links_.screen.ShowMessageLine(why, 0);
}

void ConnectionModes::Disconnect() {
  if (links_.mAC) {
    disconnectSteps(true);
  }
}

void ConnectionModes::btnWarmbootClick() {
  links_.timers.TMRAuto.SetEnabled(false);
  if (links_.mAC) {
    links_.mAC->Warmboot();
  }
  links_.timers.TMRAuto.SetEnabled(true);
}

int ConnectionModes::UpdateJogHWD(uint8_t mode) {
  machine::THandWheelDriver* hwd = handWheel();
  // A missing wheel or a refused mode returns before any LED is touched.
  if (hwd == nullptr || hwd->SetJogMode(mode) != 0) {
    return -1;
  }
  machine::TNelvoController* ac = links_.mAC.Get();
  const bool automatic = ac != nullptr && (ac->ControllerInfo().ProcessingState() &
                                           machine::protocol::mbCNC_AUTOMATIC) != 0;
  // Automatic mode turns LEDs 1, 3 and 4 off. Otherwise LED 1 is lit if jogging is enabled, and if
  // it is not, the LEDs stay as they were.
  if (automatic) {
    for (const uint8_t led : std::array<uint8_t, 3>{1, 3, 4}) {
      hwd->SetLed(led, false);
    }
  } else if (ac != nullptr && ac->ControllerInfo().Jog().Enabled()) {
    hwd->SetLed(static_cast<uint8_t>(1), true);
  }
  return 0;
}

void ConnectionModes::updateJogFromController() {
  if (links_.mAC) {
    UpdateJogHWD(links_.mAC->ControllerInfo().Jog().SelMode());
  }
}

void ConnectionModes::btnConnectClick() {
  machine::TNelvoController* ac = links_.mAC.Get();
  if (ac == nullptr) {
    OpenIODriver();
    return;
  }
  // An existing connection makes this click a disconnect, which is refused with a beep during
  // automatic mode.
  if (ac->mGetConnected()) {
    disconnectSteps(false);
    return;
  }
  if (OpenIODriver() != 0) {
    return;
  }
  links_.screen.SetConnectImage(1);
  UpdateStatusBar();
  // The tool and the work-piece zeros are refreshed before showPositions, which subtracts both
  // from the machine position.
  Invoke(links_.actions.UpdateCurrentTool);
  ac->GetW0(0);
  Invoke(links_.actions.UpdateWorkPieces);
  // A negative number would make CurrentToolOf return null and drop the tool correction from the
  // read-out, so tool 0 is chosen.
  if (links_.params.CurrentTool() < 0) {
    links_.params.SetCurrentTool(0);
  }
  showPositions(true);
  ac->SetManualMode();
  links_.screen.Debug(tr("Set max feed to ") +
                      platform::FormatFloat("###0.0", ac->ControllerInfo().MaxFeed()));
  // Withdraws any confirmation gained while connecting, so a program load has to wait for a report
  // that arrives after this point.
  setMachineC0(-9999.999);
  links_.memo.addLine(tr("Connected with NELVO CNC-Controller"));
  // The timers stay off while the buttons, steppers and feed controls are set up; EnableTimers
  // below restarts all but TMRAuto.
  DisableTimers();
  Invoke(links_.actions.DisableJogMode);
  links_.screen.EnableMachineButtons();
  links_.screen.SetLamp("Spindle", 3);
  ac->EnableSteppers(1);
  links_.panel.SetFeedSliderPosition(0);
  links_.panel.SetFeedBarPosition(0);
  links_.screen.PlaySound("Sounds/ding.wav");
  EnableTimers();
  ac->EnableSteppers(1);
  links_.panel.SetActiveWorkpiece(ac->ControllerInfo().WPG().ActiveWPNo());
  if (machine::THandWheelDriver* hwd = handWheel()) {
    hwd->Pot12Changed();
  }
}

// Also works without a controller: the window's own state is reset in any case, and only the
// commands to the board are skipped.
void ConnectionModes::SetDisconnected() {
  // A load's worker builds the command list the reset drops.
  Invoke(links_.actions.StopLoad);
  links_.Proc.Reset();
  machine::TNelvoController* ac = links_.mAC.Get();
  if (ac != nullptr) {
    ac->SetJogMode(3);
    // Manual mode is sent only over a live link, and before Disconnect closes it.
    if (ac->mGetConnected()) {
      ac->SetManualMode();
    }
    links_.screen.Debug(tr("Disconnect from CNC controller"));
    ac->Disconnect();
  }
  links_.screen.SetPanelMode(TPanelMode::Disconnected);
  // Zero is a placeholder too, so the position stays unconfirmed until a report arrives after the
  // next connect.
  setMachineC0(0.0);
  links_.screen.SetLineBarEnabled(false);
  links_.screen.SetProgramBarEnabled(false);
  links_.screen.ResetProgressBars();
  DisableTimers();
  for (size_t i = 0; i < kStatusAxisNames.size(); ++i) {
    links_.screen.SetStatusPanel(static_cast<int>(i),
                                 std::string(kStatusAxisNames[i]) + kStatusAxisUnknown);
  }
  // Frees the commands that the manual and automatic modes lock. The hardware configuration
  // command is not in the list and keeps its current state.
  enableCommands({kTurret, kComPort, kFirmware, kUpdates, kCommunication, kOpen}, true);
  links_.screen.SetFastFeedbackEnabled(false);
  if (machine::THandWheelDriver* hwd = handWheel()) {
    hwd->LockWheel();
  }
  // Now that the controller is gone, the connection text says so.
  UpdateStatusBar();
}

// Changes the window, timers and hand wheel only. The board's own mode is set by the controller's
// SetManualMode, which callers invoke separately where they need it.
void ConnectionModes::SetManualMode() {
  links_.screen.SetModeCaption(tr("manual"));
  links_.screen.Debug(tr("Set to manual mode"));
  // Entering manual mode also ends a reference run.
  R0Mode = false;
  enableCommands({kHardware}, true);
  links_.screen.SetPanelMode(TPanelMode::Manual);
  links_.timers.TMRCursor.SetEnabled(true);
  links_.timers.TMRAuto.SetEnabled(false);
  links_.timers.TMRCor.SetEnabled(true);
  links_.timers.TMRFeedSpeed.SetEnabled(true);
  links_.screen.SetLineBarEnabled(true);
  links_.screen.SetProgramBarEnabled(false);
  enableCommands({kTurret, kCommunication, kComPort, kFirmware, kUpdates}, false);
  enableCommands({kOpen}, true);
  links_.screen.SetFastFeedbackEnabled(false);
  if (machine::THandWheelDriver* hwd = handWheel()) {
    updateJogFromController();
    hwd->SetAutoMode(false);
  }
}

void ConnectionModes::SetAutomaticMode() {
  links_.screen.Debug(tr("Switch to automatic mode"));
  machine::TNelvoController* ac = links_.mAC.Get();
  if (ac != nullptr) {
    // The dialog may still be open from manual mode; it is hidden because its command is disabled
    // from here on.
    ac->HideConfigurationDialog();
  }
  enableCommands({kHardware}, false);
  links_.screen.SetPanelMode(TPanelMode::Automatic);
  links_.screen.SetLineBarEnabled(true);
  links_.screen.SetProgramBarEnabled(true);
  links_.timers.TMRCursor.SetEnabled(false);
  enableCommands({kTurret, kComPort, kCommunication, kFirmware, kUpdates, kOpen}, false);
  links_.screen.SetFastFeedbackEnabled(true);
  links_.timers.TMRAuto.SetEnabled(true);
  // InfoMode outlives mode changes, so feedback paused earlier is still paused when the next
  // program starts.
  links_.screen.SetFastFeedbackState(InfoMode);
  updateJogFromController();
  Invoke(links_.actions.DisableJogMode);
  if (machine::THandWheelDriver* hwd = handWheel()) {
    hwd->SetAutoMode(true);
    hwd->LockWheel();
    hwd->SetLed(5, false);
    hwd->SetLed(4, false);
    // Has to follow updateJogFromController, which turns LED 3 off when the board already reports
    // automatic mode; in the reverse order the LED would end up dark.
    hwd->SetLed(3, true);
    hwd->Pot12Changed();
  }
  links_.screen.SetModeCaption(tr("automatic"));
}

void ConnectionModes::btnFastFeedbackPauseClick() {
  // Any value other than 1 becomes 1, so the switch cannot get stuck on an unexpected number.
  InfoMode = InfoMode == 1 ? 0 : 1;
  links_.screen.SetFastFeedbackState(InfoMode);
}

void ConnectionModes::btnPauseClick() {
  links_.screen.PauseStopwatch();
  if (links_.mAC) {
    links_.mAC->Pause();
  }
  if (machine::THandWheelDriver* hwd = handWheel()) {
    hwd->SetLed(3, static_cast<uint8_t>(1));
  }
}

void ConnectionModes::btnColdBootClick() {
  machine::TNelvoController* ac = links_.mAC.Get();
  if (ac == nullptr) {
    return;
  }
  // The board is paused and put in manual mode before the reboot, and the window follows.
  ac->Pause();
  ac->SetManualMode();
  SetManualMode();
  links_.screen.Debug(tr("Reboot CNC controller"));
  ac->Coldboot();
  links_.context.Sleep(150);
  // The feed and speed limits held in ControllerInfo are sent again after the reboot, with a wait
  // before each.
  ac->SetMaxFeed(ac->ControllerInfo().MaxFeed());
  links_.context.Sleep(150);
  ac->SetMaxSpeed(ac->ControllerInfo().MaxSpeed());
  links_.screen.Debug(tr("Set W0"));
  // The work zero is requested before showPositions, which subtracts it from the machine position.
  ac->GetW0(0);
  showPositions(false);
}

// coolantOn is the present state, so the click sends the opposite: M09 switches running coolant
// off, M08 switches it on.
void ConnectionModes::btnM08Click(bool coolantOn) {
  if (!links_.mAC) {
    return;
  }
  if (coolantOn) {
    links_.mAC->rM09();
  } else {
    links_.mAC->rM08();
  }
}

void ConnectionModes::btnM0Click() {
  if (!links_.mAC) {
    return;
  }
  // The old coordinates lose their meaning once machine zero moves, so they are replaced and
  // unconfirmed before the command is sent.
  setMachineC0(-999.999);
  links_.mAC->SetM0(links_.mAC->MachineInfo().MachineMax());
}

ConnectionModes::~ConnectionModes() {
  // An object that was never bound leaves the slots alone, as another owner may have filled them.
  if (bound_) {
    TMainActions& a = links_.actions;
    a.SetDisconnected = nullptr;
    a.LinkLost = nullptr;
    a.SetManualMode = nullptr;
    a.btnConnectClick = nullptr;
    a.btnPauseClick = nullptr;
    a.UpdateStatusBar = nullptr;
  }
}

void ConnectionModes::Bind() {
  bound_ = true;
  TMainActions& a = links_.actions;
  // The lambdas capture this, so the object must stay where it is while bound; that is why copying
  // is deleted and the destructor empties these same six slots.
  a.SetDisconnected = [this] { SetDisconnected(); };
  a.LinkLost = [this](const std::string& why) { LinkLost(why); };
  a.SetManualMode = [this] { SetManualMode(); };
  a.btnConnectClick = [this] { btnConnectClick(); };
  a.btnPauseClick = [this] { btnPauseClick(); };
  a.UpdateStatusBar = [this] { UpdateStatusBar(); };
}

}  // namespace nelvo::main
