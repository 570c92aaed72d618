#pragma once

#include <cmath>

namespace nelvo::platform {

// Rounds to the nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4):
// the rounding every count, step and pixel of the system uses. Never
// std::round, which rounds halves away from zero.
inline double roundEven(double value) { return std::nearbyint(value); }

}  // namespace nelvo::platform
