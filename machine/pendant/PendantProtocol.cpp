/*
 * Builds request frames and checks replies, leaving framing itself to the serial frame functions.
 * Both directions share the command and count header.
 */
#include "machine/pendant/PendantProtocol.h"

#include <string>

#include "machine/protocol/SerialFrame.h"
#include "platform/Exceptions.h"

namespace nelvo::machine {

std::vector<uint8_t> BuildPendantRequest(uint8_t command, std::span<const uint8_t> data) {
  if (data.size() > MaxPendantRequestData) {
    throw platform::ERangeError("A pendant request cannot carry " + std::to_string(data.size()) +
                                " data bytes");
  }
  // The limit above keeps the count within its byte, even with the two header bytes added: 253 + 2
  // = 255.
  std::vector<uint8_t> payload{command, static_cast<uint8_t>(data.size())};
  payload.insert(payload.end(), data.begin(), data.end());
  return protocol::buildFrame(payload);
}

std::optional<std::span<const uint8_t>> ParsePendantReply(std::span<const uint8_t> reply,
                                                          uint8_t command, int dataLength) {
  // A negative length must be refused before the cast, which would turn it into a huge size.
  if (dataLength < 0 || static_cast<size_t>(dataLength) > MaxPendantRequestData) {
    return std::nullopt;
  }
  // Two more for command and count: a state reply with 13 data bytes has a payload of 15.
  const auto payload = protocol::parseReplyFrame(reply, static_cast<size_t>(dataLength) + 2);
  if (!payload || (*payload)[0] != command || (*payload)[1] != dataLength) {
    return std::nullopt;
  }
  return payload;
}

}  // namespace nelvo::machine
