#pragma once

#include <cstdint>

namespace nelvo::view {

// Pixel positions are 32-bit: a value that leaves that range raises
// platform::ERangeError instead of wrapping.

// Rounds halves to even; "Range check error" beyond 32 bits or for NaN.
int32_t RoundToPixel(double value);
// a - b; "Integer overflow" beyond 32 bits.
int32_t PixelDifference(int32_t a, int32_t b);

}  // namespace nelvo::view
