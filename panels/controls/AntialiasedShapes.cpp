/*
 * Draws soft-edged discs and rings by visiting the pixels of a clipped box and blending each by
 * its distance from the centre. Squared distances settle most pixels, and a square root is taken
 * only on a blended edge. Both ring functions share DrawRing and differ in the colour callback;
 * the gradient one finds its colour through Calc_Angle and GradientTable.
 */
#include "panels/controls/AntialiasedShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/Rounding.h"
#include "view/SystemColors.h"

namespace nelvo::panels {

namespace {

using platform::roundEven;

// A blend value as a rate 0..255; NaN and anything out of range are
// clamped here, so no float ever reaches an integer unchecked.
int Rate(double value) {
  // Written as a negated test so that NaN, which fails every comparison, also gives 0.
  if (!(value > 0))
    return 0;
  if (value >= 255)
    return 255;
  return static_cast<int>(roundEven(value));
}

// The blend across an edge of half-width h: 255 at distance -h inside,
// 0 at h outside; a zero h is a hard edge.
int EdgeRate(double inside, double h) {
  if (!(h > 0))
    return inside >= 0 ? 255 : 0;
  // Positive inside lies within the shape. With h 0.5 and inside 0.25 this is 63.75 + 127.5, so
  // the rate is 191.
  return Rate(inside * 2 / (2 * h) * 127.5 + 127.5);
}

// Rate 0 returns a and 255 returns b exactly; a rate outside that range could overflow the byte.
uint8_t Mix(uint8_t a, uint8_t b, int rate) {
  return static_cast<uint8_t>(roundEven(rate / 255.0 * b + (255 - rate) / 255.0 * a));
}

void Blend(TRGBTriple2& pixel, const TRGBTriple2& color, int rate) {
  pixel = {Mix(pixel.B, color.B, rate), Mix(pixel.G, color.G, rate), Mix(pixel.R, color.R, rate)};
}

// The pixel box around a circle of the given reach, cut to the image.
struct Box {
  int x0, y0, x1, y1;
};
// For a circle wholly beside the image a first index exceeds its last, so the callers' loops do
// not run.
Box BoxAround(const TPixelImage& image, double cx, double cy, double reach) {
  return {std::max(0, static_cast<int>(std::floor(cx - reach))),
          std::max(0, static_cast<int>(std::floor(cy - reach))),
          std::min(image.Width() - 1, static_cast<int>(std::ceil(cx + reach))),
          std::min(image.Height() - 1, static_cast<int>(std::ceil(cy + reach)))};
}

// Squared column distances, computed once per call.
std::vector<double> SquaredDx(const Box& box, double cx) {
  // Entry 0 belongs to column box.x0, so readers must index with x - box.x0.
  std::vector<double> dx;
  for (int x = box.x0; x <= box.x1; ++x)
    dx.push_back((x - cx) * (x - cx));
  return dx;
}

// The ring's rate for squared distance s, or -1 for a pixel off the ring.
int RingRate(double s, double ri, double ro, double h) {
  // A negative inner radius would turn positive when squared and cut a hole; -1.0 lets every
  // distance pass, the centre included.
  const double inner = ri - h;
  if (!(s > (inner > 0 ? inner * inner : -1.0) && s < (ro + h) * (ro + h)))
    return -1;
  // With radius 10, width 2 and feather 1, ro is 11, ri 9 and h 0.5. Then s = 121 lies on the
  // outer edge and gives 128, while s = 100 lies between the edges and gives 255.
  if (s >= (ro - h) * (ro - h))
    return EdgeRate(ro - std::sqrt(s), h);
  if (s >= (ri + h) * (ri + h))
    return 255;
  return EdgeRate(std::sqrt(s) - ri, h);
}

template <typename ColorAt>
void DrawRing(TPixelImage& image, double cx, double cy, double radius, double lineWidth,
              double feather, ColorAt colorAt) {
  const double ro = radius + lineWidth / 2;
  const double ri = radius - lineWidth / 2;
  // Limiting the blend to the line width keeps the outer and inner blends from overlapping on a
  // thin line.
  const double h = std::min(lineWidth, feather) / 2;
  if (image.Empty() || !std::isfinite(ro + ri + h))
    return;
  const Box box = BoxAround(image, cx, cy, ro + h);
  const std::vector<double> dx = SquaredDx(box, cx);
  for (int y = box.y0; y <= box.y1; ++y) {
    const double dy = (y - cy) * (y - cy);
    for (int x = box.x0; x <= box.x1; ++x) {
      const int rate = RingRate(dx[static_cast<size_t>(x - box.x0)] + dy, ri, ro, h);
      // The colour callback runs only for pixels on the ring, so the angle lookup is not spent on
      // the rest of the box.
      if (rate >= 0)
        Blend(image.At(x, y), colorAt(x, y), rate);
    }
  }
}

}  // namespace

view::TColor GetMixedColor(view::TColor a, view::TColor b, int rate) {
  TRGBTriple2 pixel = ToTriple(view::ResolveColor(a));
  // The clamp keeps Mix within a byte for whatever rate a caller passes.
  Blend(pixel, ToTriple(view::ResolveColor(b)), std::clamp(rate, 0, 255));
  return ToColor(pixel);
}

void DrawAntialiasedDisk(TPixelImage& image, double cx, double cy, double radius, double feather,
                         view::TColor color) {
  // One NaN or infinity among the four makes the sum non-finite, so a single test stops it before
  // BoxAround converts to int.
  if (image.Empty() || !std::isfinite(cx + cy + radius + feather))
    return;
  const TRGBTriple2 rgb = ToTriple(view::ResolveColor(color));
  // Without the floor at 0, a radius below feather / 2 would square to a positive limit and paint
  // a solid core where only a blend belongs.
  const double full = std::max(radius - feather / 2, 0.0);
  const double reach = radius + feather / 2;
  const Box box = BoxAround(image, cx, cy, reach);
  const std::vector<double> dx = SquaredDx(box, cx);
  for (int y = box.y0; y <= box.y1; ++y) {
    const double dy = (y - cy) * (y - cy);
    for (int x = box.x0; x <= box.x1; ++x) {
      const double s = dx[static_cast<size_t>(x - box.x0)] + dy;
      if (s < full * full)
        image.At(x, y) = rgb;
      else if (s < reach * reach)
        Blend(image.At(x, y), rgb, EdgeRate(radius - std::sqrt(s), feather / 2));
    }
  }
}

void DrawAntialiasedCircle(TPixelImage& image, double cx, double cy, double radius,
                           double lineWidth, double feather, view::TColor color) {
  const TRGBTriple2 rgb = ToTriple(view::ResolveColor(color));
  DrawRing(image, cx, cy, radius, lineWidth, feather, [&](int, int) { return rgb; });
}

std::optional<std::array<double, 360>> GradientTable(int start, int end) {
  std::array<double, 360> table{};
  // Wraps any degree, negative ones too, into 0..359: -10 becomes 350.
  auto at = [&](int degree) -> double& {
    return table[static_cast<size_t>((degree % 360 + 360) % 360)];
  };
  // Tested before the limits below, so a full turn may begin at any degree. Dividing by 359 makes
  // the last degree exactly 1.
  if (start == end) {
    for (int k = 0; k < 360; ++k)
      at(start + k) = k / 359.0;
    return table;
  }
  // Because of the swap, 350 to 10 becomes 10 to 350 and is refused; an arc across 0 is given as
  // -10 to 10.
  if (start > end)
    std::swap(start, end);
  if (start >= 180 || end >= start + 180)
    return std::nullopt;
  for (int j = start; j <= end; ++j) {
    at(j) = 0;
    at(j + 180) = 1;
  }
  // Fills the two gaps between the arcs, one rising and the opposite one falling. For 0 to 90,
  // degree 135 gets 45 / 90 = 0.5 and so does 315.
  for (int j = end + 1; j <= start + 179; ++j) {
    const double rate = static_cast<double>(j - end) / (start + 180 - end);
    at(j) = rate;
    at(j + 180) = 1 - rate;
  }
  return table;
}

void DrawGradientCircle(TPixelImage& image, double cx, double cy, double radius, double lineWidth,
                        double feather, view::TColor a, view::TColor b, int start, int end) {
  const auto table = GradientTable(start, end);
  if (!table)
    return;
  DrawRing(image, cx, cy, radius, lineWidth, feather, [&](int x, int y) {
    const double rate = (*table)[static_cast<size_t>(Calc_Angle(cx, cy, x, y))];
    return ToTriple(GetMixedColor(a, b, Rate(rate * 255)));
  });
}

int Calc_Angle(double cx, double cy, double x, double y) {
  const double dx = x - cx;
  // Image rows grow downward, so the subtraction is reversed to make up positive.
  const double dy = cy - y;
  // Handled first because the quotient below divides by dx.
  if (dx == 0)
    return dy > 0 ? 90 : 270;
  if (dy == 0)
    return dx > 0 ? 0 : 180;
  const int t = static_cast<int>(
      roundEven(std::atan(std::fabs(dy) / std::fabs(dx)) * 180 / std::numbers::pi));
  int angle;
  if (dx > 0)
    angle = dy > 0 ? t : 360 - t;
  else
    angle = dy > 0 ? 180 - t : 180 + t;
  // Just below the right-hand axis t rounds to 0 and gives 360, which would index past the
  // 360-entry gradient table.
  return angle == 360 ? 0 : angle;
}

}  // namespace nelvo::panels
