#pragma once

#include "core/CVector.h"

// Plane vector, angle and intersection functions of radius compensation.
// They work in x/y: outputs are the caller's vectors, written in x and y
// only (CalcV also in z), so every output keeps the z and a it was given.
// Angles are degrees, counter-clockwise from +x, in [0, 360).
namespace nelvo::interp {

using core::TCVector;

// V := P2 - P1 in x, y and z.
void CalcV(const TCVector& P1, const TCVector& P2, TCVector& V);
// Unit left normal of P1-to-P2; (0, 0) for a segment without length.
void CalcN0pos(const TCVector& P1, const TCVector& P2, TCVector& N0);
// Unit right normal of P1-to-P2; (0, 0) for a segment without length.
void CalcN0neg(const TCVector& P1, const TCVector& P2, TCVector& N0);
// v scaled to length 1; (0, 0) for the zero vector. v0 may be v.
void NormalizeVector(const TCVector& v, TCVector& v0);
// Distance in x/y.
double CalcAbstand(const TCVector& P1, const TCVector& P2);
// Direction of v; 270 for the zero vector.
double CalcPhi(const TCVector& v);
// Counter-clockwise turn from V to W in [0, 360); 0 for directions less than
// 0.001 degrees apart, so a small right turn gives just below 360.
double PhiVToW(const TCVector& V, const TCVector& W);

// Degrees swept by an arc around M from P1 to P2, clockwise or not, in
// (0, 360]: ends on the same ray make the full circle.
double ArcSweep(const TCVector& M, const TCVector& P1, const TCVector& P2, bool clockwise);

// Intersections of the infinite line through P1, P2 with the circle (M, R).
// AnzahlSP: 2 two points, 1 touching (S1 = S2), 0 no point for an
// axis-parallel line, -1 a line that misses (S1 = S2 = foot point).
void CalcSPLineCircle(const TCVector& M, double R, const TCVector& P1, const TCVector& P2,
                      TCVector& S1, TCVector& S2, int& AnzahlSP);

// Intersections of the circles (M1, R1) and (M2, R2). AnzahlSP: 2 two points
// (S1 left of M1-to-M2, S2 right), 1 touching (S1 only), 0 none (nothing
// written), 3 concentric or R1 = 0 (nothing written). myc1 and myh are the
// distance of the chord from M1 and its half length (count 2 only).
void CalcSPCircleCircle(const TCVector& M1, const TCVector& M2, double R1, double R2, TCVector& S1,
                        TCVector& S2, int& AnzahlSP, double& myc1, double& myh);

}  // namespace nelvo::interp
