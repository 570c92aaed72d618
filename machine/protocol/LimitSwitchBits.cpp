/*
 * Translates limit-switch masks between the board's bit order and the program's through one table,
 * indexed by program bit. The table holds each of the eight bits once, so the two directions undo
 * each other; a repeated entry would break that.
 */
#include "machine/protocol/LimitSwitchBits.h"

#include <array>

namespace nelvo::machine::protocol {
namespace {

// Board bit of each program-order bit: x, y, z, a minimum, then maximum.
constexpr std::array<std::uint8_t, 8> kBoardBit = {END_POSX_MIN, END_POSY_MIN, END_POSZ_MIN,
                                                   END_POSA_MIN, END_POSX_MAX, END_POSY_MAX,
                                                   END_POSZ_MAX, END_POSA_MAX};

}  // namespace

// Accepts 1 to 7 and 11, and so refuses 0, 8, 9 and 10.
bool IsLimitSwitchByteOperation(std::uint8_t operation) {
  return (operation >= lsSET_CAPTURED && operation <= lsSET_AXIS_LOCKED_NEG) ||
         operation == lsSET_CAPUTER_TRIG_EDGE;
}

std::uint8_t LimitSwitchValueToMask(std::uint8_t value) {
  std::uint8_t mask = 0;
  for (std::size_t i = 0; i < kBoardBit.size(); ++i) {
    // 24 (16 + 8, x minimum and maximum) sets program bits 0 and 4, giving 17.
    if (value & kBoardBit[i]) {
      mask |= static_cast<std::uint8_t>(1u << i);
    }
  }
  return mask;
}

std::uint8_t InputMaskToEMask(std::uint8_t inputMask) {
  std::uint8_t value = 0;
  for (std::size_t i = 0; i < kBoardBit.size(); ++i) {
    if (inputMask & (1u << i)) {
      value |= kBoardBit[i];
    }
  }
  return value;
}

}  // namespace nelvo::machine::protocol
