#include "simulator/IntSqrt.h"

namespace nelvo::sim {

// Digit by digit, two bits of x per bit of the root: exact over the whole
// range, where a floating-point seed would need correcting near 2^64.
std::uint64_t IntSqrt64(std::uint64_t x) {
  std::uint64_t root = 0;
  std::uint64_t bit = std::uint64_t{1} << 62;
  while (bit > x) {
    bit >>= 2;
  }
  while (bit != 0) {
    if (x >= root + bit) {
      x -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
    bit >>= 2;
  }
  return root;
}

}  // namespace nelvo::sim
