#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace nelvo::machine::protocol {

// Sets or clears the digital outputs in Mask.
struct TDigitalOutCmd {
  static constexpr std::size_t kSize = 5;
  static constexpr std::uint8_t kClear = 0;
  static constexpr std::uint8_t kSet = 1;

  std::uint16_t Value = 0;  // the board ignores it; sent as 0
  std::uint16_t Mask = 0;   // pfCNC_*_MASK bits
  std::uint8_t Operation = kClear;

  std::array<std::uint8_t, kSize> pack() const;
  static TDigitalOutCmd unpack(std::span<const std::uint8_t> bytes);
  bool operator==(const TDigitalOutCmd&) const = default;
};

}  // namespace nelvo::machine::protocol
