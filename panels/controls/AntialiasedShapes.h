#pragma once

#include <array>
#include <optional>

#include "panels/controls/PixelImage.h"
#include "view/Colors.h"

namespace nelvo::panels {

// Smooth discs and rings straight into the rows of a 24-bit image. A pixel
// (x, y) is judged at its integer coordinates; pixels outside the image are
// never touched. System colours draw in the RGB the colour table gives.

// Each channel round(rate/255 * b + (255 - rate)/255 * a); rate 0..255.
view::TColor GetMixedColor(view::TColor a, view::TColor b, int rate);

// A disc: full colour inside radius - feather/2, blending out to
// radius + feather/2.
void DrawAntialiasedDisk(TPixelImage& image, double cx, double cy, double radius, double feather,
                         view::TColor color);

// A ring of the given line width; its edges blend over min(width, feather).
// A zero blend draws hard edges.
void DrawAntialiasedCircle(TPixelImage& image, double cx, double cy, double radius,
                           double lineWidth, double feather, view::TColor color);

// The mix rate (0 colour a .. 1 colour b) per whole degree of a gradient
// ring whose arc start..end shows colour a and whose opposite arc shows b.
// start == end: one turn from a to b beginning at start. Nothing (no
// value) for an arc starting at 180 or beyond, or spanning 180 or more.
std::optional<std::array<double, 360>> GradientTable(int start, int end);

// A ring like DrawAntialiasedCircle whose colour turns with the direction
// from the centre, as GradientTable gives it.
void DrawGradientCircle(TPixelImage& image, double cx, double cy, double radius, double lineWidth,
                        double feather, view::TColor a, view::TColor b, int start, int end);

// Direction of (x, y) seen from (cx, cy) in whole degrees 0..359, 0 to the
// right, 90 up; the centre itself gives 270.
int Calc_Angle(double cx, double cy, double x, double y);

}  // namespace nelvo::panels
