/*
 * Rotates points by way of polar form: length and direction come from x and y, phi is added in
 * degrees, and sine and cosine give the new point.
 */
#include "interpreter/AngleMath.h"

#include <cmath>
#include <numbers>

namespace nelvo::interp {

double PhiVDeg(double vx, double vy) {
  if (std::fabs(vx) <= 1e-6) {
    return vy > 0 ? 90.0 : 270.0;
  }
  const double a = std::atan(vy / vx) * 180.0 / std::numbers::pi;
  // atan covers only -90 to 90, so the left half is turned round: (-1, 1) gives -45, then 135.
  if (vx < 0) {
    return a + 180.0;
  }
  return vy < 0 ? a + 360.0 : a;
}

double DegToRad(double x) {
  return x / 180.0 * std::numbers::pi;
}

void TransformXY(double x, double y, double xTrans, double yTrans, double phi, double& xt,
                 double& yt) {
  const double r = std::sqrt(x * x + y * y);
  const double angle = DegToRad(PhiVDeg(x, y) + phi);
  xt = r * std::cos(angle) + xTrans;
  yt = r * std::sin(angle) + yTrans;
}

uint16_t SwapWord(uint8_t x, uint8_t y) {
  return static_cast<uint16_t>(x * 256 + y);
}

}  // namespace nelvo::interp
