// The ARM7 driver's immediate commands: modes, run and pause, spindle,
// outputs, feed and speed, positions, work-piece zeros and G92 offsets, jog
// and keyboard steps, reboot and time-outs.
#include <algorithm>
#include <bit>
#include <string>

#include "machine/arm7/LPCController.h"
#include "machine/arm7/LpcValues.h"
#include "machine/arm7/LpcWords.h"
#include "machine/controller/RoundInt32.h"
#include "machine/protocol/ByteReader.h"
#include "machine/protocol/ByteWriter.h"
#include "machine/protocol/CommandCodes.h"
#include "machine/protocol/G92Records.h"
#include "machine/protocol/StateBits.h"
#include "machine/transport/IOLpcUsbDriver.h"
#include "machine/transport/IORS232Driver.h"
#include "platform/Format.h"
#include "platform/Translate.h"

namespace nelvo::machine {

namespace {

using platform::tr;
namespace wire = protocol;

// The highest work-piece number taken from a board reply. ReadWorkPiece and SetW0Active check
// against it before the number selects an entry of the work-piece group.
constexpr int32_t kLastWorkPiece = 14;
// IncJogMode chooses between these two intervals for the keyboard cursor: the short one while
// jogging is enabled, the long one for single steps.
constexpr uint32_t kCursorTimerJog = 10;    // ms
constexpr uint32_t kCursorTimerSteps = 50;  // ms
// The bit operation of the G92 flag command that clears the masked bits.
constexpr uint8_t kClearBits = 1;
// The request bits of SetProcessingState, which are not the board's state
// bits: run, automatic mode, simulation.
constexpr uint32_t kRequestRun = 1;
constexpr uint32_t kRequestAutomatic = 4;
constexpr uint32_t kRequestSimulation = 64;

// Builds an 18-byte payload: the code, the length 16, then four 32-bit values of 4 bytes each. The
// length byte counts only the data, not the two bytes in front of it.
wire::TPayload Longs(uint8_t code, const std::array<int32_t, 4>& values) {
  wire::TPayload payload(2 + 16);
  wire::TByteWriter w(payload);
  w.Byte(code).Byte(16);
  for (const int32_t v : values) {
    w.Long(v);
  }
  return payload;
}

// Serves the diagnostic line of Jog. A null pointer is allowed: dynamic_cast then gives null both
// times and the base name is returned.
std::string TransportClassName(const TIODriverBase* io) {
  if (dynamic_cast<const TIORS232Driver*>(io) != nullptr) {
    return "TIORS232Driver";
  }
  if (dynamic_cast<const TIOLpcUsbDriver*>(io) != nullptr) {
    return "TIOLpcUsbDriver";
  }
  return "TIODriverBase";
}

}  // namespace

// A command without data: the code and a length of zero. The result codes for a missing transport
// or a link that is down come from Command, so one-line callers need no checks of their own.
int TLPCController::Simple(uint8_t code) {
  return Command(wire::TPayload{code, 0});
}

int TLPCController::ByteCommand(uint8_t code, uint8_t value) {
  return Command(wire::TPayload{code, 1, value});
}

// The word travels low byte first: 0x1234 is sent as 0x34, 0x12.
int TLPCController::WordCommand(uint8_t code, uint16_t value) {
  return Command(
      wire::TPayload{code, 2, static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)});
}

// A read the board did not answer; a link that is down has said so already.
void TLPCController::NoFeedback(int result) {
  if (result != kNoTransport && result != kLinkDown) {
    AddDebug(tr("No feedback from controller"));
  }
}

// Converts millimetres to whole steps, axis by axis, with the resolution in mm per step: 1.5 mm at
// 0.001 gives 1500. SetM0, SetW0Active and SetG92Ofs share it, so they round alike.
std::array<int32_t, 4> TLPCController::Steps(const core::TCVector& mm) const {
  const core::TCVector& resolution = ControllerInfo().Resolution();
  std::array<int32_t, 4> steps{};
  for (int axis = 0; axis < core::MaxAxis; ++axis) {
    steps[static_cast<size_t>(axis)] = RoundInt32(mm.GetItem(axis) / resolution.GetItem(axis));
  }
  return steps;
}

// --- Modes -------------------------------------------------------------------

