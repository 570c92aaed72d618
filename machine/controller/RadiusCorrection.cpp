#include "machine/controller/RadiusCorrection.h"

#include <cmath>
#include <numbers>

#include "machine/controller/RoundInt32.h"

namespace nelvo::machine {

namespace {

constexpr double Epsilon = 1e-5;
constexpr int32_t kClockwise = 2;
constexpr int32_t kCounterClockwise = 3;

}  // namespace

double CalcPhi(double vx, double vy) {
  if (std::abs(vx) < Epsilon) {
    return vy > 0 ? 90 : 270;
  }
  double phi = std::atan(vy / vx) * 180 / std::numbers::pi;
  if (vx < 0) {
    phi += 180;
  } else if (vy < 0) {
    phi += 360;
  }
  return phi;
}

double PhiVToW(double vx, double vy, double wx, double wy) {
  const double a = CalcPhi(vx, vy);
  double b = CalcPhi(wx, wy);
  if (a > b) {
    b += 360;
  }
  return b - a;
}

int32_t CalcRadiusCorrection(double x1, double y1, double x2, double y2, double i, double j,
                             int32_t mode, int32_t& inew, int32_t& jnew) {
  inew = RoundInt32(i);
  jnew = RoundInt32(j);
  if (mode != kClockwise && mode != kCounterClockwise) {
    return 2;
  }
  const double R = std::sqrt(i * i + j * j);
  if (R < Epsilon) {
    return 2;
  }
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  const double c = std::sqrt(dx * dx + dy * dy);
  if (c < Epsilon || c / 2 > R) {
    return 2;
  }
  // The sweep from the centre's view: start V, end W.
  const double sweep =
      mode == kClockwise ? PhiVToW(-i, -j, dx - i, dy - j) : PhiVToW(dx - i, dy - j, -i, -j);
  // Seen from start to end, the centre lies right of the chord for a
  // clockwise sweep above 180 degrees or a counter-clockwise one up to 180,
  // left of it otherwise.
  const bool right = (mode == kClockwise) == (sweep > 180);
  const double u = right ? dy / c : -dy / c;
  const double w = right ? -dx / c : dx / c;
  const double h = std::sqrt(R * R - (c / 2) * (c / 2));
  inew = RoundInt32(u * h + dx / 2);
  jnew = RoundInt32(w * h + dy / 2);
  return 0;
}

}  // namespace nelvo::machine
