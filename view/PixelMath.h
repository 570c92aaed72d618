#pragma once

#include <cstdint>

namespace nelvo::view {

// Pixel positions are 32-bit: a value that leaves that range raises
// platform::ERangeError instead of wrapping.

// Rounds halves to even; "Range check error" beyond 32 bits or for NaN.
int32_t RoundToPixel(double value);
// a - b; "Integer overflow" beyond 32 bits.
int32_t PixelDifference(int32_t a, int32_t b);

// Drawing never raises: shapes around a point far off the screen are cut
// to the 32-bit range instead.
// Rounds halves to even and clamps to 32 bits; NaN gives 0.
int32_t ClampToPixel(double value);
// a + d, clamped to 32 bits.
int32_t PixelOffset(int32_t a, int32_t d);

// Screen points of the view stay within this many pixels of the origin, so
// that no zoom or pan can push a point, an extent or a pan offset beyond 32
// bits, however far the user zooms in.
inline constexpr int64_t kPixelLimit = 1000000000;
// Rounds halves to even and holds the result within kPixelLimit; NaN gives 0.
int32_t SaturatedPixel(double value);
// value held within kPixelLimit.
int32_t SaturatedPixel(int64_t value);

}  // namespace nelvo::view