int TLPCController::SetAutomaticMode() {
  // The timer goes on before the link is checked, so it runs even when -1 is returned. The base's
  // mode change, in contrast, is not reached with the link down.
  SetQueueTimerEnabled(true);
  if (!LinkUp()) {
    return kLinkDown;
  }
  const int result = Simple(wire::CNC_AUTR);
  // The base follows whatever the board answered; the caller learns of a failed command only from
  // the result.
  TNelvoController::SetAutomaticMode();
  return result;
}

int TLPCController::SetManualMode() {
  // Emptying comes before the timer stops and before the mode command, so no records of the old
  // program wait in the queue when automatic mode is chosen again. With the link down the queue is
  // still emptied and the timer stopped, but the base keeps its mode.
  ResetExecBuf();
  SetQueueTimerEnabled(false);
  if (!LinkUp()) {
    return kLinkDown;
  }
  const int result = ByteCommand(wire::CNC_MANR, 0);
  TNelvoController::SetManualMode();
  return result;
}

int TLPCController::Run() {
  return Simple(wire::CNC_RUNR);
}

int TLPCController::Pause() {
  return Simple(wire::CNC_PAUR);
}

// The first request bit that matches decides and the rest of Value is ignored: 5 holds run and
// automatic, and only run or pause is sent. Any EnableFlag other than 0 means on.
int TLPCController::SetProcessingState(uint32_t Value, uint32_t EnableFlag) {
  const bool on = EnableFlag != 0;
  if (Value & kRequestRun) {
    return Simple(on ? wire::CNC_RUNR : wire::CNC_PAUR);
  }
  if (Value & kRequestAutomatic) {
    return on ? Simple(wire::CNC_AUTR) : ByteCommand(wire::CNC_MANR, 0);
  }
  if (Value & kRequestSimulation) {
    return Simple(on ? wire::CNC_SIMULATIONR : wire::CNC_REALMODE);
  }
  // Only the low three bytes can name state bits. A Value such as 0x01000000 has none there, so
  // nothing is sent.
  if ((Value & 0xFFFFFF) == 0) {
    return -1;
  }
  int result = 0;
  // The byte index goes along with the bit number inside that byte. For Value 0x0802, byte 0 is
  // 0x02 and gives bit 1 of index 0, then byte 1 is 0x08 and gives bit 3 of index 1. The result
  // returned is that of the last command sent.
  for (uint8_t index = 0; index < 3; ++index) {
    const auto bits = static_cast<uint8_t>(Value >> (8 * index));
    if (bits != 0) {
      const auto bit = static_cast<uint8_t>(std::countr_zero(bits));
      result = Command(wire::SetFlagRequest(bit, on, index));
    }
  }
  return result;
}

// --- Spindle, coolant, chuck, clamp and outputs -------------------------------

int TLPCController::rM03() {
  return Simple(wire::CNC_M03R);
}
int TLPCController::rM04() {
  return Simple(wire::CNC_M04R);
}
int TLPCController::rM05() {
  return Simple(wire::CNC_M05R);
}
int TLPCController::rM08() {
  return Simple(wire::CNC_M08R);
}
int TLPCController::rM09() {
  return Simple(wire::CNC_M09R);
}
// M10 and M11 have no command code of their own here, unlike their neighbours: they set and clear
// the same output mask through SetDigitalOut.
int TLPCController::rM10() {
  return SetDigitalOut(0, wire::pfCNC_M10_MASK, wire::TDigitalOutCmd::kSet);
}
int TLPCController::rM11() {
  return SetDigitalOut(0, wire::pfCNC_M10_MASK, wire::TDigitalOutCmd::kClear);
}
int TLPCController::rM30() {
  return Simple(wire::CNC_M30R);
}
int TLPCController::rM68() {
  return Simple(wire::CNC_M68R);
}
int TLPCController::rM69() {
  return Simple(wire::CNC_M69R);
}

int TLPCController::SetDigitalOut(uint8_t, uint32_t Mask, uint8_t Operation) {
  wire::TDigitalOutCmd cmd;
  // The command's mask field has 16 bits, so the upper half of Mask is dropped: 0x00018000 becomes
  // 0x8000.
  cmd.Mask = static_cast<uint16_t>(LoWord(Mask));
  cmd.Operation = Operation;
  return Command(wire::DigitalOutRequest(cmd));
}

// --- Feed, speed and positions -------------------------------------------------

