#pragma once

#include "view/Colors.h"

namespace nelvo::view {

// The RGB values the system colours stand for. Headless code sees fixed
// defaults; a window layer fills them from its palette once at start-up.
// Read from the user-interface thread only, like everything that paints.
class SystemColors {
 public:
  static constexpr int kCount = 31;

  // The RGB of a system colour; any other colour comes back as it is.
  static TColor Resolve(TColor color);
  // Sets the RGB of system colour index (0 .. kCount-1); others are ignored.
  static void Set(int index, TColor rgb);
  // Back to the fixed defaults (tests that changed the table).
  static void ResetDefaults();
};

inline bool IsSystemColor(TColor color) { return (color & 0xFF000000u) == clSystemColor; }

// Shorthand for SystemColors::Resolve.
inline TColor ResolveColor(TColor color) { return SystemColors::Resolve(color); }

}  // namespace nelvo::view
