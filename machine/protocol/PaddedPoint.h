#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace nelvo::machine::protocol {

// A byte, three unused bytes and a point of four longs: the layout the
// board uses for both its work-piece zero and its G92 offsets, so that the
// point sits on a 4-byte boundary.
struct TPaddedPoint {
  static constexpr std::size_t kSize = 20;

  std::uint8_t Head = 0;
  std::array<std::int32_t, 4> Point{};

  std::array<std::uint8_t, kSize> pack() const;
  static TPaddedPoint unpack(std::span<const std::uint8_t> bytes, const char* what);
};

}  // namespace nelvo::machine::protocol
