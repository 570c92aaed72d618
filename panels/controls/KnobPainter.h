#pragma once

#include "panels/controls/EZLine.h"
#include "panels/controls/KnobCore.h"
#include "panels/controls/PixelImage.h"

namespace nelvo::panels {

// Draws a knob on its square work image: face, shaded rim, state ring and
// indicator. In image mode the window composes the picture face itself and
// hands it in; in colour mode the painter keeps the background it was given
// last, so a redraw without a fresh background restores it.
class TKnobPainter {
public:
  TKnobPainter();

  // A whole knob. image holds the face (image mode) or the parent's
  // background (colour mode, freshBackground) on entry.
  void Paint(const TKnobCore& knob, TPixelImage& image, bool freshBackground);
  // Only the state ring and the indicator, over the face saved last time.
  void PaintState(const TKnobCore& knob, TPixelImage& image);

  // The colour mode's face over the background.
  void PaintFace(const TKnobCore& knob, TPixelImage& image, bool freshBackground);
  static void PaintBorder(const TKnobCore& knob, TPixelImage& image);
  static void PaintStateRing(const TKnobCore& knob, TPixelImage& image);
  void PaintIndicator(const TKnobCore& knob, TPixelImage& image);

private:
  TPixelImage sImage;  // the cached background of the colour face
  TPixelImage fImage;  // the face with its rim, for state redraws
  TEZLine fEZLine;
};

}  // namespace nelvo::panels
