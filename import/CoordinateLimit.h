#pragma once

#include <cmath>

namespace nelvo::import {

// The largest coordinate a converter writes, in millimetres: far beyond any
// machine, and a number beyond it is a fault of its file, as an unreadable
// number is.
inline constexpr double kMaxCoordinateMm = 1e6;

inline bool CoordinateInRange(double mm) {
  return std::isfinite(mm) && std::fabs(mm) <= kMaxCoordinateMm;
}

}  // namespace nelvo::import
