#include "modeller/cam/CamCode.h"

#include <cmath>

#include "view/PlanarFunctions.h"

namespace nelvo::modeller {

using view::CalcAbstand;
using view::PhiVToW;
using view::TVector;

namespace {

// Below this R^2 - d^2 a line misses the circle (d: the centre's distance
// from the line); between it and 0 it touches at the foot point.
constexpr double kMissLimit = -0.0001;

// How deep a nearly straight inside corner taken for straight on may cut
// into the next element: half the tolerance of the offset path.
constexpr double kStraightOnDepth = 0.0005;
// Below this cross product of two lines (mm^2) they do not cross.
constexpr double kParallel = 1e-12;

void setXY(TVector& target, double x, double y) {
  target.SetX(x);
  target.SetY(y);
}

void setXY(TVector& target, const TVector& source) {
  setXY(target, source.x(), source.y());
}

// p + k d in XY, the z of p.
TVector along(const TVector& p, const TVector& d, double k) {
  return TVector(double{p.x()} + k * d.x(), double{p.y()} + k * d.y(), p.z());
}

// a - b with all three axes.
TVector minus(const TVector& a, const TVector& b) {
  return TVector(a, b);
}

TVector unit(const TVector& v) {
  TVector u;
  view::NormalizeVector(v, u);
  return u;
}

// Unit left and right normals of a -> b, normalised once more.
TVector leftNormal(const TVector& a, const TVector& b) {
  TVector n;
  view::CalcN0pos(a, b, n);
  return unit(n);
}

TVector rightNormal(const TVector& a, const TVector& b) {
  TVector n;
  view::CalcN0neg(a, b, n);
  return unit(n);
}

double cross(const TVector& a, const TVector& b) {
  return double{a.x()} * b.y() - double{a.y()} * b.x();
}

double dot(const TVector& a, const TVector& b) {
  return double{a.x()} * b.x() + double{a.y()} * b.y();
}

// Of two candidates, the one nearer to p; the tie goes to the second.
const TVector& nearerTo(const TVector& p, const TVector& s1, const TVector& s2) {
  return CalcAbstand(p, s2) > CalcAbstand(p, s1) ? s1 : s2;
}

// Of two crossings of a line's offset with an arc's offset circle, the one
// where the tool can change over: leaving the line (intoArc), the circle
// must head away from the line there, towards the tool's side N; reaching
// the line from the arc, it must head towards it. The other crossing
// would cut back into the band of width r along the line. A choice that
// already changes over, or two crossings that cannot be told apart, stay.
void changeOverCrossing(TVector& S, const TVector& S1, const TVector& S2, int count,
                        const TVector& M, bool clockwise, const TVector& N, bool intoArc) {
  if (count != 2)
    return;
  auto heading = [&](const TVector& p) {
    const double rx = double{p.x()} - M.x(), ry = double{p.y()} - M.y();
    const double tx = clockwise ? ry : -ry, ty = clockwise ? -rx : rx;
    return (intoArc ? 1 : -1) * (tx * N.x() + ty * N.y());
  };
  const bool first = S.x() == S1.x() && S.y() == S1.y();
  const TVector& other = first ? S2 : S1;
  if (heading(S) < -1e-9 && heading(other) > 1e-9)
    setXY(S, other);
}

}  // namespace

void CalcSPLineCircle(const TVector& M, double R, const TVector& P1, const TVector& P2, TVector& S1,
                      TVector& S2, int& AnzahlSP) {
  const double dx = double{P2.x()} - P1.x();
  const double dy = double{P2.y()} - P1.y();
  if (std::fabs(dx) < view::EpsilonE3) {
    const double D = R * R - std::pow(double{P1.x()} - M.x(), 2);
    if (D > 0) {
      AnzahlSP = 2;
      setXY(S1, P1.x(), double{M.y()} + std::sqrt(D));
      setXY(S2, P2.x(), double{M.y()} - std::sqrt(D));
    } else if (D > kMissLimit) {
      AnzahlSP = 1;
      setXY(S1, P1.x(), M.y());
      S2 = S1;
    } else {
      AnzahlSP = 0;
    }
    return;
  }
  if (std::fabs(dy) <= view::EpsilonE3) {
    const double D = R * R - std::pow(double{M.y()} - P1.y(), 2);
    if (D > 0) {
      AnzahlSP = 2;
      setXY(S1, double{M.x()} - std::sqrt(D), P1.y());
      setXY(S2, double{M.x()} + std::sqrt(D), P1.y());
    } else if (D > kMissLimit) {
      AnzahlSP = 1;
      setXY(S1, M.x(), P1.y());
      setXY(S2, M.x(), P1.y());
    } else {
      AnzahlSP = 0;
      setXY(S1, 0, 0);
      setXY(S2, 0, 0);
    }
    return;
  }
  const double m = dy / dx;
  const double c = P1.y() - m * P1.x();
  const double A = m * m + 1;
  const double B = 2 * m * (c - M.y()) - 2 * double{M.x()};
  const double C = std::pow(c - M.y(), 2) - R * R + std::pow(double{M.x()}, 2);
  const double D = B * B - 4 * A * C;
  // D / 4A is R^2 - d^2: a line that misses by more than the tolerance of
  // the axis-parallel cases has no point, not the foot point.
  if (D / (4 * A) <= kMissLimit) {
    AnzahlSP = 0;
    return;
  }
  double s = 0;
  if (D >= 0) {
    AnzahlSP = 2;
    s = std::sqrt(D);
  } else {
    AnzahlSP = 1;
  }
  const double x1 = (s - B) / (2 * A);
  const double x2 = (-B - s) / (2 * A);
  setXY(S1, x1, c + m * x1);
  setXY(S2, x2, c + m * x2);
}

void CalcSPCircleCircle(const TVector& M1, const TVector& M2, double R1, double R2, TVector& S1,
                        TVector& S2, int& AnzahlSP, double& myc1, double& myh) {
  const TVector U = unit(minus(M2, M1));
  const TVector N = leftNormal(M1, M2);
  const double dist = CalcAbstand(M1, M2);
  if (dist <= view::Epsilon) {
    AnzahlSP = 3;
    return;
  }
  if (dist > R1 + R2 + view::Epsilon || dist < std::fabs(R1 - R2) - view::Epsilon) {
    AnzahlSP = 0;
    return;
  }
  if (dist == R1 + R2 || dist == std::fabs(R1 - R2)) {
    // The foot of the crossing below with no height: R1 towards M2 for
    // circles touching from outside, R1 away from M2 for a smaller first
    // circle touching the second from inside.
    AnzahlSP = 1;
    setXY(S1, along(M1, U, (R1 * R1 + dist * dist - R2 * R2) / (2 * dist)));
    return;
  }
  if (R1 * dist == 0) {
    AnzahlSP = 3;
    return;
  }
  AnzahlSP = 2;
  const double cosAlpha = (R1 * R1 + dist * dist - R2 * R2) / (2 * R1 * dist);
  const double c1 = R1 * cosAlpha;
  const double h = std::sqrt(std::max(0.0, R1 * R1 - c1 * c1));
  myc1 = c1;
  myh = h;
  const TVector foot = along(M1, U, c1);
  setXY(S1, along(foot, N, h));
  setXY(S2, along(foot, N, -h));
}

void CalcLineLine(const TVector& P1, const TVector& P2, const TVector& P3, double rFraeser,
                  int RadiusKorrektur, TVector& S1, TVector& S2, int& AnzahlSP, bool& mitKreis) {
  const double r = rFraeser;
  if (RadiusKorrektur == 40 || r <= 0) {
    S1.Copy(P2);
    mitKreis = false;
    AnzahlSP = 1;
    return;
  }
  const TVector a = minus(P2, P1);
  const TVector b = minus(P3, P2);
  const bool left = RadiusKorrektur == 41;
  const TVector N1 = left ? leftNormal(P1, P2) : rightNormal(P1, P2);
  const TVector N2 = left ? leftNormal(P2, P3) : rightNormal(P2, P3);
  const TVector P1s = along(P1, N1, r);
  const TVector P2s = along(P2, N1, r);
  const TVector P3s = along(P2, N2, r);
  const double phi = PhiVToW(a, b);
  const double det = cross(a, b);
  auto connectingArc = [&] {
    AnzahlSP = 2;
    mitKreis = true;
    setXY(S1, P2s);
    setXY(S2, P3s);
  };
  auto intersection = [&] {
    AnzahlSP = 1;
    mitKreis = false;
    const double lambda = cross(minus(P3s, P1s), b) / det;
    setXY(S1, along(P1s, a, lambda));
  };
  auto straightOn = [&] {
    AnzahlSP = 1;
    mitKreis = false;
    setXY(S1, P2s);
  };
  // Taken for straight on, a nearly straight inside corner starts the next
  // offset at P2', r (1 - cos phi) on the contour's side of its own line;
  // deeper than kStraightOnDepth the offsets are cut where they cross. (A
  // right turn's connecting arc for a tool on the right would run the long
  // way round, a full turn about the corner, unless it is left out.)
  const bool crossable = std::fabs(det) > kParallel && r * (1 - dot(N1, N2)) > kStraightOnDepth;
  if (left) {
    if (phi >= 180)
      connectingArc();
    else if ((phi <= DphiMax || std::fabs(det) <= view::EpsilonE3) && !crossable)
      straightOn();
    else
      intersection();
    return;
  }
  if (phi > 0 && phi <= 180)
    connectingArc();
  else if (std::fabs(det) <= 0.01 && (phi == 0 || !crossable))
    phi == 0 ? connectingArc() : straightOn();
  else
    intersection();
}

void CalcLineCircleG02(const TVector& P1, const TVector& P2, const TVector& M, double rFraeser,
                       int RadiusKorrektur, double& R, double& RStrich, TVector& P2Strich,
                       TVector& S, int& AnzahlSP, bool& MitKreis) {
  const double r = rFraeser;
  R = CalcAbstand(P2, M);
  const TVector t = minus(P2, P1);
  const TVector k0 = unit(minus(P2, M));
  const double phi = PhiVToW(t, minus(P2, M));
  if (RadiusKorrektur == 40) {
    AnzahlSP = 1;
    MitKreis = false;
    setXY(S, P2);
    RStrich = R;
    setXY(P2Strich, P2);
    return;
  }
  const bool left = RadiusKorrektur == 41;
  RStrich = left ? R + r : R - r;
  const TVector N = left ? leftNormal(P1, P2) : rightNormal(P1, P2);
  const TVector P1s = along(P1, N, r);
  setXY(P2Strich, along(P2, N, r));
  TVector S1, S2;
  if (left) {
    if (phi < 90 || phi > 270) {
      MitKreis = true;
      setXY(S, along(P2, k0, r));
      AnzahlSP = 1;
      return;
    }
    MitKreis = false;
    CalcSPLineCircle(M, RStrich, P1s, P2Strich, S1, S2, AnzahlSP);
    setXY(S, nearerTo(P1, S1, S2));
    changeOverCrossing(S, S1, S2, AnzahlSP, M, true, N, true);
    setXY(P2Strich, S);
    return;
  }
  if (phi > 90 && phi <= 270) {
    MitKreis = true;
    setXY(S, along(P2, k0, -r));
    AnzahlSP = 1;
    return;
  }
  MitKreis = false;
  CalcSPLineCircle(M, RStrich, P1s, P2Strich, S1, S2, AnzahlSP);
  // The offsets meet at the crossing next to the junction; the other one
  // lies on the far side of the arc's circle.
  setXY(S, nearerTo(P2, S1, S2));
  changeOverCrossing(S, S1, S2, AnzahlSP, M, true, N, true);
}

void CalcLineCircleG03(const TVector& P1, const TVector& P2, const TVector& M, double rFraeser,
                       int RadiusKorrektur, double& R, double& RStrich, TVector& P2Strich,
                       TVector& S, int& AnzahlSP, bool& MitKreis) {
  const double r = rFraeser;
  R = CalcAbstand(P2, M);
  const TVector t = minus(P2, P1);
  const TVector k0 = unit(minus(P2, M));
  const double phi = PhiVToW(t, minus(P2, M));
  if (RadiusKorrektur == 40) {
    AnzahlSP = 1;
    MitKreis = false;
    setXY(S, P2);
    setXY(P2Strich, S);
    return;
  }
  const bool left = RadiusKorrektur == 41;
  RStrich = left ? R - r : R + r;
  const TVector N = left ? leftNormal(P1, P2) : rightNormal(P1, P2);
  const TVector P1s = along(P1, N, r);
  setXY(P2Strich, along(P2, N, r));
  TVector S1, S2;
  if (left) {
    if (phi < 90 || phi >= 270) {
      MitKreis = false;
      CalcSPLineCircle(M, RStrich, P1s, P2Strich, S1, S2, AnzahlSP);
      setXY(S, nearerTo(P2, S1, S2));
      changeOverCrossing(S, S1, S2, AnzahlSP, M, false, N, true);
    } else {
      MitKreis = true;
      setXY(S, along(P2, k0, -r));
      AnzahlSP = 1;
    }
    return;
  }
  if (phi < 90 || phi > 270) {
    AnzahlSP = 1;
    MitKreis = true;
    setXY(S, along(P2, k0, r));
  } else {
    MitKreis = false;
    CalcSPLineCircle(M, RStrich, P1s, P2Strich, S1, S2, AnzahlSP);
    setXY(S, nearerTo(P1, S1, S2));
    changeOverCrossing(S, S1, S2, AnzahlSP, M, false, N, true);
  }
}

void CalcCircleLineG03(const TVector& P1, const TVector& P2, const TVector& M, double rFraeser,
                       int RadiusKorrektur, double& R, double& RStrich, TVector& P1Strich,
                       TVector& S, int& AnzahlSP, bool& MitKreis) {
  const double r = rFraeser;
  AnzahlSP = 1;
  R = CalcAbstand(P1, M);
  const TVector k = minus(P1, M);
  const TVector k0 = unit(k);
  const TVector t = minus(P2, P1);
  const TVector t0 = unit(t);
  if (RadiusKorrektur == 40) {
    AnzahlSP = 1;
    MitKreis = false;
    setXY(S, P1);
    RStrich = R;
    return;
  }
  const bool left = RadiusKorrektur == 41;
  const bool samePoint = P1.x() == P2.x() && P1.y() == P2.y();
  RStrich = left ? R - r : R + r;
  const TVector N = left ? leftNormal(P1, P2) : rightNormal(P1, P2);
  setXY(P1Strich, along(P1, N, r));
  const TVector P2s = along(P2, N, r);
  TVector S1, S2;
  if (left) {
    if (samePoint) {
      setXY(P1Strich, along(P1, t0, r));
      AnzahlSP = 1;
      MitKreis = false;
      setXY(S, P1Strich);
      return;
    }
    const double phi = PhiVToW(k, t);
    if (phi < 90 || phi >= 270) {
      MitKreis = true;
      setXY(S, along(M, k0, RStrich));
    } else {
      MitKreis = false;
      CalcSPLineCircle(M, RStrich, P1Strich, P2s, S1, S2, AnzahlSP);
      setXY(S, nearerTo(P1, S1, S2));
      changeOverCrossing(S, S1, S2, AnzahlSP, M, false, N, false);
    }
    return;
  }
  if (samePoint) {
    setXY(P1Strich, along(P1, k0, r));
    AnzahlSP = 1;
    MitKreis = false;
    setXY(S, P1Strich);
    return;
  }
  const double phi = PhiVToW(t, k);
  if (phi <= 90 || phi >= 270) {
    MitKreis = false;
    CalcSPLineCircle(M, RStrich, P1Strich, P2s, S1, S2, AnzahlSP);
    // The crossing next to the junction; the other one lies across the
    // arc's circle.
    setXY(S, nearerTo(P1, S1, S2));
    changeOverCrossing(S, S1, S2, AnzahlSP, M, false, N, false);
  } else {
    MitKreis = true;
    setXY(S, along(P1, k0, r));
  }
}

void CalcCircleLineG02(const TVector& P1, const TVector& P2, const TVector& M, double rFraeser,
                       int RadiusKorrektur, double& R, double& RStrich, TVector& P1Strich,
                       TVector& S, int& AnzahlSP, bool& MitKreis) {
  const double r = rFraeser;
  AnzahlSP = 1;
  R = CalcAbstand(P1, M);
  const TVector k = minus(P1, M);
  const TVector k0 = unit(k);
  const TVector t = minus(P2, P1);
  const TVector t0 = unit(t);
  const double phi = PhiVToW(k, t);
  if (RadiusKorrektur == 40) {
    AnzahlSP = 1;
    MitKreis = false;
    setXY(S, P1);
    RStrich = R;
    return;
  }
  const bool left = RadiusKorrektur == 41;
  const bool samePoint = P1.x() == P2.x() && P1.y() == P2.y();
  RStrich = left ? R + r : R - r;
  const TVector N = left ? leftNormal(P1, P2) : rightNormal(P1, P2);
  setXY(P1Strich, along(P1, N, r));
  const TVector P2s = along(P2, N, r);
  TVector S1, S2;
  if (left) {
    if (samePoint) {
      AnzahlSP = 1;
      MitKreis = false;
      setXY(S, P1Strich);
      return;
    }
    if (phi > 90 && phi < 270) {
      MitKreis = true;
      AnzahlSP = 3;
      setXY(S, along(M, k0, RStrich));
    } else if (phi == 270) {
      MitKreis = false;
      AnzahlSP = 4;
      setXY(S, along(M, k0, RStrich));
    } else {
      MitKreis = false;
      CalcSPLineCircle(M, RStrich, P1Strich, P2s, S1, S2, AnzahlSP);
      const double d1 = PhiVToW(t, minus(P1, S1));
      const double d2 = PhiVToW(t, minus(P1, S2));
      setXY(S, d1 >= d2 ? S2 : S1);
      changeOverCrossing(S, S1, S2, AnzahlSP, M, true, N, false);
      if (AnzahlSP == 0) {
        setXY(S, along(M, k0, RStrich));
        AnzahlSP = 5;
      }
    }
    return;
  }
  if (samePoint) {
    setXY(P1Strich, along(P1, t0, -r));
    AnzahlSP = 1;
    MitKreis = false;
    setXY(S, P1Strich);
    return;
  }
  if (phi <= 90 || phi > 270) {
    MitKreis = true;
    AnzahlSP = 1;
    setXY(S, along(M, k0, RStrich));
  } else {
    MitKreis = false;
    CalcSPLineCircle(M, RStrich, P1Strich, P2s, S1, S2, AnzahlSP);
    const double e1 = PhiVToW(t, minus(P1, S1));
    const double e2 = PhiVToW(t, minus(P2, S2));
    setXY(S, e2 > e1 ? S1 : S2);
    changeOverCrossing(S, S1, S2, AnzahlSP, M, true, N, false);
  }
}

namespace {

enum class ArcPair { G02G02, G02G03, G03G02, G03G03 };

// The four arc-arc junctions share everything but their offset radii, their
// test for a connecting arc and the choice among the intersections.
void circleCircle(ArcPair pair, const TVector& M1, const TVector& M2, const TVector& P2, double r,
                  int RadiusKorrektur, double& R1, double& R2, double& R1Strich, double& R2Strich,
                  TVector& S1, TVector& S2, int& AnzahlSP, bool& MitKreis) {
  const bool firstCw = pair == ArcPair::G02G02 || pair == ArcPair::G02G03;
  const bool secondCw = pair == ArcPair::G02G02 || pair == ArcPair::G03G02;
  const bool left = RadiusKorrektur == 41;
  AnzahlSP = 1;
  R1 = CalcAbstand(P2, M1);
  R2 = CalcAbstand(P2, M2);
  // The tool lies away from a clockwise arc's centre on the left.
  R1Strich = firstCw == left ? R1 + r : R1 - r;
  R2Strich = secondCw == left ? R2 + r : R2 - r;
  const TVector k1 = minus(P2, M1);
  const TVector k2 = minus(P2, M2);
  TVector u1 = unit(k1);
  TVector u2 = unit(k2);
  const TVector t1 = firstCw ? rightNormal(M1, P2) : leftNormal(M1, P2);
  const TVector t2 = secondCw ? rightNormal(M2, P2) : leftNormal(M2, P2);

  bool arc = false;
  double s1 = 1, s2 = 1;  // the signs of u1 and u2 in the arc's ends
  switch (pair) {
    case ArcPair::G02G02:
      if (left) {
        arc = PhiVToW(k1, k2) > 180;
      } else {
        u1 = unit(minus(M1, P2));
        u2 = unit(minus(M2, P2));
        // A left turn is the outside corner for a tool on the right.
        const double phi = PhiVToW(minus(M1, P2), minus(M2, P2));
        arc = phi > 0 && phi <= 180;
      }
      break;
    case ArcPair::G02G03:
      arc = left ? PhiVToW(t1, t2) >= 180 : PhiVToW(k1, k2) > 180;
      (left ? s2 : s1) = -1;
      break;
    case ArcPair::G03G02:
      arc = PhiVToW(left ? t1 : k1, left ? t2 : k2) > 180;
      (left ? s1 : s2) = -1;
      break;
    case ArcPair::G03G03:
      if (left) {
        arc = PhiVToW(t1, t2) >= 180;
        s1 = s2 = -1;
      } else {
        // A left turn is the outside corner for a tool on the right.
        const double phi = PhiVToW(k1, k2);
        arc = phi > 0 && phi <= 180;
      }
      break;
  }
  if (arc) {
    MitKreis = true;
    setXY(S1, along(P2, u1, s1 * r));
    setXY(S2, along(P2, u2, s2 * r));
    return;
  }
  MitKreis = false;
  TVector I1, I2;
  double c1 = 0, h = 0;
  int count = 0;
  CalcSPCircleCircle(M1, M2, R1Strich, R2Strich, I1, I2, count, c1, h);
  if (pair == ArcPair::G02G02) {
    if (!left) {
      // The offsets meet where the circles cross, not on the first one's
      // radius through the junction (u1 is the unit of M1 - P2 here).
      setXY(S1, count == 2 ? nearerTo(P2, I1, I2) : along(M1, u1, -R1Strich));
      AnzahlSP = count;
    } else if (count == 3) {
      AnzahlSP = 1;
      setXY(S1, along(M1, u1, R1Strich));
    } else {
      setXY(S1, I1);
      AnzahlSP = count;
    }
    return;
  }
  AnzahlSP = count;
  if (count == 1 || count == 3) {
    AnzahlSP = 1;
    setXY(S1, along(M1, u1, R1Strich));
  } else if (count == 2) {
    const bool tieToFirst = pair == ArcPair::G02G03 && !left;
    const double d1 = CalcAbstand(P2, I1), d2 = CalcAbstand(P2, I2);
    setXY(S1, (tieToFirst ? d2 >= d1 : d2 > d1) ? I1 : I2);
  }
}

}  // namespace

void CalcCircleCircleG02G02(const TVector& M1, const TVector& M2, const TVector& P2,
                            double rFraeser, int RadiusKorrektur, double& R1, double& R2,
                            double& R1Strich, double& R2Strich, TVector& S1, TVector& S2,
                            int& AnzahlSP, bool& MitKreis) {
  circleCircle(ArcPair::G02G02, M1, M2, P2, rFraeser, RadiusKorrektur, R1, R2, R1Strich, R2Strich,
               S1, S2, AnzahlSP, MitKreis);
}

void CalcCircleCircleG02G03(const TVector& M1, const TVector& M2, const TVector& P2,
                            double rFraeser, int RadiusKorrektur, double& R1, double& R2,
                            double& R1Strich, double& R2Strich, TVector& S1, TVector& S2,
                            int& AnzahlSP, bool& MitKreis) {
  circleCircle(ArcPair::G02G03, M1, M2, P2, rFraeser, RadiusKorrektur, R1, R2, R1Strich, R2Strich,
               S1, S2, AnzahlSP, MitKreis);
}

void CalcCircleCircleG03G02(const TVector& M1, const TVector& M2, const TVector& P2,
                            double rFraeser, int RadiusKorrektur, double& R1, double& R2,
                            double& R1Strich, double& R2Strich, TVector& S1, TVector& S2,
                            int& AnzahlSP, bool& MitKreis) {
  circleCircle(ArcPair::G03G02, M1, M2, P2, rFraeser, RadiusKorrektur, R1, R2, R1Strich, R2Strich,
               S1, S2, AnzahlSP, MitKreis);
}

void CalcCircleCircleG03G03(const TVector& M1, const TVector& M2, const TVector& P2,
                            double rFraeser, int RadiusKorrektur, double& R1, double& R2,
                            double& R1Strich, double& R2Strich, TVector& S1, TVector& S2,
                            int& AnzahlSP, bool& MitKreis) {
  circleCircle(ArcPair::G03G03, M1, M2, P2, rFraeser, RadiusKorrektur, R1, R2, R1Strich, R2Strich,
               S1, S2, AnzahlSP, MitKreis);
}

}  // namespace nelvo::modeller
