#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace nelvo::machine::protocol {

// The active work-piece zero, the data of the reply to its read.
struct TWorkPiece {
  static constexpr std::size_t kSize = 20;

  std::uint8_t ActWorkPieceNumber = 0;
  // three bytes not used
  std::array<std::int32_t, 4> W0{};  // zero point x, y, z, a, steps

  std::array<std::uint8_t, kSize> pack() const;
  static TWorkPiece unpack(std::span<const std::uint8_t> bytes);
  bool operator==(const TWorkPiece&) const = default;
};

// Selects the active work-piece zero and loads its point.
struct TG54Cmd {
  static constexpr std::size_t kSize = 17;

  std::uint8_t ActWorkpieceNo = 0;
  std::array<std::int32_t, 4> iW0{};  // zero point x, y, z, a, steps

  std::array<std::uint8_t, kSize> pack() const;
  static TG54Cmd unpack(std::span<const std::uint8_t> bytes);
  bool operator==(const TG54Cmd&) const = default;
};

}  // namespace nelvo::machine::protocol
