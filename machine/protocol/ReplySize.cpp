/*
 * Works out the length of the board's reply from the request alone, so it can be known before the
 * reply arrives. Codes that are not immediate share one fixed size; the rest are looked up by
 * code, and sizes taken from a record's kSize follow that record when it changes.
 */
#include "machine/protocol/ReplySize.h"

#include "machine/protocol/CommandCodes.h"
#include "machine/protocol/ControllerDataRec.h"
#include "machine/protocol/DeviceContextInfo.h"
#include "machine/protocol/G92Records.h"
#include "machine/protocol/LimitSwitchParams.h"
#include "machine/protocol/LpcManualFeed.h"
#include "machine/protocol/WorkPieceRecords.h"
#include "platform/Exceptions.h"

namespace nelvo::machine::protocol {
namespace {

constexpr std::size_t kHeader = 2;
constexpr std::uint8_t kManualFeedRead = 1;

}  // namespace

std::size_t ReplyPayloadSize(std::span<const std::uint8_t> request) {
  if (request.empty()) {
    throw platform::ERangeError("A request without a command code has no reply");
  }
  const std::uint8_t code = request[0];
  if (!IsImmediateCode(code)) {
    return kHeader + 2;  // the free space of the sequence buffer
  }
  switch (code) {
    case CNC_GET_TOTAL_STATER:
      return kHeader + TControllerDataRec::kSize;
    case CNC_READ_FAST_CONTROLLLER_INFO:
      return kHeader + TFastControllerDataRec::kSize;
    case CNC_GET_DEVICE_INFO:
      return kHeader + TDeviceContextInfo::kSize;
    case CNC_SET_LIMIT_SWITCH_CONFIGR:
      return kHeader + TLimitSwitchParams::kSize;
    case CNC_GETW:
      return kHeader + TWorkPiece::kSize;
    case CNC_GET_G92OFSR:
      return kHeader + TG92OfsInfo::kSize;
    case CNC_SET_G92OFSR:  // both forms: the G92 flags
    case CNC_SETACTW:      // the active work-piece number
      return kHeader + 1;
    case CNC_SETW:  // the stored coordinate
      return kHeader + 4;
    case CNC_GETVER:
    case CNC_COMPILATION:
      return kHeader + 38;
    case CNC_READ_EXTIO_CMD:
      return kHeader + 40;
    case kGetMachinePosition:
      return kHeader + 16;
    case CNC_SET_MANUAL_FEED_CONFIG:
      // request[2] is the first data byte, after code and length, so this check must come before
      // it is read.
      if (request.size() < 3) {
        throw platform::ERangeError("A manual-feed request needs its read or write byte");
      }
      // A read gives 2 + 32 = 34 bytes; any other value counts as a write and gives 3.
      return request[2] == kManualFeedRead ? kHeader + TLpcManualFeed::kSentSize : kHeader + 1;
    default:
      // An immediate code not listed above counts as a bare acknowledgement, so a command whose
      // reply carries data needs its own case.
      return kHeader;
  }
}

}  // namespace nelvo::machine::protocol
