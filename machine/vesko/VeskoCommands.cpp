// The Vesko driver's immediate commands, modes and settings.
#include <cmath>

#include "core/AppDataDir.h"
#include "machine/protocol/ByteWriter.h"
#include "machine/protocol/StateBits.h"
#include "machine/settings/SettingsReport.h"
#include "machine/vesko/VeskoController.h"
#include "platform/ErrorReport.h"
#include "platform/Translate.h"

namespace nelvo::machine {

namespace {

constexpr std::array<char, 4> kAxisNames{'X', 'Y', 'Z', 'A'};

// The data of a command, little-endian, in the order given.
template <typename... Values>
std::vector<uint8_t> Data(Values... values) {
  // The argument types set the widths on the wire, hence the explicit uint16_t at the callers: two
  // of them make 4 bytes. The + 0 lets an empty argument list give empty data.
  std::vector<uint8_t> data((sizeof(Values) + ... + 0));
  protocol::TByteWriter w(data);
  (w.Value(values), ...);
  return data;
}

constexpr uint16_t kFullRate = VeskoController::MAX_SPINDLE_SPEED_RATE;

}  // namespace

// Returns 0 once the board has answered and -1 otherwise. A closed link fails without a report; an
// unanswered command is raised with failText, unless that is empty and the caller has just the
// result to go by.
int VeskoController::Command(uint8_t code, std::span<const uint8_t> data,
                             const std::string& failText) {
  if (!LinkOpen()) {
    return -1;
  }
  if (mIODriver->SendRT_CmdSY(code, static_cast<int>(data.size()), data) == 0) {
    return 0;
  }
  if (!failText.empty()) {
    RaiseError(-1, failText);
  }
  return -1;
}

// Translates the controller's state bits into the board's flags; a bit without a flag here returns
// 0 with nothing sent. Only the lowest bit of EnableFlag counts, so 2 switches the flag off.
int VeskoController::SetProcessingState(uint32_t Value, uint32_t EnableFlag) {
  uint16_t flag = 0;
  switch (Value) {
    case protocol::mbCNC_AUTOMATIC:
      flag = sfAUTO;
      break;
    case protocol::mbCNC_RUN:
      flag = sfRUN;
      break;
    case protocol::mbCNC_T0X_REACHED_Mask:
      flag = sfT0X_REACHED;
      break;
    case protocol::mbCNC_M30_Mask:
      flag = sfM30;
      break;
    default:
      return 0;
  }
  return Command(rCMD_SET_PROCESSING_STATE, Data(flag, static_cast<uint16_t>(EnableFlag & 1)),
                 platform::tr("No answer on setting processing state r"));
}

// Takes the board's sf flags as they are and raises no error text when the board does not answer.
int VeskoController::SetProcessingStateInternal(uint32_t Value, uint32_t EnableFlag) {
  return Command(rCMD_SET_PROCESSING_STATE,
                 Data(Narrow<uint16_t>(Value), Narrow<uint16_t>(EnableFlag)), {});
}

int VeskoController::SetDigitalOutValue(uint8_t, uint32_t Value, uint32_t Mask) {
  return Command(rCMD_SET_DIGITAL_OUT, Data(Value, Mask),
                 platform::tr("No answer on setting digital outputs"));
}

int VeskoController::SetOutput(uint32_t value, uint32_t mask) {
  return SetDigitalOutValue(0, value, mask);
}

int VeskoController::SetTool(uint16_t ToolNo) {
  return Command(rCMD_SET_TOOL_NO, Data(ToolNo), "IO Error");
}

// Pulses the axis's reset flag: the second command, with 0, releases it and goes out if the first
// was answered. An axis outside 0..3 gives -2 before the flag table is indexed.
int VeskoController::ResetReg(int Axis, const std::array<uint16_t, 4>& flags,
                              const std::string& failText) {
  if (Axis < 0 || Axis > 3) {
    return -2;
  }
  const int set = Command(rCMD_RESET_AXES, Data(flags[static_cast<size_t>(Axis)]), failText);
  return set != 0 ? set : Command(rCMD_RESET_AXES, Data(uint16_t{0}), failText);
}

int VeskoController::ResetPositionReg(int Axis) {
  return ResetReg(Axis, PositionRegResetFlag, platform::tr("Error on resetting position register"));
}

int VeskoController::ResetVelocityReg(int Axis) {
  return ResetReg(Axis, VelocityRegResetFlag,
                  platform::tr("No answer on resetting veolicity register"));
}

// Position comes first, and the velocity register is left alone when that fails.
int VeskoController::ResetAxis(int Axis) {
  if (ResetPositionReg(Axis) != 0) {
    RaiseError(-1, platform::tr("Error on resetting axis"));
    return -1;
  }
  if (ResetVelocityReg(Axis) != 0) {
    RaiseError(-1, platform::tr("No answer on resetting axis"));
    return -1;
  }
  return 0;
}

// AValue runs from 0 to 1000 for none to full rate: 500 gives half of kFullRate, and anything
// above 1000 is held to kFullRate.
int VeskoController::SetSpeedRate(uint8_t, double AValue) {
  const uint16_t rate =
      AValue / 10 > 100
          ? kFullRate
          : RoundChecked<uint16_t>(static_cast<long double>(AValue) / 1000 * kFullRate);
  return Command(rCMD_SETSPINDLE_SPEED_RATE, Data(rate),
                 platform::tr("No answer on setting speed rate"));
}

// Sends the same command as SetSpeedRate on another scale: a duty of 50 percent here equals an
// AValue of 500 there.
int VeskoController::SetDuty(uint8_t, double AValue) {
  const uint16_t duty =
      AValue > 100 ? kFullRate
                   : RoundChecked<uint16_t>(static_cast<long double>(AValue) / 100 * kFullRate);
  return Command(rCMD_SETSPINDLE_SPEED_RATE, Data(duty), "IO Error");
}

int VeskoController::SetProgramNumber(uint32_t Value) {
  return Command(rCMD_SET_PROGAM_NO, Data(Value),
                 platform::tr("No answer on setting program number"));
}

// Maps the speed linearly onto SPINDLE_FACTOR, so half of MAX_SPINDLE_SPEED gives half the factor;
// speeds above the maximum send SPINDLE_FACTOR - 1.
int VeskoController::SetSpeed(uint8_t, double aSpeed) {
  const uint16_t speed = aSpeed > MAX_SPINDLE_SPEED
                             ? uint16_t{SPINDLE_FACTOR - 1}
                             : RoundChecked<uint16_t>(static_cast<long double>(aSpeed) *
                                                      SPINDLE_FACTOR / MAX_SPINDLE_SPEED);
  return Command(rCMD_SETSPINDLE_SPEED, Data(speed),
                 platform::tr("No answer on setting spindle speed"));
}

int VeskoController::SetFeedRateInternal(double AValue) {
  const double maxFeed = ControllerInfo().MaxFeed();
  // Full feed is 2147483648 on the board: 3000 of a maximum of 6000 is 50 percent and sends
  // 1073741824. Values above the maximum are held to 100 percent.
  const long double p = std::fmin(static_cast<long double>(AValue) * 100 / maxFeed, 100.0L);
  const uint32_t rate = RoundChecked<uint32_t>(p * 2147483648.0L / 100);
  const int result = Command(rCMD_SET_FEED_RATE, Data(rate), {});
  if (result == 0) {
    // The controller's own figures follow after the board has answered, so they do not show a feed
    // it never took.
    ControllerInfo().SetFeedFactor(AValue);
    ControllerInfo().SetFeed(maxFeed);
  }
  return result;
}

int VeskoController::rM03() {
  return SetOutput(ioM03, ioM03);
}
// The mask names the output to change and the value its new state, so value 0 with mask ioM03
// switches that one off.
int VeskoController::rM05() {
  return SetOutput(0, ioM03);
}
int VeskoController::rM08() {
  return SetOutput(ioM08, ioM08);
}
int VeskoController::rM09() {
  return SetOutput(0, ioM08);
}
int VeskoController::rM10() {
  return SetOutput(ioM10, ioM10);
}
int VeskoController::rM11() {
  return SetOutput(0, ioM10);
}
int VeskoController::rM68() {
  return SetOutput(ioM68, ioM68);
}
int VeskoController::rM69() {
  return SetOutput(0, ioM68);
}
int VeskoController::rM30() {
  return SetProcessingStateInternal(sfM30, 1);
}

// --- Modes and run state --------------------------------------------------------

int VeskoController::Run() {
  TNelvoController::Run();
  return SetProcessingStateInternal(sfRUN, 1);
}

int VeskoController::Pause() {
  TNelvoController::Pause();
  return SetProcessingStateInternal(sfRUN, 0);
}

int VeskoController::SetAutomaticMode() {
  TNelvoController::SetAutomaticMode();
  return SetProcessingStateInternal(sfAUTO, 1);
}

// Manual mode also throws away whatever was queued: the board's FIFO, the
// packets and the records.
int VeskoController::SetManualMode() {
  int result = TNelvoController::SetManualMode();
  if (result == 0) {
    result = SetProcessingStateInternal(sfAUTO, 0);
  }
  // Reset leaves sfRUN at 0, so Run has to follow it. These steps also happen when the mode change
  // failed, and result does not cover them. The board goes back to full feed because manual speed
  // is scaled in the cursor.
  Reset();
  Run();
  Sleep(200);
  SetFeedRateInternal(ControllerInfo().MaxFeed());
  return result;
}

void VeskoController::mSetFifoClr(int8_t Value) {
  TNelvoController::mSetFifoClr(Value);
  if (LinkOpen() && Value >= 0) {
    SetProcessingStateInternal(sfFIFO_CLR, static_cast<uint32_t>(Value));
  }
}

// Pulses the clear flag for at least 100 ms and blocks the caller meanwhile; 0 comes back whatever
// the board answers.
int VeskoController::ClearSequenceBuf() {
  SetProcessingStateInternal(sfFIFO_CLR, 1);
  Sleep(100);
  SetProcessingStateInternal(sfFIFO_CLR, 0);
  return 0;
}

int VeskoController::ClearFifo() {
  SetProcessingStateInternal(sfFIFO_CLR, 1);
  Sleep(50);
  SetProcessingStateInternal(sfFIFO_CLR, 0);
  return 0;
}

// The run flag goes off first, and the FIFO clear is held while the host's queue is emptied and
// the velocity registers are reset. The board is left stopped: sfRUN stays 0 until Run.
int VeskoController::Reset() {
  SetProcessingStateInternal(sfRUN, 0);
  SetProcessingStateInternal(sfFIFO_CLR, 1);
  ResetExecBuf();
  for (int axis = 0; axis < 4; ++axis) {
    ResetVelocityReg(axis);
  }
  SetProcessingStateInternal(sfFIFO_CLR, 0);
  return 0;
}

int VeskoController::ResetExecBuf() {
  TNelvoController::ResetExecBuf();
  mPktBuffer->Clear();
  return 0;
}

// Keeps the position registers, and unlike Reset sends neither the run flag nor the FIFO clear.
int VeskoController::Warmboot() {
  ResetExecBuf();
  for (int axis = 0; axis < 4; ++axis) {
    ResetVelocityReg(axis);
  }
  return 0;
}

int VeskoController::Coldboot() {
  for (int axis = 0; axis < 4; ++axis) {
    ResetPositionReg(axis);
  }
  return Warmboot();
}

int VeskoController::ResetFifo() {
  TNelvoController::SetAutomaticMode();
  SetProcessingState(sfFIFO_CLR, 1);
  SetProcessingState(sfFIFO_CLR, 0);
  return 0;
}

// The commanded position becomes the reported one, in mm and in steps.
int VeskoController::InitCoordSys() {
  TNelvoController::InitCoordSys();
  SetC0Last(ControllerInfo().M0());
  return 0;
}

int VeskoController::SetFeedRate(double AValue) {
  // In automatic mode the board scales the feed. In manual mode the cursor's limits are scaled and
  // nothing is sent: 1500 of a maximum of 6000 sets the cursor to 0.25, and the cursor holds the
  // rate to 0..1.
  if (mGetAuto()) {
    return SetFeedRateInternal(AValue);
  }
  const double maxFeed = ControllerInfo().MaxFeed();
  ControllerInfo().SetFeedFactor(AValue);
  ControllerInfo().SetFeed(maxFeed);
  mVeskoCursor->SetFeedRate(AValue / maxFeed);
  return 0;
}

void VeskoController::EnableCursor() {
  mVeskoCursor->Enable();
  // In manual mode the board must run at full feed, or its rate would come on top of the one the
  // cursor applies.
  if (!mGetAuto()) {
    SetFeedRateInternal(ControllerInfo().MaxFeed());
  }
}

void VeskoController::DisableCursor() {
  mVeskoCursor->Disable();
}

int VeskoController::EnableJogMode() {
  TNelvoController::EnableJogMode();
  // Leaving continuous mode this way also clears the cursor's carried rounding.
  mVeskoCursor->mSetCursorMode(TManualCursor::CURSOR_JOG1);
  return 0;
}

int VeskoController::DisableJogMode() {
  TNelvoController::DisableJogMode();
  mVeskoCursor->mSetCursorMode(TManualCursor::CURSOR_CONTINUOUS);
  return 0;
}

int VeskoController::IncJogMode() {
  TNelvoController::IncJogMode();
  return 0;
}

int VeskoController::UpdateJogParams() {
  for (int axis = 0; axis < 4; ++axis) {
    // The selected value counts thousandths of a millimetre: 100 becomes 0.1 mm.
    mVeskoCursor->mSetdsJog(axis, ControllerInfo().JogInfo().SelValue(axis) / 1000.0L);
  }
  AddDebug("Set JOG parameters: SUCCESS");
  return 0;
}

int VeskoController::ShowConfigurationDialog() {
  return mFrmConfiguration ? mFrmConfiguration->Show() : 0;
}

int VeskoController::HideConfigurationDialog() {
  return mFrmConfiguration ? mFrmConfiguration->Hide() : 0;
}

int VeskoController::UpdateConfigurationDialog() {
  return mFrmConfiguration ? mFrmConfiguration->Update() : 0;
}

int VeskoController::LockWheel() {
  AddDebug("Lock handwheel Not implemented yet yon Vesko controller");
  return 0;
}

int VeskoController::SetMaxFeed(double) {
  return 0;
}
int VeskoController::SetMaxSpeed(double) {
  return 0;
}
int VeskoController::SetApplicationTimeout(uint32_t) {
  return 0;
}
void VeskoController::EnableSteppers(uint8_t) {}
void VeskoController::CursorEvent(const void*, const TCursorKeys&) {}

// --- Settings -------------------------------------------------------------------

// The manual-feed limits go to the cursor axis by axis; one the board cannot
// take leaves that axis refused and is reported.
void VeskoController::CopyCursorSettings(int& result) {
  const TManualFeedConfig& feed = ControllerInfo().ManualFeedConfig();
  for (int axis = 0; axis < 4; ++axis) {
    // The resolution comes first because the four setters below convert with it.
    mVeskoCursor->mSetResolution(axis, Resolution(axis));
    const std::string prefix =
        std::string("Manual feed settings of axis ") + kAxisNames[static_cast<size_t>(axis)] + ": ";
    // Each setting runs on its own, so one that is refused does not keep the others from being
    // set. result turns to -1 and is not set back, which preserves an error the caller already
    // had.
    for (const auto& set : std::initializer_list<std::function<void()>>{
             [&] { mVeskoCursor->mSetaI(axis, feed.a1(axis)); },
             [&] { mVeskoCursor->mSetaII(axis, feed.a2(axis)); },
             [&] { mVeskoCursor->mSetvMaxPos(axis, feed.vMax(axis)); },
             [&] { mVeskoCursor->mSetvMaxNeg(axis, -feed.vMax(axis)); }}) {
      if (RunReported(prefix, set) != 0) {
        result = -1;
      }
    }
  }
}

int VeskoController::ReadIni(const platform::IniFile& Ini) {
  int result = TNelvoController::ReadIni(Ini);
  mVeskoCursor->ReadIni(Ini);
  CopyCursorSettings(result);
  mIODriver->ReadIni(Ini);
  return result;
}

int VeskoController::WriteIni(platform::IniFile& Ini) {
  const int result = TNelvoController::WriteIni(Ini);
  mVeskoCursor->WriteIni(Ini);
  mIODriver->WriteIni(Ini);
  return result;
}

// Rereads the cursor's settings alone and applies the controller's present manual-feed values
// again. An exception is reported and becomes -1, as does a refused axis setting.
int VeskoController::ReadIniFile() {
  try {
    const platform::IniFile ini(core::AppDataDir() + IniFileName);
    mVeskoCursor->ReadIni(ini);
    int result = 0;
    CopyCursorSettings(result);
    return result;
  } catch (const std::exception& e) {
    platform::ReportError(e.what());
    return -1;
  }
}

int VeskoController::WriteIniFile() {
  try {
    platform::IniFile ini(core::AppDataDir() + IniFileName);
    mVeskoCursor->WriteIni(ini);
    ini.UpdateFile();
    return 0;
  } catch (const std::exception& e) {
    platform::ReportError(e.what());
    return -1;
  }
}

}  // namespace nelvo::machine
