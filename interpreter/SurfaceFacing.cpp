/*
 * Generates the outline of a rectangle centred on the origin and the meander that faces it. The
 * meander starts at the lower left, runs alternately right and left while climbing in Y, and hands
 * its end point back to the caller.
 */
#include "interpreter/SurfaceFacing.h"

#include <cmath>

#include "platform/Translate.h"

namespace nelvo::interp {

int32_t TMRectSurface::GenerateContourShape(int32_t aN, int32_t aPl, double aL, double aB,
                                            double /*aR*/, uint8_t /*EdgeClean*/,
                                            core::TCncObjectList* Contour) {
  if (Contour == nullptr) {
    return -1;
  }
  TContourBuilder b(aN, aPl, *Contour);
  b.MoveTo(-aL / 2, aB / 2);
  b.LineTo(aL / 2, aB / 2);
  b.LineTo(aL / 2, -aB / 2);
  b.LineTo(-aL / 2, -aB / 2);
  b.LineTo(-aL / 2, aB / 2);
  return 0;
}

int32_t TMRectSurface::GenerateShape(int32_t aN, int32_t aPl, double aL, double aB, double /*aR*/,
                                     double aOverlap, core::TCncObjectList* Contour,
                                     core::TCVector& PEnd) {
  if (Contour == nullptr) {
    return -1;
  }
  const double d = md;
  if (d / 2 < mOverlap) {
    Warn(123, platform::tr("size of overlap larger than tool radius "));
    return -1;
  }
  const double s = d - aOverlap;
  // A step near 0 would make the pass count below explode.
  if (s <= 0.0001) {
    Warn(123, platform::tr("Overlap parameter exceeds radius of mill"));
    return -1;
  }
  // Width 45, tool 10 and overlap 2 give s = 8, count = trunc(5.375) = 5 and c = 5. The count
  // stays a double until the cap is checked, as casting a huge value to an integer is undefined.
  const double count = std::trunc((aB - d) / s + 1);
  const double c = aB - count * s;
  if (c < 0 || !WithinCap(count * 2 + 2)) {
    return -1;
  }
  const auto n = static_cast<int64_t>(count);
  const double L = aL;
  TContourBuilder b(aN, aPl, *Contour);
  auto y = [&](int64_t k) { return -aB / 2 + d / 2 + static_cast<double>(k) * s; };
  auto rise = [&](double y1, double y2) {
    // Up to the next pass at the end the last pass reached.
    const bool right = b.x() > 0;
    b.ArcTo(b.x(), y2, b.x(), (y1 + y2) / 2, !right);
  };
  if (n >= 1) {
    b.MoveTo(-L / 2, y(0));
    for (int64_t k = 0; k < n; ++k) {
      if (k > 0) {
        rise(y(k - 1), y(k));
      }
      b.LineTo(b.x() < 0 ? L / 2 : -L / 2, y(k));
    }
    if (c > 0) {
      // The extra pass puts the tool's edge on the upper border: in the example it runs at 17.5, 3
      // above the fifth pass at 14.5.
      const double top = aB / 2 - d / 2;
      rise(y(n - 1), top);
      b.LineTo(b.x() < 0 ? L / 2 : -L / 2, top);
    }
  } else {
    // A width below the tool diameter needs just one pass along the middle.
    b.MoveTo(-L / 2, 0);
    b.LineTo(L / 2, 0);
  }
  // The end side depends on the number of passes; the early returns leave PEnd untouched.
  PEnd = core::TCVector(b.x(), b.y(), 0, 0);
  return -1;
}

}  // namespace nelvo::interp
