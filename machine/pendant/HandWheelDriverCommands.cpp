// The pendant's commands, one exchange each.

#include <cstdlib>

#include "machine/pendant/HandWheelDriver.h"
#include "machine/pendant/PendantProtocol.h"
#include "machine/protocol/ByteReader.h"
#include "machine/protocol/ByteWriter.h"
#include "platform/Timer.h"

namespace nelvo::machine {

namespace {

// Nonzero, so callers that test for 0 treat a failed exchange like a status the pendant reports as
// bad.
constexpr int DescriptorFailed = 2;

// Room for the header and the largest reply data.
using ReplyBuffer = std::array<uint8_t, 2 + 255>;

// Returns a byte rather than a bool so that std::array{LedNo, Flag(x)} deduces one element type.
uint8_t Flag(bool value) {
  return value ? 1 : 0;
}

// The limit itself counts as a move: with a hysteresis of 2, going from 2000 to 2001 does not
// count but 2002 does. A hysteresis of 0 makes every read count.
bool Moved(uint16_t now, uint16_t before, uint16_t hysteresis) {
  return std::abs(static_cast<int>(now) - static_cast<int>(before)) >= hysteresis;
}

}  // namespace

// Even an empty reply has a two-byte header, and Exchange throws if the buffer cannot hold it.
int THandWheelDriver::Command(uint8_t Cmd, std::span<const uint8_t> OutData) {
  std::array<uint8_t, 2> header{};
  int length = 0;
  return SendCommand(Cmd, OutData, header, 0, length);
}

// Strips the two header bytes, so callers index from the first data byte. On failure data stays as
// it was.
int THandWheelDriver::Request(uint8_t Cmd, std::span<const uint8_t> OutData,
                              std::span<uint8_t> data) {
  ReplyBuffer in{};
  int length = 0;
  const int result = SendCommand(Cmd, OutData, in, static_cast<int>(data.size()), length);
  if (result == 0) {
    std::copy_n(in.begin() + 2, data.size(), data.begin());
  }
  return result;
}

// Replaces the whole state at once. GetKeyBuf later relies on its event count, and onTimer on its
// key bits.
int THandWheelDriver::GetState() {
  std::array<uint8_t, TNHWparams::kSize> data{};
  if (Request(cmdSTATE, {}, data) != 0) {
    return -1;
  }
  mNHWParams = TNHWparams::unpack(data);
  // Against the value last raised, not the last read: a slow turn of one
  // step per read must still move the override.
  if (Moved(mNHWParams.Feed, mRaisedFeed, mHysteresisPot1)) {
    // The baseline moves even with no handler set. From 2000, reads of 2001 and 2002 raise one
    // event, at 2002, and the next needs 2004 or 2000.
    mRaisedFeed = mNHWParams.Feed;
    if (mEvents.OnPot1Changed) {
      mEvents.OnPot1Changed(*this, mNHWParams.Feed);
    }
  }
  if (Moved(mNHWParams.Speed, mRaisedSpeed, mHysteresisPot2)) {
    mRaisedSpeed = mNHWParams.Speed;
    if (mEvents.OnPot2Changed) {
      mEvents.OnPot2Changed(*this, mNHWParams.Speed);
    }
  }
  return 0;
}

// Relies on the count from the last GetState, so it must follow one. With no events waiting it
// sends nothing, and so cannot notice a lost pendant. If 7 are waiting it asks for 5 and leaves
// the others for a later cycle.
int THandWheelDriver::GetKeyBuf() {
  if (mNHWParams.KeyEventCount == 0) {
    return 0;
  }
  const uint8_t wanted = std::min(mNHWParams.KeyEventCount, MAX_KEYEVENT_RD);
  std::array<uint8_t, KeyBufReplyLength(MAX_KEYEVENT_RD)> buffer{};
  const auto data = std::span(buffer).first(static_cast<size_t>(KeyBufReplyLength(wanted)));
  if (Request(cmdGET_KEYBUF, std::array{wanted}, data) != 0) {
    return -1;
  }
  // Never more events than were asked for: the reply holds no others.
  const uint8_t count = std::min(data[0], wanted);
  for (size_t i = 0; i < count; ++i) {
    // The first data byte is the count, so event i starts at 1 + i * kSize.
    TakeKeyEvent(
        TNHWKeyEvent::unpack(data.subspan(1 + i * TNHWKeyEvent::kSize, TNHWKeyEvent::kSize)));
  }
  return 0;
}

// The flag follows the pendant: it changes only once the command has been acknowledged, here and
// in UnlockWheel.
int THandWheelDriver::LockWheel() {
  const int result = Command(cmdSETWHEELLOCK, std::array<uint8_t, 1>{1});
  if (result == 0) {
    mLocked = true;
  }
  return result;
}

int THandWheelDriver::UnlockWheel() {
  const int result = Command(cmdSETWHEELLOCK, std::array<uint8_t, 1>{0});
  if (result == 0) {
    mLocked = false;
  }
  return result;
}

int THandWheelDriver::SetAutoMode(bool Value) {
  return Command(cmdSET_AUTOMATIC, std::array{Flag(Value)});
}

// The result is dropped, so a caller can learn of a lost pendant only from Connected().
void THandWheelDriver::SetLed(uint8_t LedNo, uint8_t LedState) {
  Command(cmdSET_LED, std::array{LedNo, LedState});
}

// The type of the second argument selects the overload. A plain int literal would be ambiguous, so
// pass a bool or a uint8_t.
void THandWheelDriver::SetLed(uint8_t LedNo, bool LedState) {
  SetLed(LedNo, Flag(LedState));
}

int THandWheelDriver::SetBuzzer(uint16_t Frequency, uint16_t Delay) {
  std::array<uint8_t, 4> out{};
  protocol::TByteWriter(out).Word(Frequency).Word(Delay);
  return Command(cmdSET_BUZZER, out);
}

int THandWheelDriver::SetAxisDescriptor(uint8_t Axis, uint8_t SaveEEProm,
                                        const TNHWAxisDescriptor& NHWDescriptor) {
  std::array<uint8_t, 2 + TNHWAxisDescriptor::kSize> out{};
  // On the wire the EEPROM flag comes before the axis, the reverse of the parameter order.
  protocol::TByteWriter(out).Byte(SaveEEProm).Byte(Axis).Bytes(NHWDescriptor.pack());
  std::array<uint8_t, StatusReplyLength> status{};
  return Request(cmdSET_AXIS_DESCRIPTOR, out, status) == 0 ? status[0] : DescriptorFailed;
}

// Uses the slow exchange, so a time-out here leaves the connection open, unlike SetAxisDescriptor,
// where silence closes it.
int THandWheelDriver::GetAxisDescriptor(uint8_t Axis, uint8_t ReadEEProm,
                                        TNHWAxisDescriptor& NHWDescriptor) {
  ReplyBuffer in{};
  int length = 0;
  if (SendCommand(cmdGET_AXIS_DESCRIPTOR, std::array{ReadEEProm, Axis}, in,
                  AxisDescriptorReplyLength, length, mTimeouts.AxisDescriptorSend,
                  mTimeouts.AxisDescriptorReceive) != 0) {
    return DescriptorFailed;
  }
  // status, axis, descriptor
  NHWDescriptor = TNHWAxisDescriptor::unpack(std::span(in).subspan(4, TNHWAxisDescriptor::kSize));
  return in[2];
}

// Also a slow exchange, so the status sits at index 2, behind the header, and silence does not
// close the port.
int THandWheelDriver::SetWheelDescriptor(uint8_t SaveEEProm,
                                         const TNHWWheelDescriptor& NHWDescriptor) {
  std::array<uint8_t, 1 + TNHWWheelDescriptor::kSize> out{};
  protocol::TByteWriter(out).Byte(SaveEEProm).Bytes(NHWDescriptor.pack());
  ReplyBuffer in{};
  int length = 0;
  if (SendCommand(cmdSET_WHEEL_DESCRIPTOR, out, in, StatusReplyLength, length,
                  mTimeouts.WheelDescriptorSend, mTimeouts.WheelDescriptorReceive) != 0) {
    return DescriptorFailed;
  }
  return in[2];
}

int THandWheelDriver::GetWheelDescriptor(uint8_t ReadEEProm, TNHWWheelDescriptor& NHWDescriptor) {
  std::array<uint8_t, WheelDescriptorReplyLength> data{};
  if (Request(cmdGET_WHEEL_DESCRIPTOR, std::array{ReadEEProm}, data) != 0) {
    return DescriptorFailed;
  }
  // Request has already removed the header, so the status is byte 0 and the descriptor starts at
  // 1.
  NHWDescriptor = TNHWWheelDescriptor::unpack(std::span(data).subspan(1));
  return data[0];
}

int THandWheelDriver::GetWheelParams() {
  std::array<uint8_t, TWheelParams::kSize> data{};
  const int result = Request(cmdGET_WHEEL_PARAMS, {}, data);
  if (result == 0) {
    mWheelParams = TWheelParams::unpack(data);
  }
  return result;
}

// The two texts are fetched independently, and a refused reply keeps the earlier text. If the
// pendant falls silent at either request, DisConnect clears both.
void THandWheelDriver::GetFirmwareVersion() {
  std::array<uint8_t, VersionTextLength> data{};
  if (Request(cmdGET_FIRMWARE_VER, {}, data) == 0) {
    mFirmwareVersion = protocol::TByteReader(data).Text(data.size());
  }
  if (Request(cmdCOMPILATION, {}, data) == 0) {
    mCompilationDate = protocol::TByteReader(data).Text(data.size());
  }
}

int THandWheelDriver::GetHardwareVersion() {
  std::array<uint8_t, HardwareVersionLength> data{};
  if (Request(cmdGET_HARDWARRE_VER, {}, data) != 0) {
    // Must stay equal to the text Connect tests for.
    mHardwareVersion = "?.?";
    return 1;
  }
  mHardwareVersion = protocol::TByteReader(data).Text(data.size());
  return 0;
}

int THandWheelDriver::SetDefaultWheelValues() {
  return Command(cmdSET_DEFAULT_WHEEL_VALUES, {});
}

int THandWheelDriver::SetState(uint16_t Mask, bool Enabled) {
  std::array<uint8_t, 3> out{};
  protocol::TByteWriter(out).Word(Mask).Byte(Flag(Enabled));
  return Command(cmdSET_STATE_FLAGS, out);
}

int THandWheelDriver::SetAxisLed(uint8_t LedNo, bool LedState) {
  // The pendant takes 0 for on here.
  return Command(cmdSET_AXIS_LED, std::array{LedNo, Flag(!LedState)});
}

int THandWheelDriver::SetAxis(uint8_t aValue) {
  return Command(cmdSET_AXIS, std::array{aValue});
}

// Stops at the first failure, so axes before it have already been saved in the pendant.
int THandWheelDriver::SetAxisDescriptors() {
  for (uint8_t axis = 0; axis < MAX_AXIS; ++axis) {
    if (SetAxisDescriptor(axis, rwEEPROM, mNHWAxisDescriptor[axis]) != 0) {
      return 1;
    }
  }
  return 0;
}

// Remembers whether the poll was running and puts that back on success and failure alike. The slow
// exchange never closes the port, so the poll is not restarted on a line these reads have shut. A
// full success includes four 200 ms pauses.
int THandWheelDriver::GetAxisDescriptors() {
  const bool polling = mTimer->Enabled();
  mTimer->SetEnabled(false);
  int result = 0;
  for (uint8_t axis = 0; axis < MAX_AXIS && result == 0; ++axis) {
    if (GetAxisDescriptor(axis, rwEEPROM, mNHWAxisDescriptor[axis]) != 0) {
      result = 1;
    } else {
      mClock.Pass(200);
    }
  }
  mTimer->SetEnabled(polling);
  return result;
}

// The wish is stored even if sending fails, and Connect sends it again. BuzzerEnabled() reports
// the pendant's own flag, so it changes only with the next GetState.
void THandWheelDriver::mSetBuzzerEnabled(bool aValue) {
  mBuzzerEnabled = aValue;
  SetState(pfBUZZER_EN, aValue);
}

}  // namespace nelvo::machine
