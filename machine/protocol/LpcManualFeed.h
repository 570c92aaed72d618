#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace nelvo::machine::protocol {

// The manual-feed profile of the axes x, y, z, a. The board takes the first
// four tables (kSentSize bytes); v stays on the host. Values are signed:
// the deceleration a2 is negative.
struct TLpcManualFeed {
  using TTable = std::array<std::int16_t, 4>;
  static constexpr std::size_t kSize = 40;
  static constexpr std::size_t kSentSize = 32;

  TTable vMax{};  // mm/min
  TTable a1{};    // mm/s²
  TTable a2{};    // mm/s², negative
  TTable vMin{};  // mm/min
  TTable v{};

  // The 16-bit value of a setting, rounded half to even; outside
  // -32768..32767 (or not a number) it is a range error.
  static std::int16_t Value(double setting);

  std::array<std::uint8_t, kSize> pack() const;
  static TLpcManualFeed unpack(std::span<const std::uint8_t> bytes);
  // The four tables the board keeps, as sent and read back.
  std::array<std::uint8_t, kSentSize> packSent() const;
  static TLpcManualFeed unpackSent(std::span<const std::uint8_t> bytes);
  bool operator==(const TLpcManualFeed&) const = default;
};

}  // namespace nelvo::machine::protocol