int TLPCController::SetFeedRate(double AValue) {
  if (!IODriver()) {
    return 1;
  }
  // Both link checks come before the rounding, so a value outside the word raises ERangeError only
  // when there is a link to send it on.
  if (!LinkUp()) {
    return kLinkDown;
  }
  return WordCommand(wire::CNC_F00R, RoundedWord(AValue, "Feed rate"));
}

int TLPCController::SetSpeed(uint8_t, double Speed) {
  if (!IODriver()) {
    return kLinkDown;
  }
  if (!LinkUp()) {
    return kNoTransport;
  }
  // The cap works upwards only: 30000 is sent as 24000, while a negative speed reaches RoundedWord
  // and raises ERangeError.
  return WordCommand(wire::CNC_S00R,
                     RoundedWord(std::min(Speed, MAX_SPINDLE_SPEED), "Spindle speed"));
}

int TLPCController::SetSpeedRate(uint8_t, double AValue) {
  const TControllerInfo& info = ControllerInfo();
  // The limit is checked on AValue itself, before the override is applied. A NaN fails both
  // comparisons and sends nothing.
  if (LinkUp() && AValue >= 0 && AValue <= info.MaxSpeed()) {
    // The override is a percentage. In automatic mode 10000 with an override of 50 gives 10000 *
    // 50 / 100 + 1000 = 6000; outside it 10000 is sent as it is.
    const double speed = mGetAuto() ? AValue * info.SpeedOverride() / 100 + 1000 : AValue;
    // Rounded ahead of the diagnostic line, so a speed that does not fit raises before anything is
    // logged or sent.
    const uint16_t word = RoundedWord(speed, "Spindle speed");
    AddDebug(tr("Feedrate ") + std::to_string(RoundInt32(AValue)));
    WordCommand(wire::CNC_S00R, word);
  }
  return -1;
}

// The argument is rounded before Command looks at the link, so a value out of range raises even
// while disconnected, unlike in SetFeedRate. SetMaxSpeed behaves the same way.
int TLPCController::SetMaxFeed(double AValue) {
  return WordCommand(wire::CNC_SETMAXFEED, RoundedWord(AValue, "Maximum feed"));
}

int TLPCController::SetMaxSpeed(double AValue) {
  return WordCommand(wire::CNC_SETMAXSPEED, RoundedWord(AValue, "Maximum spindle speed"));
}

int TLPCController::SetM0(double x, double y, double z, double a) {
  // Without this check Command would answer -55. Callers of SetM0 get -1 both for a missing
  // transport and for a link that is down.
  if (!IODriver()) {
    return -1;
  }
  return Command(Longs(wire::CNC_SETM0, Steps(core::TCVector(x, y, z, a))));
}

int TLPCController::SetM0(const core::TCVector& AValue) {
  return SetM0(AValue.x(), AValue.y(), AValue.z(), AValue.a());
}

// --- Work-piece zeros and G92 offsets --------------------------------------------

int TLPCController::InitCoordSys() {
  TNelvoController::InitCoordSys();
  return Simple(wire::CNC_INITCMDCORR);
}

int TLPCController::SetW0(int32_t aWorkPieceNumber, uint8_t aAxis, double aCorrection, int32_t&) {
  if (aAxis >= MaxAxes()) {
    return 0;
  }
  // Fetched before the exchange, so an unknown work-piece number raises while the zero on the
  // board is still unmoved.
  core::TCVector& zero = ControllerInfo().WPG().WPx(aWorkPieceNumber);
  const double resolution = ControllerInfo().Resolution().GetItem(aAxis);
  // Two leading bytes, then the new zero as a 32-bit step count.
  std::array<uint8_t, 6> reply{};
  const int result = Command(wire::SetWRequest(aAxis, RoundInt32(aCorrection / resolution)), reply);
  if (result == 0) {
    // The stored zero is the one the board reports, not a sum worked out here, so both sides agree
    // after rounding. A reply of 12500 steps at 0.001 mm is stored as 12.5 mm.
    zero.SetItem(aAxis, resolution * wire::TByteReader(std::span(reply).subspan(2)).Long());
  }
  return result;
}

