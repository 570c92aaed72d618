#pragma once

#include <array>
#include <cstdint>

namespace nelvo::machine {

// Where the ARM7 board puts the minimum and maximum switch of x, y, z and a,
// both in its digital inputs and in the bit sets of its limit-switch record.
// Boards of hardware version 3 wire them in axis order; the older boards
// wire them as the END_POS* bits say.
struct TLimitSwitchMasks {
  std::array<uint8_t, 4> Min;
  std::array<uint8_t, 4> Max;

  bool operator==(const TLimitSwitchMasks&) const = default;
};

inline constexpr TLimitSwitchMasks cLimitSwitchConfigStandard{{16, 1, 2, 64}, {8, 4, 32, 128}};
inline constexpr TLimitSwitchMasks cLimitSwitchConfigLinear{{1, 2, 4, 8}, {16, 32, 64, 128}};

// The hardware major version of the boards with the linear wiring.
inline constexpr uint16_t NELVO_CONTROLLER_V3_X = 3;

// The wiring of a board of that hardware major version.
constexpr const TLimitSwitchMasks& LimitSwitchMasksFor(uint16_t hardwareMajor) {
  return hardwareMajor == NELVO_CONTROLLER_V3_X ? cLimitSwitchConfigLinear
                                                : cLimitSwitchConfigStandard;
}

}  // namespace nelvo::machine
