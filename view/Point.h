#pragma once

#include <cstdint>

namespace nelvo::view {

// A position on the drawing area in whole pixels.
struct TPoint {
  int32_t x = 0;
  int32_t y = 0;
};

// A pixel rectangle; Right and Bottom lie just outside it, as in GDI.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
};

}  // namespace nelvo::view
