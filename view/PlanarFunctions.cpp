#include "view/PlanarFunctions.h"

#include <cmath>
#include <numbers>

namespace nelvo::view {

namespace {

// Writes (dx, dy) / |d| into the x and y of target, or (0, 0) for a d too
// short to give a direction.
void writeUnit(double dx, double dy, TVector& target) {
  const double squared = dx * dx + dy * dy;
  if (squared < Epsilon) {
    target.SetX(0);
    target.SetY(0);
    return;
  }
  const double length = std::sqrt(squared);
  target.SetX(dx / length);
  target.SetY(dy / length);
}

}  // namespace

// Gives what adding and subtracting 360 one turn at a time gives, in
// bounded time: whole turns off a value are exact, so fmod removes them all
// at once, and only the last step into [0, 360) may round, as it did.
double NormalizePhi(double phi) {
  if (!std::isfinite(phi))
    return phi;
  if (phi < 0) {
    phi = std::fmod(phi, 360.0);
    phi = phi < 0 ? phi + 360.0 : 0.0;
  }
  if (phi > 360.0) {
    phi = std::fmod(phi, 360.0);
    if (phi == 0)
      phi = 360.0;
  }
  return phi;
}

void CalcV(const TVector& p1, const TVector& p2, TVector& v) {
  v.Copy(TVector(p2, p1));
}

void CalcN0pos(const TVector& p1, const TVector& p2, TVector& n0) {
  writeUnit(-(double{p2.my} - p1.my), double{p2.mx} - p1.mx, n0);
}

void CalcN0neg(const TVector& p1, const TVector& p2, TVector& n0) {
  writeUnit(-(double{p1.my} - p2.my), double{p1.mx} - p2.mx, n0);
}

void NormalizeVector(const TVector& v, TVector& v0) {
  writeUnit(v.mx, v.my, v0);
}

double CalcAbstand(const TVector& p1, const TVector& p2) {
  const double dx = double{p2.mx} - p1.mx;
  const double dy = double{p2.my} - p1.my;
  return std::sqrt(dx * dx + dy * dy);
}

double CalcPhi(const TVector& v) {
  if (std::fabs(v.mx) < Epsilon)
    return v.my > 0 ? 90.0 : 270.0;
  const double t = std::atan(double{v.my} / v.mx) * 180.0 / std::numbers::pi;
  if (v.mx < 0)
    return t + 180.0;
  return v.my >= 0 ? t : t + 360.0;
}

double PhiVToW(const TVector& v, const TVector& w) {
  const double d = CalcPhi(w) - CalcPhi(v);
  if (std::fabs(d) < EpsilonE3)
    return 0;
  return d >= 0 ? d : d + 360.0;
}

}  // namespace nelvo::view
