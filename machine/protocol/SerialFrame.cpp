/*
 * Wraps a payload for the serial line and takes replies apart again. Both directions compute the
 * CRC over the payload alone, so a frame built here passes the parser when the expected count
 * equals its payload size.
 */
#include "machine/protocol/SerialFrame.h"

#include <string>

#include "machine/protocol/ByteWriter.h"
#include "machine/protocol/Crc8.h"
#include "platform/Exceptions.h"

namespace nelvo::machine::protocol {

std::size_t buildFrame(std::span<const std::uint8_t> payload, std::span<std::uint8_t> out) {
  const std::uint8_t crc = GetCrc8Bit(payload);  // refuses 0 and more than 255 bytes
  const std::size_t size = payload.size() + kFrameOverhead;
  if (out.size() < size) {
    throw platform::ERangeError("A frame of " + std::to_string(size) + " bytes does not fit " +
                                std::to_string(out.size()));
  }
  TByteWriter(out)
      .Byte(kFrameStart)
      .Byte(kFrameService)
      .Byte(static_cast<std::uint8_t>(payload.size()))
      .Bytes(payload)
      .Byte(crc);
  return size;
}

std::vector<std::uint8_t> buildFrame(std::span<const std::uint8_t> payload) {
  std::vector<std::uint8_t> frame(payload.size() + kFrameOverhead);
  buildFrame(payload, frame);
  return frame;
}

std::optional<std::span<const std::uint8_t>> parseReplyFrame(std::span<const std::uint8_t> bytes,
                                                             std::size_t expected) {
  // The size is settled first, so the fixed offsets below stay inside bytes.
  if (expected == 0 || expected > kMaxFramePayload || bytes.size() != expected + kFrameOverhead) {
    return std::nullopt;
  }
  if (bytes[0] != kFrameStart || bytes[2] != expected) {
    return std::nullopt;
  }
  // For expected = 20 the frame has 24 bytes: the payload lies at offsets 3 to 22 and the CRC at
  // 23.
  auto payload = bytes.subspan(3, expected);
  if (GetCrc8Bit(payload) != bytes.back()) {
    return std::nullopt;
  }
  return payload;
}

}  // namespace nelvo::machine::protocol
