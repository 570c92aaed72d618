#pragma once

#include <cstdint>
#include <limits>

#include "platform/Exceptions.h"
#include "platform/Rounding.h"

namespace nelvo::modeller {

// A feed or count rounded half to even; raises platform::ERangeError
// beyond 32 bits.
inline int32_t RoundToInt32(double value) {
  const double r = platform::roundEven(value);
  if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max()))
    throw platform::ERangeError("Range check error");
  return static_cast<int32_t>(r);
}

}  // namespace nelvo::modeller
