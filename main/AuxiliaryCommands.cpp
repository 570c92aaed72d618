/*
 * Runs window commands that act on the held controller, the settings and the planner, reaching the
 * window itself through hooks. The commands check the controller's state first, since a missing or
 * automatic controller must refuse some of them. A port change disconnects before the dialog
 * opens, and a tool lock is recorded in the settings as well as sent to the board.
 */
#include "main/AuxiliaryCommands.h"

#include "interpreter/LAHBuffer.h"
#include "machine/protocol/StateBits.h"
#include "machine/settings/CncParams.h"
#include "machine/vesko/VeskoController.h"
#include "main/ControllerChoice.h"
#include "main/ControllerHolder.h"
#include "main/MainActions.h"
#include "platform/MemoSink.h"
#include "platform/Translate.h"

namespace nelvo::main {

// No controller counts as not automatic, so callers that go on to use the controller test for null
// themselves.
bool AuxiliaryCommands::automatic() const {
  const machine::TNelvoController* ac = links_.holder.Get();
  return ac != nullptr &&
         (ac->ControllerInfo().ProcessingState() & machine::protocol::mbCNC_AUTOMATIC) != 0;
}

void AuxiliaryCommands::mnuComPortSettingsClick(const PortDialog& runDialog) {
  Invoke(links_.disableCursor);
  machine::TNelvoController* ac = links_.holder.Get();
  if (ac != nullptr && ac->Connected()) {
    Invoke(links_.actions.SetDisconnected);
  }
  links_.context.Sleep(200);
  // A cancelled dialog keeps the old port, but the disconnection above stands.
  if (const std::optional<std::string> port = runDialog(links_.params.ComSettings().ComPort)) {
    links_.params.ComSettings().ComPort = *port;
    // The cast also gives null when no controller is held, so that case takes the else branch.
    if (auto* vesko = dynamic_cast<machine::VeskoController*>(links_.holder.Get())) {
      vesko->IODriver().SetComPort(*port);
    } else {
      // The USB choices only keep the port for later.
      links_.choice.RemakeSerialTransport();
    }
  }
  Invoke(links_.enableCursor);
}

void AuxiliaryCommands::mnuHardwareConfigurationClick() {
  if (links_.holder && !automatic()) {
    links_.holder->ShowConfigurationDialog();
  }
}

void AuxiliaryCommands::btnRestartClick() {
  if (links_.feedingTimerRuns && links_.feedingTimerRuns()) {
    Invoke(links_.messageLine, platform::tr("Program is currently running"));
    return;
  }
  const std::string file = links_.programFileName ? links_.programFileName() : std::string();
  // Without a program there is nothing to restart: the button is disabled and no message appears.
  if (file.empty()) {
    Invoke(links_.setRestartEnabled, false);
    return;
  }
  const bool debug = links_.debugging && links_.debugging();
  // A missing load hook is treated like a failed load, and a restart begins at index 0.
  if (!links_.openCncFile || links_.openCncFile(file, 0, debug) != 0) {
    Invoke(links_.messageBox, platform::tr("Information"), platform::tr("No CNC file to restart"));
    Invoke(links_.setRestartEnabled, false);
  }
}

int32_t AuxiliaryCommands::LockTool() {
  machine::TNelvoController* ac = links_.holder.Get();
  if (ac == nullptr || !ac->Connected() || automatic()) {
    return -1;
  }
  // Either turning direction refuses: unclamping a turning tool throws it.
  const uint32_t spindle = ac->ControllerInfo().DigitalOut()[0];
  if ((spindle & (machine::protocol::pfCNC_M03_MASK | machine::protocol::pfCNC_M04_MASK)) != 0) {
    return -1;
  }
  links_.memo.addLine(platform::tr("function not implemented"));
  bool& locked = links_.params.M68_TOOL_LOCKED;
  // The flag flips before the command goes out, so the command, image, lamp and result all follow
  // the new state.
  locked = !locked;
  if (locked) {
    ac->rM68();
  } else {
    ac->rM69();
  }
  Invoke(links_.showChuckImage, locked ? 4 : 5);
  Invoke(links_.showChuckLamp, locked);
  return locked ? 1 : 0;
}

void AuxiliaryCommands::ParamChangedEvent(const std::optional<TParamChange>& change) {
  if (!change) {
    return;
  }
  links_.planner.SetLABLen(change->LookAheadDepth);
  const auto& d = change->dvMaxPerMin;
  // The planner gets the per-minute figures divided by 60: 600 becomes 10 per second.
  links_.planner.SetdvMax(core::TCVector(d[0] / 60, d[1] / 60, d[2] / 60, d[3] / 60));
  Invoke(links_.placeR0Marker);
  Invoke(links_.setAutoConnectOnStart, change->AutoConnectOnStart);
  Invoke(links_.repaintView);
}

}  // namespace nelvo::main
