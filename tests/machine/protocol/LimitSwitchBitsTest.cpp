/*
 * Checks the two bit permutations between the program's order of limit switch bits and the
 * board's, first bit by bit and then over all 256 values.
 */
#include "machine/protocol/LimitSwitchBits.h"

#include <gtest/gtest.h>

namespace nelvo::machine::protocol {
namespace {

TEST(LimitSwitchBitsTest, EachBitCrossesOnItsOwn) {
  // program order bit -> board bit: x, y, z, a minimum, then maximum
  const std::uint8_t board[8] = {16, 1, 2, 64, 8, 4, 32, 128};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(InputMaskToEMask(static_cast<std::uint8_t>(1 << i)), board[i]) << i;
    EXPECT_EQ(LimitSwitchValueToMask(board[i]), 1 << i) << i;
  }
  // Bits 0 and 1 go to 16 and 1, which together make 0x11.
  EXPECT_EQ(InputMaskToEMask(0x03), 0x11);
  EXPECT_EQ(LimitSwitchValueToMask(0x11), 0x03);
}

TEST(LimitSwitchBitsTest, TheTwoConversionsAreInverse) {
  // The counter is an int because a std::uint8_t would wrap before reaching 256.
  for (int v = 0; v < 256; ++v) {
    const auto value = static_cast<std::uint8_t>(v);
    EXPECT_EQ(LimitSwitchValueToMask(InputMaskToEMask(value)), value);
    EXPECT_EQ(InputMaskToEMask(LimitSwitchValueToMask(value)), value);
  }
}

}  // namespace
}  // namespace nelvo::machine::protocol
