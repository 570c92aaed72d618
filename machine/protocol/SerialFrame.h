#pragma once

// The serial frame, the same in both directions:
//
//   +------+---------+---+-----------------+-------+
//   | 0x24 | service | N | N payload bytes | CRC-8 |
//   +------+---------+---+-----------------+-------+
//
// A payload may hold any byte value, so there is no terminator: the "$"
// start byte lets a receiver that lost its place (noise, half a frame after
// a reconnect) wait for the next frame, and N tells it where that frame
// ends. The service byte (0x01 when we send) is reserved; receivers skip it
// unread, which is why the CRC covers the payload alone and can be summed
// byte by byte as the payload arrives. USB transfers carry their own
// framing and check, so the bare payload goes there.
//
// The host reads a reply by count, and a count of bytes is not a reply: a
// status with one flipped bit would report a false program end or a wrong
// position. So a reply is taken only when start byte, N and CRC all match
// the frame the request expects.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nelvo::machine::protocol {

inline constexpr std::uint8_t kFrameStart = 0x24;
inline constexpr std::uint8_t kFrameService = 0x01;
inline constexpr std::size_t kFrameOverhead = 4;
inline constexpr std::size_t kMaxFramePayload = 255;
inline constexpr std::size_t kMaxFrameSize = kMaxFramePayload + kFrameOverhead;

// Frames a payload of 1 to 255 bytes into out (at least payload + 4 bytes)
// and returns the frame's size; a payload or out of another size is a range
// error and writes nothing.
std::size_t buildFrame(std::span<const std::uint8_t> payload, std::span<std::uint8_t> out);
std::vector<std::uint8_t> buildFrame(std::span<const std::uint8_t> payload);

// The payload of a reply frame of exactly expected payload bytes, or nothing
// when bytes is not such a frame: its size must be expected + 4, it must
// start with 0x24, give N = expected and end with the payload's CRC-8. The
// service byte is skipped as every receiver does. The payload is a view
// into bytes.
std::optional<std::span<const std::uint8_t>> parseReplyFrame(std::span<const std::uint8_t> bytes,
                                                             std::size_t expected);

}  // namespace nelvo::machine::protocol
