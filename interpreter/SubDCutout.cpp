/*
 * Builds the closed outline of a rounded trapezoid and measures how far a point lies from it. The
 * methods rest on one figure, the trapezoid of the corner centres grown by the corner radius, so
 * its formulas must stay equal in each of them or the checks no longer match the path.
 */
#include "interpreter/SubDCutout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/Translate.h"

namespace nelvo::interp {

namespace {

double Tan(double degrees) {
  return std::tan(degrees * std::numbers::pi / 180.0);
}

}  // namespace

int32_t TMSubD::GenerateShape(int32_t aN, int32_t aPl, double aL, double aB, double aR,
                              uint8_t /*EdgeClean*/, core::TCncObjectList* Contour) {
  if (Contour == nullptr) {
    return -1;
  }
  const double delta = mDetha * std::numbers::pi / 180.0;
  const double R = aR;
  const double A = (aL - 2 * R) / 2;
  const double H = (aB - 2 * R) / 2;
  // With a positive lean the bottom is the narrower side: length 40, width 20, radius 2 and 10
  // degrees give A = 18, H = 8 and o = 18 - 16 x 0.176 = 15.18.
  const double o = A - (aB - 2 * R) * Tan(mDetha);
  // (-c, -s) is the left side's outward normal times R, so the slanted lines meet the corner arcs
  // without a kink.
  const double c = R * std::cos(delta);
  const double s = R * std::sin(delta);
  TContourBuilder b(aN, aPl, *Contour);
  b.MoveTo(-A, H + R);
  b.ArcTo(-A - c, H - s, -A, H);
  b.LineTo(-o - c, -H - s);
  b.ArcTo(-o, -H - R, -o, -H);
  b.LineTo(o, -H - R);
  b.ArcTo(o + c, -H - s, o, -H);
  b.LineTo(A + c, H - s);
  b.ArcTo(A, H + R, A, H);
  b.LineTo(-A, H + R);
  return -1;
}

bool TMSubD::ShapeAcceptable() const {
  if (!CheckSize(false, true)) {
    return false;
  }
  const double o = (mL - 2 * mR) / 2 - (mB - 2 * mR) * Tan(mDetha);
  // Below 0 the two bottom corner centres would change places and the slanted sides would cross.
  if (o < 0) {
    Error(ERR_SHAPE_SIZE, platform::tr("Tool diameter plus allowance exceeds size of shape"));
    return false;
  }
  // A smaller corner radius would give the roughing arcs a negative radius.
  if (mR < md / 2 + mds) {
    Error(800, platform::tr("Check radius for pocket."));
    return false;
  }
  return true;
}

double TMSubD::OutlineDistance(double x, double y) const {
  // Turning the point back by mPhi lets the edges stay in the unrotated frame.
  const double rad = -mPhi * std::numbers::pi / 180.0;
  const double dx = x - mP.x();
  const double dy = y - mP.y();
  const double px = dx * std::cos(rad) - dy * std::sin(rad);
  const double py = dx * std::sin(rad) + dy * std::cos(rad);
  // The outline is the trapezoid of the corner centres grown by R.
  const double A = (mL - 2 * mR) / 2;
  const double H = (mB - 2 * mR) / 2;
  const double o = A - (mB - 2 * mR) * Tan(mDetha);
  const std::array<std::array<double, 2>, 4> v{{{-A, H}, {-o, -H}, {o, -H}, {A, H}}};
  double inside = -1e300;
  double outside = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    const auto& p = v[i];
    const auto& q = v[(i + 1) % v.size()];
    const double ex = q[0] - p[0];
    const double ey = q[1] - p[1];
    const double len = std::hypot(ex, ey);
    // Counter-clockwise order: the outward normal is (ey, -ex).
    const double side = len > 0 ? ((px - p[0]) * ey - (py - p[1]) * ex) / len : -1e300;
    inside = std::max(inside, side);
    const double t =
        len > 0 ? std::clamp(((px - p[0]) * ex + (py - p[1]) * ey) / (len * len), 0.0, 1.0) : 0;
    const double dist = std::hypot(px - p[0] - t * ex, py - p[1] - t * ey);
    outside = i == 0 ? dist : std::min(outside, dist);
  }
  // Inside the trapezoid the nearest edge line counts, outside it the nearest edge point, which
  // rounds the corners. The result is negative within the outline: the centre of the 40 x 20
  // example gives -8 - 2 = -10.
  return (inside > 0 ? outside : inside) - mR;
}

}  // namespace nelvo::interp
