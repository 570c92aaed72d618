#include "interpreter/CornerPrimitives.h"

#include <cmath>

#include "interpreter/OffsetGeometry.h"
#include "interpreter/PlanePoint.h"

namespace nelvo::interp {

namespace {

constexpr int kNoOffset = 40;
constexpr int kToolLeft = 41;

// Sine of the turn below which two lines count as parallel. It is taken
// relative to the lengths: an absolute bound on the cross product would call
// every corner between two short segments parallel and gouge it.
constexpr double kParallelSine = 1e-8;

TCVector Vec(TPlanePoint p) {
  return TCVector(p.x, p.y, 0);
}

double Turn(TPlanePoint v, TPlanePoint w) {
  return PhiVToW(Vec(v), Vec(w));
}

// Unit normal of a-to-b on the tool side, through the library's normals so
// that every caller shares their no-length rule.
TPlanePoint ToolSideNormal(TPlanePoint a, TPlanePoint b, bool left) {
  TCVector n;
  if (left) {
    CalcN0pos(Vec(a), Vec(b), n);
  } else {
    CalcN0neg(Vec(a), Vec(b), n);
  }
  return TPlanePoint(n);
}

// The one of two points nearer to p; the second on a tie.
TPlanePoint Nearer(TPlanePoint p, TPlanePoint s1, TPlanePoint s2) {
  return Distance(s1, p) < Distance(s2, p) ? s1 : s2;
}

// Intersections of the offset line a-b with the circle (m, radius), as plane
// points; count as CalcSPLineCircle gives it.
struct TLineCircleHits {
  int count = 0;
  TPlanePoint s1, s2;
};

TLineCircleHits HitLineCircle(TPlanePoint m, double radius, TPlanePoint a, TPlanePoint b) {
  TCVector s1;
  TCVector s2;
  TLineCircleHits hits;
  CalcSPLineCircle(Vec(m), radius, Vec(a), Vec(b), s1, s2, hits.count);
  hits.s1 = TPlanePoint(s1);
  hits.s2 = TPlanePoint(s2);
  return hits;
}

// The hit where the offset line leaves the circle (wantLeaving) or the one
// where it enters. Where a line and an arc meet, the sense of the turn at a
// hit follows from whether the line enters or leaves the circle there, so
// this picks the hit that turns like the inside corner, however long the
// line is compared with the circle.
TPlanePoint ByCrossing(const TLineCircleHits& hits, TPlanePoint m, TPlanePoint lineDir,
                       bool wantLeaving) {
  const bool firstLeaves = Dot(hits.s1 - m, lineDir) > 0;
  return firstLeaves == wantLeaving ? hits.s1 : hits.s2;
}

void LineCircle(bool clockwise, const TCVector& P1, const TCVector& P2, const TCVector& M, double r,
                int code, double& R, double& RStrich, TCVector& P2Strich, TCVector& S,
                int& AnzahlSP, bool& MitKreis) {
  const TPlanePoint p1(P1), p2(P2), m(M);
  R = Distance(p2, m);
  if (code == kNoOffset) {
    AnzahlSP = 1;
    MitKreis = false;
    WriteXY(S, p2);
    WriteXY(P2Strich, p2);
    if (clockwise) {
      RStrich = R;
    }
    return;
  }
  const bool left = code == kToolLeft;
  const bool grows = clockwise == left;
  const TPlanePoint n = ToolSideNormal(p1, p2, left);
  const TPlanePoint offsetStart = p1 + n * r;
  const TPlanePoint offsetEnd = p2 + n * r;
  WriteXY(P2Strich, offsetEnd);
  const TPlanePoint v = p2 - p1;
  const TPlanePoint u = (p2 - m).Unit();
  const double b = Turn(v, p2 - m);
  RStrich = grows ? R + r : R - r;
  bool outside;
  if (clockwise) {
    outside = left ? (b < 90 || b > 270) : (90 < b && b <= 270);
  } else {
    outside = left ? (90 <= b && b < 270) : (b < 90 || b > 270);
  }
  if (outside) {
    MitKreis = true;
    AnzahlSP = 1;
    WriteXY(S, p2 + u * (grows ? r : -r));
    return;
  }
  MitKreis = false;
  const TLineCircleHits hits = HitLineCircle(m, RStrich, offsetStart, offsetEnd);
  AnzahlSP = hits.count;
  if (hits.count <= 0) {
    return;
  }
  TPlanePoint s;
  if (clockwise && left) {
    s = Nearer(p1, hits.s1, hits.s2);
    WriteXY(P2Strich, s);
  } else if (clockwise) {
    // Tool right, turning right into a clockwise arc: the offset line leaves
    // the shrunk circle there.
    s = ByCrossing(hits, m, v, true);
  } else if (left) {
    s = Nearer(p2, hits.s1, hits.s2);
  } else {
    s = Nearer(p1, hits.s1, hits.s2);
  }
  WriteXY(S, s);
}

void CircleLine(bool clockwise, const TCVector& P1, const TCVector& P2, const TCVector& M, double r,
                int code, double& R, double& RStrich, TCVector& P1Strich, TCVector& S,
                int& AnzahlSP, bool& MitKreis) {
  const TPlanePoint p1(P1), p2(P2), m(M);
  AnzahlSP = 1;
  R = Distance(p1, m);
  if (code == kNoOffset) {
    MitKreis = false;
    WriteXY(S, p1);
    RStrich = R;
    return;
  }
  const bool left = code == kToolLeft;
  const bool grows = clockwise == left;
  const TPlanePoint n = ToolSideNormal(p1, p2, left);
  const TPlanePoint offsetStart = p1 + n * r;
  const TPlanePoint offsetEnd = p2 + n * r;
  const TPlanePoint u = (p1 - m).Unit();
  const TPlanePoint a = (p2 - p1).Unit();
  RStrich = grows ? R + r : R - r;
  WriteXY(P1Strich, offsetStart);
  if (p1.x == p2.x && p1.y == p2.y) {
    const TPlanePoint start = !clockwise && !left ? p1 + u * r : p1;
    WriteXY(P1Strich, start);
    WriteXY(S, start);
    MitKreis = false;
    return;
  }
  const TPlanePoint arcEnd = m + u * RStrich;
  const bool ccwRight = !clockwise && !left;
  const double c = ccwRight ? Turn(p2 - p1, p1 - m) : Turn(p1 - m, p2 - p1);
  bool outside;
  if (clockwise) {
    outside = left ? (90 < c && c < 270) : (c <= 90 || c > 270);
  } else {
    outside = left ? (c < 90 || c >= 270) : (90 < c && c < 270);
  }
  if (outside) {
    MitKreis = true;
    if (clockwise) {
      AnzahlSP = 3;
    }
    WriteXY(S, ccwRight ? p1 + u * r : arcEnd);
    return;
  }
  MitKreis = false;
  if (clockwise && left && c == 270) {
    AnzahlSP = 4;
    WriteXY(S, arcEnd);
    return;
  }
  const TLineCircleHits hits = HitLineCircle(m, RStrich, offsetStart, offsetEnd);
  if (clockwise && left && hits.count == 0) {
    AnzahlSP = 5;
    WriteXY(S, arcEnd);
    return;
  }
  AnzahlSP = hits.count;
  if (hits.count <= 0) {
    return;
  }
  TPlanePoint s;
  if (clockwise && left) {
    s = Turn(a, hits.s1 - p1) < Turn(a, hits.s2 - p1) ? hits.s1 : hits.s2;
  } else if (clockwise) {
    // Tool right, a clockwise arc turning right into the line: the offset
    // line enters the shrunk circle there.
    s = ByCrossing(hits, m, a, false);
  } else if (left) {
    s = Nearer(p1, hits.s1, hits.s2);
  } else {
    s = Turn(hits.s2 - m, p1 - m) > Turn(hits.s1 - m, p1 - m) ? hits.s1 : hits.s2;
  }
  WriteXY(S, s);
}

void CircleCircle(bool clockwise1, bool clockwise2, const TCVector& M1, const TCVector& M2,
                  const TCVector& P2, double r, int code, double& R1, double& R2, double& R1Strich,
                  double& R2Strich, TCVector& S1, TCVector& S2, int& AnzahlSP, bool& MitKreis) {
  const TPlanePoint p2(P2), m1(M1), m2(M2);
  AnzahlSP = 1;
  R1 = Distance(p2, m1);
  R2 = Distance(p2, m2);
  const TPlanePoint u1 = (p2 - m1).Unit();
  const TPlanePoint u2 = (p2 - m2).Unit();
  const bool left = code == kToolLeft;
  const bool grows1 = clockwise1 == left;
  const bool grows2 = clockwise2 == left;
  R1Strich = grows1 ? R1 + r : R1 - r;
  R2Strich = grows2 ? R2 + r : R2 - r;
  const TPlanePoint tangent1 = clockwise1 ? u1.Right() : u1.Left();
  const TPlanePoint tangent2 = clockwise2 ? u2.Right() : u2.Left();
  const double t = Turn(tangent1, tangent2);
  const bool sameDirection = clockwise1 == clockwise2;
  bool outside;
  if (!left) {
    // Tool right: outside at every left turn.
    outside = sameDirection ? (0 < t && t <= 180) : Turn(u1, u2) > 180;
  } else if (sameDirection) {
    outside = clockwise1 ? t > 180 : t >= 180;
  } else {
    outside = clockwise1 ? (180 <= t && t < 360) : t > 180;
  }
  if (outside) {
    MitKreis = true;
    WriteXY(S1, p2 + u1 * (grows1 ? r : -r));
    WriteXY(S2, p2 + u2 * (grows2 ? r : -r));
  } else {
    MitKreis = false;
    TCVector s1;
    TCVector s2;
    double c1 = 0;
    double h = 0;
    CalcSPCircleCircle(M1, M2, R1Strich, R2Strich, s1, s2, AnzahlSP, c1, h);
    const TPlanePoint first(s1), second(s2);
    const TPlanePoint onFirstArc = m1 + u1 * R1Strich;
    if (AnzahlSP == 3) {
      // Concentric: both offsets lie on one circle.
      if (sameDirection) {
        WriteXY(S1, onFirstArc);
        AnzahlSP = clockwise1 && left ? 1 : 3;
      } else {
        AnzahlSP = 0;
      }
    } else if (AnzahlSP == 1) {
      WriteXY(S1, sameDirection ? first : onFirstArc);
    } else if (AnzahlSP == 2) {
      if (sameDirection && clockwise1 && left) {
        WriteXY(S1, first);
      } else if (!sameDirection && clockwise1 && !left) {
        WriteXY(S1, Nearer(p2, second, first));
      } else {
        WriteXY(S1, Nearer(p2, first, second));
      }
    }
  }
  S1.z() = M1.z();
  S2.z() = M1.z();
}

}  // namespace

void CalcLineLine(const TCVector& P1, const TCVector& P2, const TCVector& P3, double rFraeser,
                  int RadiusKorrektur, TCVector& S1, TCVector& S2, int& AnzahlSP, bool& mitKreis) {
  if (RadiusKorrektur == kNoOffset || rFraeser == 0) {
    S1.Assign(&P2);
    mitKreis = false;
    AnzahlSP = 1;
    return;
  }
  const bool left = RadiusKorrektur == kToolLeft;
  const TPlanePoint p1(P1), p2(P2), p3(P3);
  const TPlanePoint v = p2 - p1;
  const TPlanePoint w = p3 - p2;
  const TPlanePoint n1 = ToolSideNormal(p1, p2, left);
  const TPlanePoint n2 = ToolSideNormal(p2, p3, left);
  const TPlanePoint offsetStart = p1 + n1 * rFraeser;
  const TPlanePoint offsetEnd = p2 + n1 * rFraeser;
  const TPlanePoint nextStart = p2 + n2 * rFraeser;
  const double phi = Turn(v, w);
  const double x = Cross(v, w);
  // Tool left: outside at right turns and reversals; tool right: at left
  // turns, reversals and straight on. A right turn below 0.01 degrees is an
  // inside corner too: joined by an arc, it would run round the full circle.
  const bool outside = left ? phi >= 180 : phi <= 180;
  if (outside) {
    AnzahlSP = 2;
    mitKreis = true;
    WriteXY(S1, offsetEnd);
    WriteXY(S2, nextStart);
    return;
  }
  AnzahlSP = 1;
  mitKreis = false;
  if (std::fabs(x) <= kParallelSine * v.Length() * w.Length()) {
    WriteXY(S1, offsetEnd);
    return;
  }
  const double lambda = Cross(nextStart - offsetStart, w) / x;
  WriteXY(S1, offsetStart + v * lambda);
}

void CalcLineCircleG02(const TCVector& P1, const TCVector& P2, const TCVector& M, double rFraeser,
                       int RadiusKorrektur, double& R, double& RStrich, TCVector& P2Strich,
                       TCVector& S, int& AnzahlSP, bool& MitKreis) {
  LineCircle(true, P1, P2, M, rFraeser, RadiusKorrektur, R, RStrich, P2Strich, S, AnzahlSP,
             MitKreis);
}

void CalcLineCircleG03(const TCVector& P1, const TCVector& P2, const TCVector& M, double rFraeser,
                       int RadiusKorrektur, double& R, double& RStrich, TCVector& P2Strich,
                       TCVector& S, int& AnzahlSP, bool& MitKreis) {
  LineCircle(false, P1, P2, M, rFraeser, RadiusKorrektur, R, RStrich, P2Strich, S, AnzahlSP,
             MitKreis);
}

void CalcCircleLineG02(const TCVector& P1, const TCVector& P2, const TCVector& M, double rFraeser,
                       int RadiusKorrektur, double& R, double& RStrich, TCVector& P1Strich,
                       TCVector& S, int& AnzahlSP, bool& MitKreis) {
  CircleLine(true, P1, P2, M, rFraeser, RadiusKorrektur, R, RStrich, P1Strich, S, AnzahlSP,
             MitKreis);
}

void CalcCircleLineG03(const TCVector& P1, const TCVector& P2, const TCVector& M, double rFraeser,
                       int RadiusKorrektur, double& R, double& RStrich, TCVector& P1Strich,
                       TCVector& S, int& AnzahlSP, bool& MitKreis) {
  CircleLine(false, P1, P2, M, rFraeser, RadiusKorrektur, R, RStrich, P1Strich, S, AnzahlSP,
             MitKreis);
}

void CalcCircleCircleG02G02(const TCVector& M1, const TCVector& M2, const TCVector& P2,
                            double rFraeser, int RadiusKorrektur, double& R1, double& R2,
                            double& R1Strich, double& R2Strich, TCVector& S1, TCVector& S2,
                            int& AnzahlSP, bool& MitKreis) {
  CircleCircle(true, true, M1, M2, P2, rFraeser, RadiusKorrektur, R1, R2, R1Strich, R2Strich, S1,
               S2, AnzahlSP, MitKreis);
}

void CalcCircleCircleG02G03(const TCVector& M1, const TCVector& M2, const TCVector& P2,
                            double rFraeser, int RadiusKorrektur, double& R1, double& R2,
                            double& R1Strich, double& R2Strich, TCVector& S1, TCVector& S2,
                            int& AnzahlSP, bool& MitKreis) {
  CircleCircle(true, false, M1, M2, P2, rFraeser, RadiusKorrektur, R1, R2, R1Strich, R2Strich, S1,
               S2, AnzahlSP, MitKreis);
}

void CalcCircleCircleG03G02(const TCVector& M1, const TCVector& M2, const TCVector& P2,
                            double rFraeser, int RadiusKorrektur, double& R1, double& R2,
                            double& R1Strich, double& R2Strich, TCVector& S1, TCVector& S2,
                            int& AnzahlSP, bool& MitKreis) {
  CircleCircle(false, true, M1, M2, P2, rFraeser, RadiusKorrektur, R1, R2, R1Strich, R2Strich, S1,
               S2, AnzahlSP, MitKreis);
}

void CalcCircleCircleG03G03(const TCVector& M1, const TCVector& M2, const TCVector& P2,
                            double rFraeser, int RadiusKorrektur, double& R1, double& R2,
                            double& R1Strich, double& R2Strich, TCVector& S1, TCVector& S2,
                            int& AnzahlSP, bool& MitKreis) {
  CircleCircle(false, false, M1, M2, P2, rFraeser, RadiusKorrektur, R1, R2, R1Strich, R2Strich, S1,
               S2, AnzahlSP, MitKreis);
}

}  // namespace nelvo::interp
