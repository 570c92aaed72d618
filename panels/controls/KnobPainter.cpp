/*
 * Paints a knob in layers: face, rim, state ring, indicator. Paint keeps two copies on the way:
 * sImage, the bare background under the colour face, and fImage, the face with its rim but without
 * ring and indicator. PaintState starts from fImage, so it relies on an earlier Paint at the same
 * size, and a change of focus needs no new face.
 */
#include "panels/controls/KnobPainter.h"

#include <cmath>
#include <numbers>

#include "panels/controls/AntialiasedShapes.h"

namespace nelvo::panels {

TKnobPainter::TKnobPainter() {
  fEZLine.SetProp(view::clActiveCaption, 2.0, 1.0, 0.0, true, true, view::TPenStyle::psSolid,
                  TEZPenMode::pmCopy);
}

void TKnobPainter::Paint(const TKnobCore& knob, TPixelImage& image, bool freshBackground) {
  if (!knob.ImageMode)
    PaintFace(knob, image, freshBackground);
  fImage = image;
  if (knob.DrawBorder()) {
    PaintBorder(knob, image);
    fImage = image;
  }
  PaintStateRing(knob, image);
  PaintIndicator(knob, image);
}

void TKnobPainter::PaintState(const TKnobCore& knob, TPixelImage& image) {
  // A saved face of another size is not used; ring and indicator then go over the image as handed
  // in.
  if (fImage.Width() == knob.Diameter() && fImage.Height() == knob.Diameter())
    image = fImage;
  PaintStateRing(knob, image);
  PaintIndicator(knob, image);
}

void TKnobPainter::PaintFace(const TKnobCore& knob, TPixelImage& image, bool freshBackground) {
  if (freshBackground || sImage.Width() != image.Width() || sImage.Height() != image.Height())
    sImage = image;
  else
    image = sImage;
  const double r = knob.Radius();
  DrawAntialiasedDisk(image, r, r, knob.DrawBorder() ? r - 3.5 : r - 1.5, 1.4, knob.Color());
}

void TKnobPainter::PaintBorder(const TKnobCore& knob, TPixelImage& image) {
  if (!knob.DrawBorder())
    return;
  const double r = knob.Radius();
  if (knob.ImageMode) {
    DrawAntialiasedCircle(image, r, r, r - 2.5, 1.0, 1.0, view::clWhite);
    return;
  }
  // Dark on the lower left of the turned knob, light opposite; the arc is
  // handed over with its start in 0..179.
  constexpr view::TColor kDark = 0x7F7F7F, kLight = 0xDFDFDF;
  const int a = knob.Angle();
  // The middle case starts half a turn from the others (a + 30 against a - 150) and so swaps the
  // colours: a = 240 gives 90 to 180, a = 90 gives 120 to 210 swapped, a = -60 gives 150 to 240.
  if (a >= 150)
    DrawGradientCircle(image, r, r, r - 2.4, 1.8, 1.0, kDark, kLight, a - 150, a - 60);
  else if (a >= -30)
    DrawGradientCircle(image, r, r, r - 2.4, 1.8, 1.0, kLight, kDark, a + 30, a + 120);
  else
    DrawGradientCircle(image, r, r, r - 2.4, 1.8, 1.0, kDark, kLight, a + 210, a + 300);
  DrawAntialiasedCircle(image, r, r, r - 3.8, 0.8, 0.8, 0xEFEFEF);
}

void TKnobPainter::PaintStateRing(const TKnobCore& knob, TPixelImage& image) {
  if (!knob.DrawBorder())
    return;
  const double r = knob.Radius();
  DrawAntialiasedCircle(image, r, r, r - 1, 1, 1, knob.StateColor());
}

void TKnobPainter::PaintIndicator(const TKnobCore& knob, TPixelImage& image) {
  if (!knob.ShowIndicator() && knob.ImageMode)
    return;
  const double a = knob.Angle() * std::numbers::pi / 180;
  double m = knob.ImageMode ? 5 : 6;
  if (!knob.DrawBorder())
    m = 3;
  const double radius = knob.Radius();
  const double length = knob.LineLength();
  if (knob.IndicatorType() == TIndicatorType::itLine) {
    // Half the width keeps a thick line inside the margin. At radius 20 with a border, width 2 and
    // length 3, a colour knob gets m = 7 and a line from 10 to 13 pixels off the centre.
    m += knob.LineWidth() / 2.0;
    const double r = radius - m;
    fEZLine.LineColor = knob.LineColor();
    fEZLine.LineWidth = knob.LineWidth();
    fEZLine.StartDistance = 0;
    fEZLine.Line2(static_cast<float>(radius + std::cos(a) * (r - length)),
                  static_cast<float>(radius - std::sin(a) * (r - length)),
                  static_cast<float>(radius + std::cos(a) * r),
                  static_cast<float>(radius - std::sin(a) * r), &image);
    return;
  }
  // LineLength is the dot's diameter here: 3 at radius 20 and margin 6 puts its centre 11.5 out.
  const double d = radius - m - 1 - length / 2;
  DrawAntialiasedDisk(image, radius + std::cos(a) * d, radius - std::sin(a) * d, length / 2, 1.6,
                      knob.LineColor());
}

}  // namespace nelvo::panels
