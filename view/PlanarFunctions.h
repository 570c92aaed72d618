#pragma once

#include "view/Vector.h"

namespace nelvo::view {

// Tolerances of the modeller's toolpath geometry.
constexpr double Epsilon = 1e-05;
constexpr double EpsilonE3 = 0.001;

// Degrees into [0, 360]: 360 stays 360 (and 720 gives 360), 0 stays 0.
// Non-finite angles come back unchanged.
double NormalizePhi(double phi);

// The functions below work in the XY plane; those that write into an
// existing vector set its x and y and leave its z (and a) as they were.

// v := p2 - p1 (x, y and z).
void CalcV(const TVector& p1, const TVector& p2, TVector& v);
// The unit normal (-dy, dx) of d = p2 - p1, to the left of d; (0, 0) when
// the squared length of d is below Epsilon.
void CalcN0pos(const TVector& p1, const TVector& p2, TVector& n0);
// The same for d = p1 - p2: the unit normal to the right of p2 - p1.
void CalcN0neg(const TVector& p1, const TVector& p2, TVector& n0);
// v / |v|; (0, 0) when the squared length is below Epsilon. v0 may be v.
void NormalizeVector(const TVector& v, TVector& v0);
double CalcAbstand(const TVector& p1, const TVector& p2);
// The direction of v in degrees, counter-clockwise from +X, in [0, 360);
// 90 or 270 for an almost vertical v (270 also for the zero vector).
double CalcPhi(const TVector& v);
// The counter-clockwise angle from V to W in degrees, [0, 360); 0 when the
// two directions differ by less than EpsilonE3 before wrapping.
double PhiVToW(const TVector& v, const TVector& w);

}  // namespace nelvo::view
