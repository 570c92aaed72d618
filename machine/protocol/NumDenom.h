#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace nelvo::machine::protocol {

// The gear ratio of each axis, the second form of the device set-up.
struct TNumDenom {
  static constexpr std::size_t kSize = 33;
  static constexpr std::uint8_t kGearFlag = 2;

  std::uint8_t Flags = kGearFlag;
  std::array<std::int32_t, 4> Numerator{};    // x, y, z, a
  std::array<std::int32_t, 4> Denominator{};  // x, y, z, a

  std::array<std::uint8_t, kSize> pack() const;
  static TNumDenom unpack(std::span<const std::uint8_t> bytes);
  bool operator==(const TNumDenom&) const = default;
};

}  // namespace nelvo::machine::protocol
