// The ARM7 driver's machine configuration: the setup sequence, the limit
// switches, the driver's settings and the configuration dialog.
#include <exception>
#include <limits>
#include <string>

#include "machine/arm7/LPCController.h"
#include "machine/arm7/LpcValues.h"
#include "machine/controller/RoundInt32.h"
#include "machine/protocol/ByteWriter.h"
#include "machine/protocol/CommandCodes.h"
#include "machine/protocol/LimitSwitchBits.h"
#include "machine/protocol/NumDenom.h"
#include "machine/protocol/ReplySize.h"
#include "machine/protocol/StateBits.h"
#include "machine/settings/SettingsReport.h"
#include "platform/ErrorReport.h"
#include "platform/Format.h"
#include "platform/Translate.h"

namespace nelvo::machine {

namespace {

using platform::tr;
namespace wire = protocol;

constexpr const char* kLPCSection = "LPCController";
constexpr const char* kFeedSection = "FeedConfig";
constexpr uint32_t kMotorPause = 20;  // ms
constexpr uint32_t kSetupPause = 50;  // ms
constexpr const char* kNoDeviceFeedback =
    "Device initialisation error, no feedback from controller";
constexpr const char* kNoInitFeedback =
    "Initialize initialisation error, no feedback from controller";
// Upper bound for settings kept in 16 bits; it keeps the casts in ReadIni() from losing bits.
constexpr int32_t kMaxWord = 65535;

std::string Success(bool ok, const char* what) {
  return tr(what) + (ok ? ": SUCCESS" : ": FAILED");
}

}  // namespace

// --- Setup sequence -----------------------------------------------------------

int TLPCController::SetupController() {
  // The results of the single steps are not collected: each step logs its own failure, the next
  // one runs anyway, and the return value is 0 in every case. An exception, by contrast, leaves
  // the remaining steps unsent.
  TControllerInfo& info = ControllerInfo();
  SendMotorConfig();
  Delay(kMotorPause);
  // Passing a copy keeps the argument separate from the info object, which SetResolution() writes
  // to while it reads the argument.
  SetResolution(core::TCVector(info.Resolution()));
  Delay(kSetupPause);
  SetMaxFeed(info.MaxFeed());
  Delay(kSetupPause);
  SetMaxSpeed(info.MaxSpeed());
  Delay(kSetupPause);
  SetFeedRateConfig(mFeedRate);
  Delay(kSetupPause);
  SetManualFeedParams(info.ManualFeedConfig().Config());
  Delay(kSetupPause);
  SendTimeoutValues();
  Delay(kSetupPause);
  SetAccelleration();
  Delay(kSetupPause);
  UpdateJogParams();
  Delay(kSetupPause);
  EnableAxes();
  return 0;
}

int TLPCController::SendMotorConfig() {
  AddDebug(tr("Send motor configuration..."));
  TMotorController& motor = MotorController();
  uint32_t word = motor.EnableActiveHigh() ? wire::pfENABLBE_ACTIVE_HIGH : 0;
  for (int axis = 0; axis < cMAX_AXES; ++axis) {
    // Clock polarity starts at bit 8 and direction polarity at bit 16, one bit per axis. Axis 2
    // uses bit 10 (0x400) and bit 18 (0x40000).
    word |= (motor.ClkActiveHigh(axis) ? 1u : 0u) << (8 + axis);
    word |= (motor.DirActiveHigh(axis) ? 1u : 0u) << (16 + axis);
  }
  // Stays in force when the exchange is skipped, so a missing link is logged and returned as a
  // failure.
  int result = kLinkDown;
  if (Connected() && !mGetAuto()) {
    // Six bytes: the command, the count of data bytes, which is 4, and the 32-bit word.
    wire::TPayload payload(6);
    wire::TByteWriter(payload).Byte(wire::CNC_SET_MOTOR_CONFIG).Byte(4).DWord(word);
    result = Command(payload);
  }
  AddDebug(result == 0 ? tr("Motor configuration: SUCCESS") : tr("Motor configuration: FAILED"));
  return result;
}

int TLPCController::SetResolution(const core::TCVector& aResolution) {
  TControllerInfo& info = ControllerInfo();
  // The values are stored before the board is asked, so the driver computes with them even if the
  // request fails.
  for (int axis = 0; axis < core::MaxAxis; ++axis) {
    info.SetResolution(axis, aResolution.GetItem(axis));
  }
  AddDebug(tr("Init machine resolution..."));
  std::array<uint32_t, 4> nm{};
  for (int axis = 0; axis < core::MaxAxis; ++axis) {
    // Scaled by a million to a whole number: 0.005 becomes 5000.
    nm[static_cast<size_t>(axis)] =
        RoundedField<uint32_t>(aResolution.GetItem(axis) * 1000000, "Resolution");
  }
  // A failure here is only logged. The gear ratio is sent regardless, and its result alone decides
  // the return value.
  if (Command(wire::ResolutionRequest(nm)) != 0) {
    AddDebug(tr(kNoDeviceFeedback));
  } else {
    AddDebug(tr("Init machine resolution: SUCCESS"));
    for (int axis = 0; axis < core::MaxAxis; ++axis) {
      AddDebug(tr("Set resolution ") + core::cDimName[static_cast<size_t>(axis)] + "-axis: " +
               platform::Format("%.4f", {static_cast<double>(nm[static_cast<size_t>(axis)])}) +
               " um");
    }
  }
  wire::TNumDenom gear;
  for (int axis = 0; axis < core::MaxAxis; ++axis) {
    gear.Numerator[static_cast<size_t>(axis)] = info.Gear().Nominator.mGetValue(axis);
    gear.Denominator[static_cast<size_t>(axis)] = info.Gear().Denominator.mGetValue(axis);
  }
  if (Command(wire::GearRequest(gear)) != 0) {
    AddDebug(tr(kNoDeviceFeedback));
    return -1;
  }
  AddDebug(tr("Init machine resolution: SUCCESS"));
  AddDebug(tr("Set numerator of axss: x to a ") + std::to_string(gear.Numerator[0]));
  AddDebug(tr("Set denominator of axes:  x to a") + std::to_string(gear.Denominator[0]));
  return 0;
}

int TLPCController::SetAccelleration() {
  const char* what = "Initialize accelleration / deaccelleration profile";
  AddDebug(tr(what));
  // Both values go out as whole thousandths with their sign kept: 0.5 becomes 500 and -250.5
  // becomes -250500.
  const int result = Command(wire::AccelerationRequest(RoundInt32(ControllerInfo().a1() * 1000),
                                                       RoundInt32(ControllerInfo().a2() * 1000)));
  AddDebug(Success(result == 0, what));
  return result;
}

void TLPCController::SetFeedRateConfig(const TFeedRate& Value) {
  AddDebug(tr("Initialize feed rate configuration.."));
  // There is no return value, so a failure shows up only in the log.
  const int result = Command(wire::FeedRateConfigRequest(Value.dvUp, Value.dvDn, Value.TSample));
  AddDebug(Success(result == 0, "Init feed rate configuration"));
}

// --- Manual feed ----------------------------------------------------------------

// The manual-feed command has short time-outs of its own.
int TLPCController::ManualFeedExchange(const wire::TPayload& request, std::span<uint8_t> reply) {
  // The expected reply length follows from the request, so the caller's buffer must be at least
  // that large.
  const auto expected = static_cast<int>(wire::ReplyPayloadSize(request));
  return Transact([&](TIODriverBase& io) {
    // Goes in as the expected length and is compared again afterwards. An exchange reported as
    // successful still counts as failed, with result 2, when the length differs.
    int received = expected;
    const int exchanged =
        io.SendReceivePacket(request, reply, received, kManualFeedDelay, kManualFeedDelay);
    return exchanged == 1 && received == expected ? 0 : 2;
  });
}

int TLPCController::SetManualFeedParams(const TManualFeed& AValue) {
  wire::TLpcManualFeed feed;
  // MaxAxes() sets how many entries are converted and must not exceed the arrays on either side.
  for (size_t axis = 0; axis < MaxAxes(); ++axis) {
    feed.vMax[axis] = wire::TLpcManualFeed::Value(AValue.vMax[axis]);
    feed.a1[axis] = wire::TLpcManualFeed::Value(AValue.a1[axis]);
    feed.a2[axis] = wire::TLpcManualFeed::Value(AValue.a2[axis]);
    feed.vMin[axis] = wire::TLpcManualFeed::Value(AValue.vMin[axis]);
  }
  if (!LinkUp()) {
    return kLinkDown;
  }
  // Byte 0 repeats the command and byte 2 carries the board's verdict, where 1 means accepted.
  std::array<uint8_t, 3> reply{};
  if (ManualFeedExchange(wire::ManualFeedWriteRequest(feed), reply) != 0) {
    AddDebug(tr("Init manual feed configuration: FAILED"));
    return 1;
  }
  // A reply that belongs to another command is refused without a log line.
  if (reply[0] != wire::CNC_SET_MANUAL_FEED_CONFIG) {
    return 1;
  }
  if (reply[2] != 1) {
    AddDebug(tr("Error on writing controller configuration"));
    return 1;
  }
  AddDebug(tr("Init manual feed configuration: SUCCESS"));
  return 0;
}

int TLPCController::GetManualFeedParams(wire::TLpcManualFeed& AValue) {
  // Cleared first, so that after any failure the caller holds default values instead of those from
  // an earlier read.
  AValue = wire::TLpcManualFeed{};
  if (!LinkUp()) {
    return kLinkDown;
  }
  std::array<uint8_t, 2 + wire::TLpcManualFeed::kSentSize> reply{};
  if (ManualFeedExchange(wire::ManualFeedReadRequest(), reply) != 0) {
    AddDebug(tr("Init manual feed configuration: FAILED"));
    return 1;
  }
  if (reply[0] != wire::CNC_SET_MANUAL_FEED_CONFIG) {
    return 1;
  }
  // The feed values start after the two leading bytes, which is why the buffer is two bytes larger
  // than kSentSize.
  AValue = wire::TLpcManualFeed::unpackSent(std::span(reply).subspan(2));
  AddDebug(reply[2] == 1 ? tr("Init manual feed configuration: SUCCESS")
                         : tr("Error on writing controller configuration"));
  return 0;
}

// --- Limit switches ----------------------------------------------------------------

void TLPCController::CalcLimitSwitchParams(wire::TLimitSwitchParams& LimitSwitchParams) const {
  // Packs the stored switch settings into bit fields. Every switch owns one bit, taken from
  // mSwitchMasks, and uses that same bit in each field; DecodeLimitSwitchState() reads them back
  // with the same masks, so both must change together.
  wire::TLimitSwitchParams p;
  const TAxisIOGroup& group = ControllerInfo().AxisIOGroup();
  for (size_t axis = 0; axis < 4; ++axis) {
    const TAxisIO& io = group.GetAxis(static_cast<int>(axis));
    for (const auto& [limit, bit] : {std::pair{&io.LimitMin(), mSwitchMasks.Min[axis]},
                                     std::pair{&io.LimitMax(), mSwitchMasks.Max[axis]}}) {
      // Only ever adds a bit, so switches handled earlier keep theirs. With bit 0x04, a switch
      // that is on turns 0x01 into 0x05, and one that is off leaves 0x01.
      const auto set = [bit](uint8_t& field, bool on) {
        field = static_cast<uint8_t>(on ? field | bit : field);
      };
      set(p.Invert, limit->Invert());
      set(p.AxisLockNeg, limit->Enabled() && limit->AxisLockNeg());
      set(p.AxisLockPos, limit->Enabled() && limit->AxisLockPos());
      set(p.Capture, limit->Capture());
      set(p.CaptureTrigEdge, limit->CaptureTriggerEdge());
    }
  }
  LimitSwitchParams = p;
}

void TLPCController::DecodeLimitSwitchState(const wire::TLimitSwitchParams& LSParams) {
  // Overwrites the stored switch settings with what the board reports, configuration as well as
  // live state. Enabled() is not part of the report and keeps its value.
  TAxisIOGroup& group = ControllerInfo().AxisIOGroup();
  for (size_t axis = 0; axis < 4; ++axis) {
    TAxisIO& io = group.GetAxis(static_cast<int>(axis));
    for (const auto& [limit, bit] : {std::pair{&io.LimitMin(), mSwitchMasks.Min[axis]},
                                     std::pair{&io.LimitMax(), mSwitchMasks.Max[axis]}}) {
      const auto on = [bit](uint8_t field) { return (field & bit) != 0; };
      limit->SetState(on(LSParams.State));
      limit->SetInvert(on(LSParams.Invert));
      limit->SetReportedLockedNeg(on(LSParams.AxisLockedNeg));
      limit->SetReportedLockedPos(on(LSParams.AxisLockedPos));
      limit->SetAxisLockNeg(on(LSParams.AxisLockNeg));
      limit->SetAxisLockPos(on(LSParams.AxisLockPos));
      limit->SetCaptureTriggerEdge(on(LSParams.CaptureTrigEdge));
      limit->SetCaptured(on(LSParams.Captured));
      limit->SetCapture(on(LSParams.Capture));
    }
    // The captured position arrives in steps and is turned back into a length: 2000 steps at 0.005
    // give 10, the reverse of the division in MoveTo().
    io.SetCapturePosition(ControllerInfo().Resolution().GetItem(static_cast<int>(axis)) *
                          LSParams.CapturedPosition[axis]);
  }
}

// The reply has room for the full parameter set whatever the request. With decode false it is
// still received, but the stored settings stay untouched and no change event is raised.
int TLPCController::LimitSwitchRequest(const wire::TPayload& request, bool decode) {
  std::array<uint8_t, 2 + wire::TLimitSwitchParams::kSize> reply{};
  const int result = Command(request, reply);
  // Listeners are told only after the new values are in place, and a failed exchange changes
  // nothing.
  if (result == 0 && decode) {
    DecodeLimitSwitchState(wire::TLimitSwitchParams::unpack(std::span(reply).subspan(2)));
    RaiseLimitSwitchChanged();
  }
  return result;
}

int TLPCController::SetLimitSwitchConfig() {
  wire::TLimitSwitchParams params;
  CalcLimitSwitchParams(params);
  // The reply to the write is decoded, so afterwards the stored settings mirror the board's answer
  // and not merely what was sent.
  if (LimitSwitchRequest(wire::LimitSwitchWriteRequest(params), true) != 0) {
    AddDebug(tr(kNoDeviceFeedback));
    return -1;
  }
  AddDebug(tr("Limit switch configuration: SUCCESS"));
  return 0;
}

int TLPCController::GetLimitSwitchState() {
  // Asks for the board's current values without sending any settings, and returns 1 on failure
  // where SetLimitSwitchConfig() returns -1.
  if (LimitSwitchRequest(wire::LimitSwitchReadRequest(wire::lsSET_ALL), true) != 0) {
    AddDebug(tr("Limit switch configuration error, no feedback from controller"));
    return 1;
  }
  return 0;
}

void TLPCController::ReadLimitSwitches() {
  // Uses the same read request with a different selector. The caller gets no result; a failure is
  // only logged.
  if (LimitSwitchRequest(wire::LimitSwitchReadRequest(wire::lsINIT_CAPTURE_STD), true) != 0) {
    AddDebug(tr(kNoInitFeedback));
  }
}

void TLPCController::EnableAxes() {
  AddDebug("");
  AddDebug(tr("Initialize limit switches.."));
  AddDebug(tr("Config invert mask..."));
  wire::TLimitSwitchParams params;
  // The full set is computed, but only its Invert byte is sent below.
  CalcLimitSwitchParams(params);
  // None of the three requests decodes its reply, so the stored switch settings survive this
  // sequence. Each is attempted even if the one before failed.
  const bool inverted =
      LimitSwitchRequest(
          wire::LimitSwitchByteRequest(wire::lsSET_INVERT_MASK, wire::lsSET_BYTE, params.Invert),
          false) == 0;
  AddDebug(inverted ? tr("Config invert mask: SUCCESS")
                    : tr("Limit switch configuration error, no feedback from controller"));
  const std::string lockError = tr("Limit swicht configuration error, no feedback from controller");
  AddDebug(tr("Unlock axes locking negative move..."));
  // Writing 0 clears the whole mask, for all switches at once; the positive direction follows in
  // the same way.
  const bool negative = LimitSwitchRequest(wire::LimitSwitchByteRequest(wire::lsSET_AXIS_LOCKED_NEG,
                                                                        wire::lsSET_BYTE, 0),
                                           false) == 0;
  AddDebug(negative ? tr("Config axes locking neg: SUCCESS") : lockError);
  AddDebug(tr("Unlock axis positive move..."));
  const bool positive = LimitSwitchRequest(wire::LimitSwitchByteRequest(wire::lsSET_AXIS_LOCKED_POS,
                                                                        wire::lsSET_BYTE, 0),
                                           false) == 0;
  AddDebug(positive ? tr("Config axes locking pos: SUCCESS") : lockError);
  // Raised once for the whole sequence and also after failures, because the requests above raise
  // no event themselves.
  RaiseLimitSwitchChanged();
}

void TLPCController::SetLock(uint8_t Value) {
  AddDebug(tr("SetupInitialize limit switch configuration.."));
  // The value is given in input bits and translated to the board's bit order before it is sent.
  // Only the mask for the positive direction is written, and the decoded reply updates the stored
  // settings.
  const int result =
      LimitSwitchRequest(wire::LimitSwitchByteRequest(wire::lsSET_AXIS_LOCK_POS, wire::lsSET_BYTE,
                                                      InputMaskToEMask(Value)),
                         true);
  AddDebug(result == 0 ? tr("Initialize switch configuration: SUCCESS") : tr(kNoInitFeedback));
}

int TLPCController::ResetCaptured() {
  AddDebug(tr("Reset captured register.."));
  // Shares the path of SetLimitSwichCaptured() with an empty mask, so every captured bit is
  // cleared.
  return SetCapturedBits(0);
}

int TLPCController::SetLimitSwichCaptured(uint8_t AValue) {
  AddDebug(tr("Set capture register.."));
  // Unlike in SetLock(), the value is passed on untranslated and must already be in the board's
  // bit order.
  return SetCapturedBits(AValue);
}

int TLPCController::SetCapturedBits(uint8_t value) {
  // The reply is decoded, so the stored captured flags follow the board's answer.
  const int result = LimitSwitchRequest(
      wire::LimitSwitchByteRequest(wire::lsSET_CAPTURED, wire::lsSET_BYTE, value), true);
  AddDebug(result == 0 ? tr("Set limit switch capture register: SUCCESS") : tr(kNoInitFeedback));
  return result;
}

uint8_t TLPCController::LimitSwitchValueToMask(uint8_t Value) {
  return wire::LimitSwitchValueToMask(Value);
}

uint8_t TLPCController::InputMaskToEMask(uint8_t InputMask) {
  return wire::InputMaskToEMask(InputMask);
}

// --- Settings --------------------------------------------------------------------

int TLPCController::ReadIni(const platform::IniFile& Ini) {
  // The base settings are read first, and their result is returned even if the driver's own
  // settings fail below.
  const int result = TNelvoController::ReadIni(Ini);
  // An exception ends the reading at that point: fields already assigned keep the new value, later
  // ones the value they had before.
  try {
    bool fellBack = false;
    mCursorTimeOut = static_cast<uint32_t>(
        ReadBoundedInteger(Ini, kLPCSection, "CursorTimeout", 300, 0, kMaxWord, fellBack));
    // The range 0 to 65535 is exactly what the 16-bit field holds, so the cast cannot change an
    // accepted value.
    mFeedRate.dvUp = static_cast<uint16_t>(
        ReadBoundedInteger(Ini, kFeedSection, "DvUp", 100, 0, kMaxWord, fellBack));
    mFeedRate.dvDn = static_cast<uint16_t>(
        ReadBoundedInteger(Ini, kFeedSection, "DvDn", 100, 0, kMaxWord, fellBack));
    // Limited to the largest signed 32-bit number, because WriteIni() stores the value as one.
    mFeedRate.TSample = static_cast<uint32_t>(ReadBoundedInteger(
        Ini, kFeedSection, "TSample", 50, 0, std::numeric_limits<int32_t>::max(), fellBack));
  } catch (const std::exception& e) {
    ReportSettingsError(e.what());
  }
  return result;
}

int TLPCController::WriteIni(platform::IniFile& Ini) {
  const int result = TNelvoController::WriteIni(Ini);
  try {
    // Sections and keys must match those in ReadIni(), otherwise a saved value is replaced by the
    // default on the next start.
    Ini.WriteInteger(kLPCSection, "CursorTimeout", static_cast<int32_t>(mCursorTimeOut));
    Ini.WriteInteger(kFeedSection, "DvUp", mFeedRate.dvUp);
    Ini.WriteInteger(kFeedSection, "DvDn", mFeedRate.dvDn);
    Ini.WriteInteger(kFeedSection, "TSample", static_cast<int32_t>(mFeedRate.TSample));
  } catch (const std::exception& e) {
    ReportSettingsError(e.what());
  }
  return result;
}

// --- Configuration dialog ------------------------------------------------------------

void TLPCController::SetConfigurationDialog(std::unique_ptr<TLPCConfigurationDialog> dialog) {
  // Takes ownership and destroys any earlier dialog. With null there is no dialog, and the methods
  // below skip it.
  mFrmConfiguration = std::move(dialog);
}

int TLPCController::ShowConfigurationDialog() {
  DisableCursor();
  // The dialog is filled before it is shown, so it opens with the current values.
  UpdateConfigurationDialog();
  if (mFrmConfiguration) {
    mFrmConfiguration->Show();
  }
  EnableCursor();
  return 0;
}

int TLPCController::HideConfigurationDialog() {
  if (mFrmConfiguration) {
    mFrmConfiguration->Hide();
  }
  return 0;
}

void TLPCController::KeepDecelerationNegative() {
  TControllerInfo& info = ControllerInfo();
  // A positive a2 changes sign, 250 to -250; zero and negative values stay as they are.
  // SetAccelleration() sends the sign along, so it must be right before any setup.
  if (info.a2() > 0) {
    info.Seta2(-info.a2());
  }
}

int TLPCController::UpdateConfigurationDialog() {
  // Corrected first, so the dialog is filled with the value that would also be sent.
  KeepDecelerationNegative();
  if (mFrmConfiguration) {
    mFrmConfiguration->Fill(*this);
  }
  return 0;
}

void TLPCController::myConfigDataChangedEvent() {
  // The order matters: the sign is corrected before listeners read the configuration, and they are
  // told before the board gets it.
  KeepDecelerationNegative();
  RaiseConfigChanged();
  // Without a connection, or while mGetAuto() is true, the new values are only kept locally and
  // nothing is sent.
  if (Connected() && !mGetAuto()) {
    try {
      SetupController();
    } catch (const std::exception& e) {
      // The board keeps its last settings half-changed: the operator is told why.
      AddDebug(e.what());
      platform::ReportError(e.what());
    }
  }
}

}  // namespace nelvo::machine
