#pragma once

#include <cstdint>

namespace nelvo::view {

// A position on the drawing area in whole pixels.
struct TPoint {
  int32_t x = 0;
  int32_t y = 0;
};

}  // namespace nelvo::view