// Reads and checks the record for GetW0 and GetW0Info. When the exchange fails, wp and buffer stay
// untouched; when the number is out of bounds they are already filled. Callers therefore use them
// only after a result of 0.
int TLPCController::ReadWorkPiece(wire::TWorkPiece& wp, uint16_t& buffer) {
  std::array<uint8_t, 2 + wire::TWorkPiece::kSize> reply{};
  const int result = Command(wire::TPayload{wire::CNC_GETW, 0}, reply);
  if (result != 0) {
    NoFeedback(result);
    return result;
  }
  wp = wire::TWorkPiece::unpack(std::span(reply).subspan(2));
  // Low byte first: 0x34 followed by 0x12 gives 0x1234. GetW0Info shows the value in its
  // diagnostic line.
  buffer = static_cast<uint16_t>(reply[3] | reply[4] << 8);
  if (wp.ActWorkPieceNumber > kLastWorkPiece) {
    AddDebug(tr("Work piece number out of bounds"));
    return -1;
  }
  return 0;
}

// Keeps the zero twice: in steps as reported, for iW0(), and in millimetres in the given work
// piece. Only the axes below MaxAxes are written to the work piece.
void TLPCController::TakeWorkPiece(const wire::TWorkPiece& wp, int32_t aWorkPieceNumber) {
  miW0 = wp.W0;
  core::TCVector& zero = ControllerInfo().WPG().WPx(aWorkPieceNumber);
  for (int axis = 0; axis < MaxAxes(); ++axis) {
    zero.SetItem(axis,
                 ControllerInfo().Resolution().GetItem(axis) * wp.W0[static_cast<size_t>(axis)]);
  }
}

int TLPCController::GetW0(int32_t aWorkPieceNumber) {
  ControllerInfo().WPG().WPx(aWorkPieceNumber);  // an unknown number raises first
  wire::TWorkPiece wp;
  uint16_t buffer = 0;
  const int result = ReadWorkPiece(wp, buffer);
  if (result == 0) {
    // The active number comes from the board, but the zero goes to the caller's work piece, and
    // the two may differ. With GetW0(3) while the board is on 1, work piece 1 becomes active and 3
    // receives the zero.
    ControllerInfo().WPG().mSetActiveWPNo(wp.ActWorkPieceNumber);
    TakeWorkPiece(wp, aWorkPieceNumber);
  }
  return result;
}

int TLPCController::GetW0Info() {
  wire::TWorkPiece wp;
  uint16_t buffer = 0;
  const int result = ReadWorkPiece(wp, buffer);
  if (result == 0) {
    core::TWorkPieceGroup& group = ControllerInfo().WPG();
    group.mSetActiveWPNo(wp.ActWorkPieceNumber);
    group.mSetActiveWPNo(0);
    AddDebug(tr("Buffer ") + std::to_string(buffer));
    // The zero is stored by the board's number, so it lands in the right work piece although 0 has
    // just been made active.
    TakeWorkPiece(wp, wp.ActWorkPieceNumber);
  }
  return result;
}

int TLPCController::SetW0Active(int32_t aWorkPieceNumber) {
  // The base goes first because the command is filled from the group: both the active number and
  // its zero are read back below.
  TNelvoController::SetW0Active(aWorkPieceNumber);
  core::TWorkPieceGroup& group = ControllerInfo().WPG();
  wire::TG54Cmd cmd;
  cmd.ActWorkpieceNo = static_cast<uint8_t>(group.ActiveWPNo());
  cmd.iW0 = Steps(group.WP());
  std::array<uint8_t, 3> reply{};
  const int result = Command(wire::SetActiveWorkPieceRequest(cmd), reply);
  // The board has the last word: the number it returns becomes the active one. A number above 14
  // leaves the group as it is and gives a diagnostic line, while the result stays 0.
  if (result == 0 && reply[2] <= kLastWorkPiece) {
    group.mSetActiveWPNo(reply[2]);
  } else if (result == 0) {
    AddDebug(tr("Work piece number out of bounds"));
  } else {
    NoFeedback(result);
  }
  return result;
}

