/*
 * Turns panel clicks into zero-point writes, loaded setup programs and tool-lock commands. A typed
 * zero point goes through ReadValue into SetW, which sends the tool-corrected value to the
 * controller and then refreshes read-out, work pieces and view. The tool change and the reference
 * run first prepare their files and then load one through OpenCncFile. The controller link is
 * fetched where it is needed and may be null.
 */
#include "main/SetupCommands.h"

#include <memory>

#include "core/CTool.h"
#include "machine/controller/NelvoController.h"
#include "machine/protocol/StateBits.h"
#include "machine/settings/CncParams.h"
#include "machine/settings/ControllerInfo.h"
#include "main/SetupFiles.h"
#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "platform/FloatText.h"
#include "platform/FormatFloat.h"
#include "platform/Translate.h"

namespace nelvo::main {

namespace {

using platform::tr;

// Indexed by the axis number without a check, so callers must stay within 0 to 3.
constexpr const char* kAxisLetters[] = {"X", "Y", "Z", "A"};
// Either spindle direction: a turning tool is never unclamped.
constexpr uint32_t kSpindleTurning =
    machine::protocol::pfCNC_M03_MASK | machine::protocol::pfCNC_M04_MASK;

}  // namespace

bool SetupCommands::ReadValue(const std::string& text, double& value) {
  // The point is tried first and the comma second, so "1.5" and "1,5" both read as 1.5.
  return platform::TryStrToFloat(text, value, '.') || platform::TryStrToFloat(text, value, ',');
}

void SetupCommands::BtnSetWClick(int axis, bool SetZero) {
  // This path skips the dialog and targets zero point 0, whichever work piece is active.
  if (SetZero) {
    SetW(axis, 0, 0.0);
    return;
  }
  machine::TNelvoController* ac = links_.mAC.Get();
  // Without a controller the dialog still opens, with 0 preselected, and SetW then returns without
  // using the value.
  int32_t workPiece = ac != nullptr ? ac->ControllerInfo().WPG().ActiveWPNo() : 0;
  std::string text = "+00000";
  if (!links_.port.AskWorkZero(kAxisLetters[axis], workPiece, text)) {
    return;
  }
  double value = 0.0;
  if (!ReadValue(text, value)) {
    links_.port.ShowInformation(tr("Not a number: ") + text);
    return;
  }
  SetW(axis, workPiece, value);
}

void SetupCommands::SetW(int axis, int32_t workPiece, double value) {
  machine::TNelvoController* ac = links_.mAC.Get();
  if (ac == nullptr) {
    return;
  }
  const std::shared_ptr<core::TCTool> tool = CurrentToolOf(links_.params);
  const double korr = tool ? tool->Korr(axis) : 0.0;
  // x is set also without a connection, as the panel always did.
  if (axis == 0 || ac->Connected()) {
    // The sign is turned for every axis but z: with a tool correction of 12.5 and a value of 0.5,
    // z gets 13 and x gets -13.
    const double correction = axis == 2 ? korr + value : -(korr + value);
    ac->SetW0(workPiece, static_cast<uint8_t>(axis), correction);
  }
  const core::TWorkPieceGroup& wpg = ac->ControllerInfo().WPG();
  links_.panel.SetAxis(axis, AxisReadout(links_.params.C0().GetItem(axis), axis, wpg, tool.get()));
  Invoke(links_.actions.UpdateWorkPieces);
  links_.view.RepaintView();
}

void SetupCommands::BtnToolPosClick() {
  int32_t tool = 0;
  if (!links_.port.AskTool(links_.params, tool)) {
    return;
  }
  // True means failure here; the cause has been reported by then, and the restart button stays as
  // it was.
  if (WriteToolChangeFile(links_.dir + setupfiles::kToolChange, tool)) {
    links_.port.ShowInformation(tr("Can not create file TcChange.txt"));
    return;
  }
  if (links_.OpenCncFile(links_.dir + setupfiles::kToolChange, 0) == 0) {
    links_.panel.SetRestartEnabled(true);
  }
}

void SetupCommands::btnR0Click() {
  // Asked before anything is changed, so a refusal leaves the controller's M0, the start position
  // C0 and R0Mode untouched.
  if (!links_.isReadyForFileOpen()) {
    return;
  }
  if (machine::TNelvoController* ac = links_.mAC.Get()) {
    ac->SetM0(0, 0, 0, 0);
  }
  links_.params.C0().Assign(0, 0, 0, 0);
  links_.context.Sleep(1000);
  links_.modes.R0Mode = true;
  if (!loadReferenceRun()) {
    // Left set, the limit-switch stop would stay off into the next program.
    links_.modes.R0Mode = false;
    links_.screen.SetLamp("R0", 1);
  }
}

bool SetupCommands::loadReferenceRun() {
  try {
    // Kept inside the try so that a platform::Exception from writing the files, like one from the
    // load, becomes false and btnR0Click can take R0Mode back.
    EnsureReferenceFiles(links_.dir);
    if (links_.OpenCncFile(links_.dir + setupfiles::kR0Move, 0) != 0) {
      return false;
    }
    links_.panel.SetRestartEnabled(false);
    return true;
  } catch (const platform::Exception& e) {
    platform::ReportError(tr("Exception message = ") + e.what());
    return false;
  }
}

void SetupCommands::btnLockUnlockToolClick() {
  machine::TNelvoController* ac = links_.mAC.Get();
  if (ac != nullptr && ac->AutomaticOn()) {
    return;
  }
  if (ac == nullptr || !ac->Connected()) {
    links_.port.ShowInformation(tr("Please connect to NELVO CNC controller ") + "\r" +
                                tr("and then process manual tool change "));
    return;
  }
  // Checked before the dialog opens; one set bit of either direction is enough to refuse.
  if ((ac->ControllerInfo().Status().DigitalOut[0] & kSpindleTurning) != 0) {
    links_.port.ShowInformation(tr("Please stop main spindle And ") + "\r" +
                                tr("and then process manual tool change "));
    return;
  }
  // Read once, so the command sent after the dialog matches the text the operator confirmed, even
  // if the parameter changes meanwhile.
  const bool locked = links_.params.M68_TOOL_LOCKED;
  const std::vector<std::string> lines =
      locked ? std::vector<std::string>{"", tr("Hold tool and press NEXT to unlock tool"),
                                        tr("or press CANCEL to leave tool change"), ""}
             : std::vector<std::string>{"", tr("Put tool to spindle and press NEXT to lock tool"),
                                        tr("or press CANCEL to leave manual tool change"), ""};
  if (links_.port.AskNextCancel(lines)) {
    if (locked) {
      ac->rM69();
    } else {
      ac->rM68();
    }
  }
  // Reached after Next and after Cancel alike, but not from the early returns above.
  links_.port.CloseToolChange();
}

}  // namespace nelvo::main
