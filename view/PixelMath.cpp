/*
 * Turns doubles and 32-bit sums or differences into pixel values under two policies: some
 * functions raise ERangeError for a result out of range, the others cut it to the nearest limit.
 * Rounding comes before each range test, so the test sees the very value that is cast.
 */
#include "view/PixelMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Exceptions.h"
#include "platform/Rounding.h"

namespace nelvo::view {

namespace {

bool fitsInt32(double value) {
  return value >= std::numeric_limits<int32_t>::min() &&
         value <= std::numeric_limits<int32_t>::max();  // false for NaN as well
}

}  // namespace

int32_t RoundToPixel(double value) {
  const double rounded = platform::roundEven(value);
  if (!fitsInt32(rounded))
    throw platform::ERangeError("Range check error");
  return static_cast<int32_t>(rounded);
}

int32_t PixelDifference(int32_t a, int32_t b) {
  // Widened to 64 bits before subtracting: 2147483647 - (-1) becomes 2147483648 and raises, where
  // 32-bit arithmetic would overflow.
  const int64_t d = int64_t{a} - b;
  if (!fitsInt32(static_cast<double>(d)))
    throw platform::ERangeError("Integer overflow");
  return static_cast<int32_t>(d);
}

int32_t ClampToPixel(double value) {
  if (std::isnan(value))
    return 0;
  const double rounded = platform::roundEven(value);
  // Both limits are tested before the cast, because converting an out-of-range double to int32_t
  // is undefined; infinities end here too.
  if (rounded <= std::numeric_limits<int32_t>::min())
    return std::numeric_limits<int32_t>::min();
  if (rounded >= std::numeric_limits<int32_t>::max())
    return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(rounded);
}

int32_t PixelOffset(int32_t a, int32_t d) {
  return ClampToPixel(static_cast<double>(int64_t{a} + d));
}

int32_t SaturatedPixel(double value) {
  // NaN would fail both comparisons below and reach the cast.
  if (std::isnan(value))
    return 0;
  const double rounded = platform::roundEven(value);
  if (rounded >= static_cast<double>(kPixelLimit))
    return static_cast<int32_t>(kPixelLimit);
  if (rounded <= -static_cast<double>(kPixelLimit))
    return static_cast<int32_t>(-kPixelLimit);
  return static_cast<int32_t>(rounded);
}

int32_t SaturatedPixel(int64_t value) {
  return static_cast<int32_t>(std::clamp(value, -kPixelLimit, kPixelLimit));
}

}  // namespace nelvo::view
