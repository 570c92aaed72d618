#pragma once

class QPalette;

namespace nelvo::view {

// Fills the system-colour table (view/SystemColors.h) from a Qt palette, so
// clBtnFace, clInfoBk and the rest draw in the desktop's colours. Indices
// the palette has no role for keep their defaults.
void LoadSystemColors(const QPalette& palette);

}  // namespace nelvo::view
