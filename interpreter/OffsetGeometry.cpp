/*
 * Computes directions, normals, angles and intersections in the XY plane for lines and circles.
 * The functions keep no state and hand results back through reference parameters; only CalcV also
 * sets Z. Angles are in degrees and all rest on CalcPhi, from which PhiVToW and ArcSweep form
 * differences. The two intersection functions report their case in AnzahlSP, which must be read
 * first, because some cases leave the points unwritten.
 */
#include "interpreter/OffsetGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "interpreter/PlanePoint.h"

namespace nelvo::interp {

namespace {

// Squared length below which a segment has no direction. It only catches
// segments that have no length at all: CAM output is full of segments of a
// few micrometres, and each needs its normal or the tool runs on the contour.
constexpr double kNoLengthSquared = 1e-18;

constexpr double kTouchAxisParallel = -0.0001;  // on R^2 minus a squared distance
constexpr double kTouchGeneral = -0.1;          // on the discriminant
constexpr double kConcentric = 0.00001;
constexpr double kCircleGap = 0.00001;

// Scales the left-hand perpendicular of d to length 1. CalcN0pos and CalcN0neg differ only in the
// direction of d they pass, so their normals point to opposite sides.
void WriteNormal(TPlanePoint d, TCVector& N0) {
  const double lengthSquared = d.x * d.x + d.y * d.y;
  if (lengthSquared <= kNoLengthSquared) {
    WriteXY(N0, TPlanePoint());
    return;
  }
  WriteXY(N0, d.Left() * (1 / std::sqrt(lengthSquared)));
}

}  // namespace

// Both differences are taken before V is written, so V may be the same object as P1 or P2.
void CalcV(const TCVector& P1, const TCVector& P2, TCVector& V) {
  const double dz = P2.z() - P1.z();
  WriteXY(V, TPlanePoint(P2) - TPlanePoint(P1));
  V.z() = dz;
}

void CalcN0pos(const TCVector& P1, const TCVector& P2, TCVector& N0) {
  WriteNormal(TPlanePoint(P2) - TPlanePoint(P1), N0);
}

void CalcN0neg(const TCVector& P1, const TCVector& P2, TCVector& N0) {
  WriteNormal(TPlanePoint(P1) - TPlanePoint(P2), N0);
}

// Tests for exactly zero, unlike WriteNormal: a vector of length 1e-10 still gets a direction
// here.
void NormalizeVector(const TCVector& v, TCVector& v0) {
  const TPlanePoint p(v);
  const double lengthSquared = p.x * p.x + p.y * p.y;
  WriteXY(v0, lengthSquared != 0 ? p * (1 / std::sqrt(lengthSquared)) : TPlanePoint());
}

double CalcAbstand(const TCVector& P1, const TCVector& P2) {
  return Distance(TPlanePoint(P1), TPlanePoint(P2));
}

// atan covers only the right half-plane, so the other quadrants are shifted: (-1, 1) gives -45 +
// 180 = 135 and (1, -1) gives -45 + 360 = 315. With x = 0 the quotient is undefined and the sign
// of y decides; the zero vector yields 270.
double CalcPhi(const TCVector& v) {
  const double x = v.x();
  const double y = v.y();
  if (x == 0) {
    return y > 0 ? 90 : 270;
  }
  const double theta = std::atan(y / x) * 180 / std::numbers::pi;
  if (x < 0) {
    return theta + 180;
  }
  return y < 0 ? theta + 360 : theta;
}

// Counterclockwise angle from V to W: from 350 to 10 degrees the difference -340 becomes 20.
double PhiVToW(const TCVector& V, const TCVector& W) {
  const double d = CalcPhi(W) - CalcPhi(V);
  if (std::fabs(d) < 0.001) {
    return 0;
  }
  return d < 0 ? d + 360 : d;
}

// From 350 to 10 degrees the sweep is 20 counterclockwise and 340 clockwise. Equal angles count as
// a full circle, so an arc that ends where it starts is 360 and not 0.
double ArcSweep(const TCVector& M, const TCVector& P1, const TCVector& P2, bool clockwise) {
  const double from = CalcPhi(TCVector(P1.x() - M.x(), P1.y() - M.y(), 0));
  const double to = CalcPhi(TCVector(P2.x() - M.x(), P2.y() - M.y(), 0));
  double sweep = std::fmod(clockwise ? from - to : to - from, 360.0);
  if (sweep < 0) {
    sweep += 360;
  }
  return sweep == 0 ? 360 : sweep;
}

// Treats P1 and P2 as an endless line, so the points may lie outside the segment. AnzahlSP is 2, 1
// for a touch within tolerance, or for a miss 0 on axis-parallel lines and -1 on others.
void CalcSPLineCircle(const TCVector& M, double R, const TCVector& P1, const TCVector& P2,
                      TCVector& S1, TCVector& S2, int& AnzahlSP) {
  const double dx = P2.x() - P1.x();
  const double dy = P2.y() - P1.y();
  if (dx == 0) {
    // Square of half the chord: R^2 minus the squared distance of the centre from the line.
    const double b = R * R - (P1.x() - M.x()) * (P1.x() - M.x());
    if (b > 0) {
      AnzahlSP = 2;
      WriteXY(S1, {P1.x(), M.y() + std::sqrt(b)});
      WriteXY(S2, {P2.x(), M.y() - std::sqrt(b)});
    } else if (b <= kTouchAxisParallel) {
      AnzahlSP = 0;
    } else {
      AnzahlSP = 1;
      WriteXY(S1, {P1.x(), M.y()});
      S2.Assign(&S1);
    }
    return;
  }
  if (dy == 0) {
    const double b = R * R - (M.y() - P1.y()) * (M.y() - P1.y());
    if (b > 0) {
      AnzahlSP = 2;
      // S1 gets the smaller x here, while the general form below puts the larger solution into S1.
      WriteXY(S1, {M.x() - std::sqrt(b), P1.y()});
      WriteXY(S2, {M.x() + std::sqrt(b), P1.y()});
    } else if (b <= kTouchAxisParallel) {
      AnzahlSP = 0;
      WriteXY(S1, {});
      WriteXY(S2, {});
    } else {
      AnzahlSP = 1;
      WriteXY(S1, {M.x(), P1.y()});
      WriteXY(S2, {M.x(), P1.y()});
    }
    return;
  }
  // The slope form, solved for x; a line steeper than 45 degrees is solved
  // for y instead, for the slope form loses all precision near the vertical.
  const bool steep = std::fabs(dy) > std::fabs(dx);
  // Swapping x and y mirrors the problem, which keeps the slope c between -1 and 1; the results
  // are swapped back at the end.
  const TPlanePoint p1 = steep ? TPlanePoint(P1.y(), P1.x()) : TPlanePoint(P1);
  const TPlanePoint m = steep ? TPlanePoint(M.y(), M.x()) : TPlanePoint(M);
  const double c = steep ? dx / dy : dy / dx;
  const double k = p1.y - c * p1.x;
  const double e = k - m.y;
  const double g = 2 * c * e - 2 * m.x;
  const double h = c * c + 1;
  // Discriminant of h*u^2 + g*u + (e^2 - R^2 + m.x^2) = 0, the line put into the circle equation.
  // For R = 5 around the origin and the line y = x, it is 200 and u1 is about 3.54.
  const double D = g * g - 4 * h * (e * e - R * R + m.x * m.x);
  double l = 0;
  if (D >= 0) {
    AnzahlSP = 2;
    l = std::sqrt(D);
  } else {
    // With l left at 0 both points become the line's nearest point to the centre, and they are
    // written even for -1. A discriminant of exactly 0 reports 2 with equal points.
    AnzahlSP = D <= kTouchGeneral ? -1 : 1;
  }
  const double u1 = (l - g) / (2 * h);
  const double u2 = (-g - l) / (2 * h);
  const TPlanePoint s1(u1, k + c * u1);
  const TPlanePoint s2(u2, k + c * u2);
  WriteXY(S1, steep ? TPlanePoint(s1.y, s1.x) : s1);
  WriteXY(S2, steep ? TPlanePoint(s2.y, s2.x) : s2);
}

// myc1 and myh are written only when AnzahlSP is 2. A value of 3 marks a case without definite
// points, such as a shared centre.
void CalcSPCircleCircle(const TCVector& M1, const TCVector& M2, double R1, double R2, TCVector& S1,
                        TCVector& S2, int& AnzahlSP, double& myc1, double& myh) {
  const TPlanePoint m1(M1);
  const TPlanePoint d = TPlanePoint(M2) - m1;
  const double a = d.Length();
  if (a <= kConcentric) {
    AnzahlSP = 3;
    return;
  }
  const TPlanePoint u = d * (1 / a);
  if (a > R1 + R2 + kCircleGap || a < std::fabs(R1 - R2) - kCircleGap) {
    AnzahlSP = 0;
    return;
  }
  // Only an exact touch counts as one point. A near touch within kCircleGap goes on to the
  // two-point case, where the points nearly coincide.
  if (a == R1 + R2 || a == std::fabs(R1 - R2)) {
    AnzahlSP = 1;
    // Touching from inside with the smaller circle first: the point lies
    // behind M1, on the far side from M2.
    const bool behind = a != R1 + R2 && R1 < R2;
    // With R1 = 2, R2 = 5 and a = 3 the point lies 2 behind M1 and so 5 from M2, on both circles.
    WriteXY(S1, m1 + u * (behind ? -R1 : R1));
    return;
  }
  if (R1 == 0) {
    AnzahlSP = 3;
    return;
  }
  AnzahlSP = 2;
  // Distance from M1 along the centre line to the common chord; h is half the chord. R1 = R2 = 5
  // and a = 6 give c1 = 3 and h = 4.
  const double c1 = (R1 * R1 + a * a - R2 * R2) / (2 * a);
  // Within the gap tolerance c1 can exceed R1 slightly, and the clamp then keeps the root at 0.
  const double h = std::sqrt(std::max(R1 * R1 - c1 * c1, 0.0));
  myc1 = c1;
  myh = h;
  WriteXY(S1, m1 + u * c1 + u.Left() * h);
  WriteXY(S2, m1 + u * c1 - u.Left() * h);
}

}  // namespace nelvo::interp
