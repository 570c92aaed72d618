/*
 * Builds the request payloads for the board. The builders hand their fields to Request, which
 * sizes the payload, writes code and length, and appends the fields in argument order. A field's
 * C++ type sets how many bytes it takes, so changing a parameter's type changes the wire format.
 * Where a builder limits a value, it checks it before building the payload and throws a range
 * error for a bad one.
 */
#include "machine/protocol/Requests.h"

#include <bit>
#include <string>

#include "machine/protocol/ByteWriter.h"
#include "machine/protocol/CommandCodes.h"
#include "machine/protocol/LimitSwitchBits.h"
#include "platform/Exceptions.h"

namespace nelvo::machine::protocol {
namespace {

// The value is ignored; its type alone gives the width, 2 for a std::uint16_t.
template <std::integral T>
constexpr std::size_t FieldSize(T) {
  return sizeof(T);
}
template <std::size_t N>
constexpr std::size_t FieldSize(const std::array<std::uint8_t, N>&) {
  return N;
}

template <std::integral T>
void Put(TByteWriter& w, T value) {
  w.Value(value);
}
template <std::size_t N>
void Put(TByteWriter& w, const std::array<std::uint8_t, N>& bytes) {
  w.Bytes(bytes);
}

// [code][data length][fields], the length counted from the fields.
template <typename... Fields>
TPayload Request(TCode code, const Fields&... fields) {
  // The leading zero keeps the sum valid for a request with no fields.
  const std::size_t dataLen = (std::size_t{0} + ... + FieldSize(fields));
  TPayload payload(2 + dataLen);
  TByteWriter w(payload);
  // The length is a single byte, so the fields together may take at most 255. The fold below then
  // writes them left to right.
  w.Byte(code).Byte(static_cast<std::uint8_t>(dataLen));
  (Put(w, fields), ...);
  return payload;
}

// The value is unsigned, which leaves just the upper end to test.
void CheckRange(const char* what, std::uint32_t value, std::uint32_t highest) {
  if (value > highest) {
    throw platform::ERangeError(std::string(what) + " " + std::to_string(value) +
                                " is outside 0.." + std::to_string(highest));
  }
}

constexpr std::uint8_t kDeviceInfoRead = 1;
constexpr std::uint8_t kResolutionFlag = 1;
constexpr std::uint8_t kFeedRateFlag = 1;
constexpr std::size_t kFeedRateDataLen = 33;
constexpr std::uint8_t kManualFeedWrite = 0;
constexpr std::uint8_t kManualFeedRead = 1;
constexpr std::uint32_t kTimeoutPauseBit = 0x8000;

}  // namespace

TPayload G92SetRequest(const TG92SetCmd& cmd) {
  // This and the flag form share one command code; the first data byte tells them apart, by
  // default 1 here and 3 there.
  return Request(CNC_SET_G92OFSR, cmd.pack());
}

TPayload G92FlagRequest(const TG92FlagCmd& cmd) {
  return Request(CNC_SET_G92OFSR, cmd.pack());
}

TPayload DeviceInfoRequest() {
  return Request(CNC_GET_DEVICE_INFO, kDeviceInfoRead);
}

TPayload DigitalOutRequest(const TDigitalOutCmd& cmd) {
  return Request(CNC_SET_DIGITAL_OUTR, cmd.pack());
}

TPayload JogValueRequest(std::uint8_t axis, std::uint16_t step) {
  CheckRange("Jog axis", axis, 3);
  return Request(CNC_SET_JOG_VALUER, axis, step);
}

TPayload LimitSwitchReadRequest(std::uint8_t operation) {
  return Request(CNC_SET_LIMIT_SWITCH_CONFIGR, ioREAD, operation);
}

TPayload LimitSwitchByteRequest(std::uint8_t operation, std::uint8_t mode, std::uint8_t value) {
  // Writing the whole record, lsSET_ALL, is refused here and has LimitSwitchWriteRequest instead.
  if (!IsLimitSwitchByteOperation(operation)) {
    throw platform::ERangeError("Limit-switch operation " + std::to_string(operation) +
                                " does not change a byte");
  }
  CheckRange("Limit-switch mode", mode, lsSET_BYTE);
  return Request(CNC_SET_LIMIT_SWITCH_CONFIGR, ioWRITE, operation, mode, value);
}

TPayload LimitSwitchWriteRequest(const TLimitSwitchParams& params) {
  return Request(CNC_SET_LIMIT_SWITCH_CONFIGR, ioWRITE, lsSET_ALL, params.pack());
}

TPayload FeedRateConfigRequest(std::uint16_t dvUp, std::uint16_t dvDn, std::uint32_t tSampleMs) {
  // 9 bytes are used, so 33 - 9 = 24 zeros follow to reach the fixed length.
  constexpr std::size_t kUsed = 1 + 2 + 2 + 4;
  return Request(CNC_SET_FEEDRATE_CONFIGR, kFeedRateFlag, dvUp, dvDn, tSampleMs,
                 std::array<std::uint8_t, kFeedRateDataLen - kUsed>{});
}

TPayload AccelerationRequest(std::int32_t a1, std::int32_t a2) {
  return Request(CNC_SETACCELLERATION, a1, a2);
}

TPayload ResolutionRequest(const std::array<std::uint32_t, 4>& nmPerStep) {
  // The first byte tells this form (1) from GearRequest (2 by default), as both use one command
  // code.
  return Request(CNC_SET_DEVICE_INFO, kResolutionFlag, nmPerStep[0], nmPerStep[1], nmPerStep[2],
                 nmPerStep[3]);
}

TPayload GearRequest(const TNumDenom& gear) {
  return Request(CNC_SET_DEVICE_INFO, gear.pack());
}

TPayload ManualFeedWriteRequest(const TLpcManualFeed& feed) {
  // packSent leaves v out, giving 1 + 32 = 33 data bytes.
  return Request(CNC_SET_MANUAL_FEED_CONFIG, kManualFeedWrite, feed.packSent());
}

TPayload ManualFeedReadRequest() {
  return Request(CNC_SET_MANUAL_FEED_CONFIG, kManualFeedRead);
}

TPayload AppTimeoutRequest(std::uint32_t timeoutMs, bool pause) {
  // Bit 15 carries the pause, so the time must stay below it: 5000 ms with pause goes out as 5000
  // + 32768 = 37768.
  CheckRange("Application time-out", timeoutMs, kTimeoutPauseBit - 1);
  return Request(CNC_APPTIMEOUTR, timeoutMs | (pause ? kTimeoutPauseBit : 0));
}

TPayload SetWRequest(std::uint8_t axis, std::int32_t coordinate) {
  CheckRange("Work-piece zero axis", axis, 3);
  return Request(CNC_SETW, axis, coordinate);
}

TPayload SetActiveWorkPieceRequest(const TG54Cmd& cmd) {
  return Request(CNC_SETACTW, cmd.pack());
}

TPayload StatusRequest() {
  // The zeros are typed as bytes, since a plain 0 is an int and would take four.
  return Request(CNC_GET_TOTAL_STATER, std::uint8_t{0}, std::uint8_t{0});
}

TPayload SetFlagRequest(std::uint8_t bit, bool set, std::uint8_t byteIndex) {
  CheckRange("State bit number", bit, 7);
  CheckRange("State byte", byteIndex, 2);
  return Request(RS_SET_FLAGSR, bit, std::uint8_t{set}, byteIndex);
}

TPayload StateBitRequest(std::uint32_t stateBit, bool set) {
  // Refuses 0 and several bits at once, as well as a bit past the third byte.
  if (!std::has_single_bit(stateBit) || stateBit > 0xFFFFFF) {
    throw platform::ERangeError("State bits " + std::to_string(stateBit) +
                                " are not one bit of the three state bytes");
  }
  // 0x000400 is bit 10, so it becomes bit 2 of byte 1.
  const int number = std::countr_zero(stateBit);
  return SetFlagRequest(static_cast<std::uint8_t>(number % 8), set,
                        static_cast<std::uint8_t>(number / 8));
}

}  // namespace nelvo::machine::protocol
