#pragma once

#include <cstdint>

#include "view/Colors.h"

namespace nelvo::view {

// The line styles of the canvas; stored records and settings files hold
// their ordinals.
enum class TPenStyle : uint8_t {
  psSolid = 0,
  psDash = 1,
  psDot = 2,
  psDashDot = 3,
  psDashDotDot = 4,
  psClear = 5,
  psInsideFrame = 6,
};

constexpr bool IsPenStyle(int32_t ordinal) {
  return ordinal >= 0 && ordinal <= static_cast<int32_t>(TPenStyle::psInsideFrame);
}

// How a line combines with what is drawn: XOR lets a rubber band vanish
// when it is drawn a second time.
enum class TPenMode : uint8_t { pmCopy = 0, pmXor = 1 };

// A pen of the canvas, a plain value; the defaults are the canvas's.
struct TPen {
  TColor Color = clBlack;
  int32_t Width = 1;
  TPenStyle Style = TPenStyle::psSolid;
  TPenMode Mode = TPenMode::pmCopy;

  bool operator==(const TPen&) const = default;
};

}  // namespace nelvo::view