// One or two exchanges. The offsets are read first; if the board marks them as cancelled, a second
// command resets that mark, and its result is then the one returned.
int TLPCController::GetG92OfsInfo() {
  std::array<uint8_t, 2 + wire::TG92OfsInfo::kSize> reply{};
  int result = Command(wire::TPayload{wire::CNC_GET_G92OFSR, 0}, reply);
  if (result != 0) {
    NoFeedback(result);
    return result;
  }
  const auto info = wire::TG92OfsInfo::unpack(std::span(reply).subspan(2));
  core::TCVector& offset = ControllerInfo().ActG92Ofs();
  for (int axis = 0; axis < MaxAxes(); ++axis) {
    offset.SetItem(
        axis, ControllerInfo().Resolution().GetItem(axis) * info.Ofs[static_cast<size_t>(axis)]);
  }
  if (info.Flags & wire::kG92FlagCancelled) {
    // Cleared before the board is told, so the offsets here are zero even if the flag command
    // fails. The flag would then still be set at the next read, which clears and tries again.
    offset.Clear();
    wire::TG92FlagCmd clear;
    clear.Value = 0;
    // The mask confines the change to the cancelled flag, leaving the board's other G92 flags
    // alone.
    clear.Mask = wire::kG92FlagCancelled;
    clear.BitOperation = kClearBits;
    std::array<uint8_t, 3> flags{};
    result = Command(wire::G92FlagRequest(clear), flags);
    if (result == 0) {
      AddDebug(tr("Set G92 flags: SUCCESS"));
    }
  }
  return result;
}

int TLPCController::SetG92Ofs(const core::TCVector& AValue) {
  wire::TG92SetCmd cmd;
  cmd.Ofs = Steps(AValue);
  // A reply of this length is required, but its content is not used. The offsets held in the
  // controller information are not changed here; GetG92OfsInfo reads them back.
  std::array<uint8_t, 3> reply{};
  const int result = Command(wire::G92SetRequest(cmd), reply);
  if (result != 0) {
    NoFeedback(result);
  }
  return result;
}

// --- Jog and keyboard steps ------------------------------------------------------

int TLPCController::EnableJogMode() {
  TNelvoController::EnableJogMode();
  if (IODriver()) {
    Request(wire::TPayload{wire::CNC_SET_JOG_MODE, 1, 1});
  }
  return 0;
}

int TLPCController::DisableJogMode() {
  TNelvoController::DisableJogMode();
  if (IODriver()) {
    Request(wire::TPayload{wire::CNC_SET_JOG_MODE, 1, 0});
  }
  return 0;
}

int TLPCController::IncJogMode() {
  TNelvoController::IncJogMode();
  // Enabled is read after the base call, so the interval fits the mode just reached.
  mLpcCursor->SetTimerIntervall(ControllerInfo().JogInfo().Enabled() ? kCursorTimerJog
                                                                     : kCursorTimerSteps);
  return 0;
}

int TLPCController::UpdateJogParams() {
  if (!IODriver()) {
    return -1;
  }
  const TJogInfo& jog = ControllerInfo().JogInfo();
  // All four steps are converted before the first command, so a value too large for a word raises
  // with no axis sent yet.
  std::array<uint16_t, 4> steps{};
  for (int axis = 0; axis < 4; ++axis) {
    steps[static_cast<size_t>(axis)] = WordField(jog.mGetSelValue(axis), "Jog step");
  }
  AddDebug(tr("Set JOG parameters") + " x: " + std::to_string(steps[0]));
  int result = 0;
  for (uint8_t axis = 0; axis < 4; ++axis) {
    result = Command(wire::JogValueRequest(axis, steps[axis]));
  }
  AddDebug(result == 0 ? tr("Set JOG parameters: SUCCESS") : tr("Set JOG parameters: FAILED"));
  return result;
}

int TLPCController::Jog(uint16_t Keys) {
  uint8_t keys = 0;
  try {
    // The board takes one byte of keys. The range error is turned into -1 here, so callers,
    // CursorEvent among them, carry on after an unfit mask.
    keys = ByteField(Keys, "Jog keys");
  } catch (const platform::ERangeError&) {
    AddDebug("ERangeError  " + TransportClassName(IODriver()));
    return -1;
  }
  const int result = ByteCommand(wire::CNC_JOGR, keys);
  if (result != 0) {
    AddDebug(tr("JogProblem Jog"));
  }
  AddDebug("Jog" + std::to_string(Keys));
  return result;
}

