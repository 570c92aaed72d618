#pragma once

#include <algorithm>
#include <cstdint>

namespace nelvo::import {

// The range of a dialog's numeric edit; a value read is clamped into it.
struct TEditRange {
  double min;
  double max;
};

inline int32_t Clamped(int32_t value, TEditRange range) {
  return static_cast<int32_t>(std::clamp<double>(value, range.min, range.max));
}

inline double Clamped(double value, TEditRange range) {
  return std::clamp(value, range.min, range.max);
}

}  // namespace nelvo::import
