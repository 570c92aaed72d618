/*
 * Checks that IntSqrt64 gives the floor of the square root, at both ends of the 64-bit range and
 * next to small squares.
 */
#include "simulator/IntSqrt.h"

#include <gtest/gtest.h>

namespace nelvo::sim {
namespace {

TEST(IntSqrtTest, FloorOfTheRootOverTheWholeRange) {
  struct TCase {
    std::uint64_t x;
    std::uint64_t root;
  };
  const TCase cases[] = {
      {0, 0},
      {1, 1},
      {255, 15},
      {256, 16},
      {(std::uint64_t{1} << 40) - 1, (std::uint64_t{1} << 20) - 1},
      {std::uint64_t{1} << 40, std::uint64_t{1} << 20},
      {(std::uint64_t{1} << 62) - 1, (std::uint64_t{1} << 31) - 1},
      {std::uint64_t{1} << 62, std::uint64_t{1} << 31},
      {~std::uint64_t{0}, 0xFFFFFFFFu},
      {1000000000000000000ull, 1000000000},
      {999999999999999999ull, 999999999},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(IntSqrt64(c.x), c.root) << c.x;
  }
}

TEST(IntSqrtTest, EveryValueAroundSquaresRoundsDown) {
  // Starts at 1 because r * r - 1 would wrap round at 0 in unsigned arithmetic; r = 16 takes 255
  // to 15 and 256 to 16.
  for (std::uint64_t r = 1; r < 3000; ++r) {
    EXPECT_EQ(IntSqrt64(r * r - 1), r - 1);
    EXPECT_EQ(IntSqrt64(r * r), r);
  }
}

}  // namespace
}  // namespace nelvo::sim
