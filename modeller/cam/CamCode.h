#pragma once

#include "view/Vector.h"

namespace nelvo::modeller {

// The tool-radius offset kernel: for two consecutive contour elements it
// finds where the tool centre passes their junction at the distance
// rFraeser to the left (correction 41) or right (any other value but 40) of
// the direction of travel.
//
//          offset of El      S (corner point)   offset of En
//   ------------------------*------------------------------
//   ======== El ===========P2========== En ================  contour
//
// Either the two offset elements meet at a corner point S (S1), or, on the
// outside of a corner, a connecting arc of radius rFraeser around the
// contour's junction point is needed and its two ends come back (S1, S2 or
// P2Strich, S): mitKreis / MitKreis tells which. AnzahlSP 0 or less means
// the offsets do not meet; the caller turns that into an error code.
//
// All work is in the XY plane; points are single precision, arithmetic is
// double. Outputs are written into the caller's vectors (x and y only).

// Tolerances of the kernel beyond view's Epsilon and EpsilonE3.
inline constexpr double Epsilon2 = 1e-05;
inline constexpr double DphiMax = 1;
inline constexpr double lDphiMax = 1;

// Intersections of the line through P1, P2 with the circle (M, R): 2, 1
// (tangent, or within 0.0001 of R^2 - d^2 = 0) or 0.
void CalcSPLineCircle(const view::TVector& M, double R, const view::TVector& P1,
                      const view::TVector& P2, view::TVector& S1, view::TVector& S2, int& AnzahlSP);
// Intersections of two circles: 2, 1 (touching exactly), 0 or 3 (same
// centre). S1 lies to the left of M1 -> M2.
void CalcSPCircleCircle(const view::TVector& M1, const view::TVector& M2, double R1, double R2,
                        view::TVector& S1, view::TVector& S2, int& AnzahlSP, double& myc1,
                        double& myh);

void CalcLineLine(const view::TVector& P1, const view::TVector& P2, const view::TVector& P3,
                  double rFraeser, int RadiusKorrektur, view::TVector& S1, view::TVector& S2,
                  int& AnzahlSP, bool& mitKreis);

void CalcLineCircleG02(const view::TVector& P1, const view::TVector& P2, const view::TVector& M,
                       double rFraeser, int RadiusKorrektur, double& R, double& RStrich,
                       view::TVector& P2Strich, view::TVector& S, int& AnzahlSP, bool& MitKreis);
void CalcLineCircleG03(const view::TVector& P1, const view::TVector& P2, const view::TVector& M,
                       double rFraeser, int RadiusKorrektur, double& R, double& RStrich,
                       view::TVector& P2Strich, view::TVector& S, int& AnzahlSP, bool& MitKreis);

void CalcCircleLineG02(const view::TVector& P1, const view::TVector& P2, const view::TVector& M,
                       double rFraeser, int RadiusKorrektur, double& R, double& RStrich,
                       view::TVector& P1Strich, view::TVector& S, int& AnzahlSP, bool& MitKreis);
void CalcCircleLineG03(const view::TVector& P1, const view::TVector& P2, const view::TVector& M,
                       double rFraeser, int RadiusKorrektur, double& R, double& RStrich,
                       view::TVector& P1Strich, view::TVector& S, int& AnzahlSP, bool& MitKreis);

// Arc (centre M1) ending at P2, then arc (centre M2) starting at P2; the
// name gives the two arc kinds. Every correction but 41 counts as 42.
void CalcCircleCircleG02G02(const view::TVector& M1, const view::TVector& M2,
                            const view::TVector& P2, double rFraeser, int RadiusKorrektur,
                            double& R1, double& R2, double& R1Strich, double& R2Strich,
                            view::TVector& S1, view::TVector& S2, int& AnzahlSP, bool& MitKreis);
void CalcCircleCircleG02G03(const view::TVector& M1, const view::TVector& M2,
                            const view::TVector& P2, double rFraeser, int RadiusKorrektur,
                            double& R1, double& R2, double& R1Strich, double& R2Strich,
                            view::TVector& S1, view::TVector& S2, int& AnzahlSP, bool& MitKreis);
void CalcCircleCircleG03G02(const view::TVector& M1, const view::TVector& M2,
                            const view::TVector& P2, double rFraeser, int RadiusKorrektur,
                            double& R1, double& R2, double& R1Strich, double& R2Strich,
                            view::TVector& S1, view::TVector& S2, int& AnzahlSP, bool& MitKreis);
void CalcCircleCircleG03G03(const view::TVector& M1, const view::TVector& M2,
                            const view::TVector& P2, double rFraeser, int RadiusKorrektur,
                            double& R1, double& R2, double& R1Strich, double& R2Strich,
                            view::TVector& S1, view::TVector& S2, int& AnzahlSP, bool& MitKreis);

}  // namespace nelvo::modeller
