#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/Exceptions.h"
#include "platform/Rounding.h"

namespace nelvo::machine {

// Rounds half to even into a 32-bit count, the form positions, steps and
// speeds travel to the board in. A value that has none (not finite, or
// beyond 32 bits) raises "Range check error" rather than wrapping into a
// wrong but plausible number.
inline int32_t RoundInt32(double value) {
  const double rounded = platform::roundEven(value);
  if (!std::isfinite(rounded) || rounded < std::numeric_limits<int32_t>::min() ||
      rounded > std::numeric_limits<int32_t>::max()) {
    throw platform::ERangeError("Range check error");
  }
  return static_cast<int32_t>(rounded);
}

}  // namespace nelvo::machine