void TLPCController::CursorEvent(const void*, const TCursorKeys& CursorKeys) {
  if (!IODriver()) {
    return;
  }
  try {
    // Without jogging the masks of all entries are joined, changed or not, and one step command
    // carries them. It is sent even when the joined mask is 0.
    if (!ControllerInfo().JogInfo().Enabled()) {
      uint16_t joined = 0;
      for (const TCursorKey& key : CursorKeys) {
        joined = static_cast<uint16_t>(joined | key.KeyMask);
      }
      Step(joined);
      return;
    }
    // Changes are gathered by kind, so several keys share one command: masks 1 and 4 pressed
    // together give a single Jog(5). Entries that have not changed are skipped.
    uint16_t press = 0;
    uint16_t release = 0;
    uint16_t held = 0;
    // A release is tracked apart from its mask, so the clear command goes out even when the
    // released entry carries mask 0. Presses and held keys need a mask other than 0.
    bool released = false;
    for (const TCursorKey& key : CursorKeys) {
      if (!key.Changed) {
        continue;
      }
      if (key.TriggerState == ctPressed) {
        press = static_cast<uint16_t>(press | key.KeyMask);
      } else if (key.TriggerState == ctReleased) {
        release = static_cast<uint16_t>(release | key.KeyMask);
        released = true;
      } else {
        held = static_cast<uint16_t>(held | key.KeyMask);
      }
    }
    if (press != 0) {
      Jog(press);
    }
    if (held != 0) {
      ByteCommand(wire::CNC_JOGCR, ByteField(held, "Jog keys"));
      AddDebug("Jog Cont" + std::to_string(held));
    }
    if (released) {
      ByteCommand(wire::CNC_JOGCLRR, ByteField(release, "Jog keys"));
      AddDebug("Jog Clr" + std::to_string(release));
    }
  } catch (const std::exception&) {
    // A key event must not take the user interface down; the next one tries again.
  }
}

int TLPCController::Step(uint16_t Flags) {
  if (!IODriver()) {
    return 2;
  }
  // Flags above 255 raise ERangeError before anything is sent. CursorEvent catches it; direct
  // callers must expect it.
  const int result = ByteCommand(wire::CNC_STPR, ByteField(Flags, "Step flags"));
  AddDebug(result == 0 ? "Step " + platform::Format("%.4x", {Flags}) : tr("no response"));
  return result;
}

int TLPCController::Stp(uint16_t Flags) {
  if (LinkUp()) {
    const int result = ByteCommand(wire::CNC_STPR, ByteField(Flags, "Step flags"));
    AddDebug(result == 0 ? "Step" + std::to_string(Flags) : tr("no response"));
  }
  return 0;
}

void TLPCController::DisableCursor() {
  if (mLpcCursor) {
    mLpcCursor->Disable();
  }
  // Sent after the cursor is disabled, and also when there is no cursor object, so that a step
  // command without any flag follows those sent for earlier keys.
  Step(0);
}

void TLPCController::EnableCursor() {
  if (mLpcCursor) {
    mLpcCursor->Enable();
  }
}

void TLPCController::mSetCursorKeys(uint16_t Value) {
  // The value is kept in two places, the base and the cursor, and both must be set together.
  TNelvoController::mSetCursorKeys(Value);
  mLpcCursor->SetCursorKeys(Value);
}

// --- Board ---------------------------------------------------------------------

int TLPCController::LockWheel() {
  return Simple(wire::CNC_LOCK_WHEELR);
}

void TLPCController::EnableSteppers(uint8_t Value) {
  ByteCommand(wire::CNC_ENABLE_STEPPERS, Value);
}

int TLPCController::Warmboot() {
  return Simple(wire::CNC_WARMBOOTR);
}

int TLPCController::Coldboot() {
  return Simple(wire::CNC_COLDBOOTR);
}

int TLPCController::SetApplicationTimeout(uint32_t AValue) {
  uint32_t timeout = AValue;
  if (timeout > kMaxApplicationTimeout) {
    // AValue is left unchanged so that the line can name both times: 40000 asked for, 32767 sent.
    AddDebug(tr("Application timeout ") + std::to_string(AValue) + tr(" ms too long, ") +
             std::to_string(kMaxApplicationTimeout) + tr(" ms sent"));
    timeout = kMaxApplicationTimeout;
  }
  return Command(wire::AppTimeoutRequest(timeout, ControllerInfo().PauseOnApplicationTimeout()));
}

void TLPCController::SendTimeoutValues() {
  // A cursor time-out above 65535 raises here, and the application time-out is then not sent. The
  // results of both commands are dropped.
  WordCommand(wire::CNC_TIMR, WordField(mCursorTimeOut, "Cursor timeout"));
  SetApplicationTimeout(ControllerInfo().ApplicationTimeOut());
}

int TLPCController::SingleStep(uint16_t) {
  return kNoTransport;
}

int TLPCController::ProcessDOut(uint8_t, uint32_t, uint32_t) {
  return 0;
}

}  // namespace nelvo::machine
