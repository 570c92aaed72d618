#pragma once

#include <cstdint>

#include "view/Point.h"

namespace nelvo::view {

// The screen extent of an element made of parts (a polyline's segments, a
// group's members): each asked in turn, in order. Parts is a range of
// pointers to elements.

// The leftmost of the parts' left points, a later part winning a tie;
// (0, 0) without parts.
template <typename Parts>
TPoint LeftmostOf(const Parts& parts) {
  TPoint left;
  bool first = true;
  for (const auto& part : parts) {
    const TPoint p = part->GetPLeft();
    if (first || p.x <= left.x)
      left = p;
    first = false;
  }
  return left;
}

// The rightmost of the parts' right points, the earlier part winning a tie.
template <typename Parts>
TPoint RightmostOf(const Parts& parts) {
  TPoint right;
  bool first = true;
  for (const auto& part : parts) {
    const TPoint p = part->GetPRight();
    if (first || p.x > right.x)
      right = p;
    first = false;
  }
  return right;
}

// The least or largest value over the parts; none without parts.
template <typename Parts, typename F>
int32_t ExtremeOf(const Parts& parts, F value, bool largest, int32_t none) {
  int32_t result = none;
  bool first = true;
  for (const auto& part : parts) {
    const int32_t v = value(*part);
    if (first || (largest ? v > result : v < result))
      result = v;
    first = false;
  }
  return result;
}

}  // namespace nelvo::view
