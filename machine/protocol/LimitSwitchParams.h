#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace nelvo::machine::protocol {

// The board's limit-switch configuration and state. Each byte field is a
// set of the eight switches in the board's bit order (END_POS*).
struct TLimitSwitchParams {
  static constexpr std::size_t kSize = 28;

  std::uint8_t State = 0;
  std::uint8_t Invert = 0;
  std::uint8_t InputState = 0;
  std::uint8_t AxisLockPos = 0;
  std::uint8_t AxisLockNeg = 0;
  std::uint8_t AxisLockedPos = 0;
  std::uint8_t AxisLockedNeg = 0;
  std::uint8_t Capture = 0;
  std::uint8_t Captured = 0;
  std::uint8_t CaptureTrigEdge = 0;
  std::uint8_t Dummy0 = 0;
  std::uint8_t Dummy1 = 0;
  std::array<std::int32_t, 4> CapturedPosition{};  // x, y, z, a, steps

  std::array<std::uint8_t, kSize> pack() const;
  static TLimitSwitchParams unpack(std::span<const std::uint8_t> bytes);
  bool operator==(const TLimitSwitchParams&) const = default;
};

}  // namespace nelvo::machine::protocol
