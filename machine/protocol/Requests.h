#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/protocol/DigitalOutCmd.h"
#include "machine/protocol/G92Records.h"
#include "machine/protocol/LimitSwitchParams.h"
#include "machine/protocol/LpcManualFeed.h"
#include "machine/protocol/NumDenom.h"
#include "machine/protocol/WorkPieceRecords.h"

// Request payloads, [code][data length][data], of the immediate commands
// whose data has a layout of its own. Commands with no data or one plain
// value go through the transport's generic operations. A value outside its
// field is a range error.
namespace nelvo::machine::protocol {

using TPayload = std::vector<std::uint8_t>;

TPayload G92SetRequest(const TG92SetCmd& cmd);
TPayload G92FlagRequest(const TG92FlagCmd& cmd);
TPayload DeviceInfoRequest();
TPayload DigitalOutRequest(const TDigitalOutCmd& cmd);
// Jog step of one axis (0..3).
TPayload JogValueRequest(std::uint8_t axis, std::uint16_t step);

// Limit switches: a read that applies nothing (operation lsSET_ALL for the
// plain read, lsINIT_CAPTURE_STD for the standard capture set-up); a byte
// operation with its mode (lsSET_BITS, lsCLR_BITS, lsSET_BYTE) and value;
// the complete record.
TPayload LimitSwitchReadRequest(std::uint8_t operation);
TPayload LimitSwitchByteRequest(std::uint8_t operation, std::uint8_t mode, std::uint8_t value);
TPayload LimitSwitchWriteRequest(const TLimitSwitchParams& params);

// Feed ramp for pause and run: speed steps up and down, sample time in ms.
TPayload FeedRateConfigRequest(std::uint16_t dvUp, std::uint16_t dvDn, std::uint32_t tSampleMs);
// Automatic-mode acceleration a1 and deceleration a2, each already x 1000.
TPayload AccelerationRequest(std::int32_t a1, std::int32_t a2);
// Resolution of x, y, z, a in nanometres per step.
TPayload ResolutionRequest(const std::array<std::uint32_t, 4>& nmPerStep);
TPayload GearRequest(const TNumDenom& gear);

// The manual-feed write carries the four tables the board keeps, behind
// the data count 33 as every payload does.
TPayload ManualFeedWriteRequest(const TLpcManualFeed& feed);
TPayload ManualFeedReadRequest();

// Application time-out, 0..32767 ms (0: the board's 30 s); with pause the
// board only pauses when it expires instead of stopping.
TPayload AppTimeoutRequest(std::uint32_t timeoutMs, bool pause);
// One axis (0..3) of the active work-piece zero, steps.
TPayload SetWRequest(std::uint8_t axis, std::int32_t coordinate);
TPayload SetActiveWorkPieceRequest(const TG54Cmd& cmd);
TPayload StatusRequest();

// Sets or clears bit number bit (0..7) of state byte byteIndex (0..2).
TPayload SetFlagRequest(std::uint8_t bit, bool set, std::uint8_t byteIndex);
// The same for one bit of the joined state (mbCNC_*); anything but a
// single bit of the three state bytes is a range error.
TPayload StateBitRequest(std::uint32_t stateBit, bool set);

}  // namespace nelvo::machine::protocol
