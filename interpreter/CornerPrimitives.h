#pragma once

#include "core/CVector.h"

// The corner primitives of radius compensation. Each looks at one corner of a
// contour - a line or an arc ending at the corner point, followed by a line or
// an arc starting there - offsets both by the tool radius rFraeser to the
// side of RadiusKorrektur (40 none, 41 left of the direction of travel, any
// other value right) and decides:
//  - outside corner (MitKreis true): the offset elements end and start at
//    different points, to be joined by an arc around the corner point;
//  - inside corner (MitKreis false): the offset elements are cut at their
//    intersection, the single corner point.
// AnzahlSP is positive on success; 0 or less means the offset elements do
// not meet. Outputs are the caller's vectors, written in x and y only.
namespace nelvo::interp {

using core::TCVector;

// Corner at P2 between the lines P1-P2 and P2-P3. Outside: S1 is the end of
// the first offset line, S2 the start of the second. Inside: S1 alone.
void CalcLineLine(const TCVector& P1, const TCVector& P2, const TCVector& P3, double rFraeser,
                  int RadiusKorrektur, TCVector& S1, TCVector& S2, int& AnzahlSP, bool& mitKreis);

// Corner at P2 between the line P1-P2 and a clockwise (G02) or
// counter-clockwise (G03) arc around M starting at P2. P2Strich is the end of
// the offset line, S the start of the offset arc (of radius RStrich); they
// coincide at an inside corner.
void CalcLineCircleG02(const TCVector& P1, const TCVector& P2, const TCVector& M, double rFraeser,
                       int RadiusKorrektur, double& R, double& RStrich, TCVector& P2Strich,
                       TCVector& S, int& AnzahlSP, bool& MitKreis);
void CalcLineCircleG03(const TCVector& P1, const TCVector& P2, const TCVector& M, double rFraeser,
                       int RadiusKorrektur, double& R, double& RStrich, TCVector& P2Strich,
                       TCVector& S, int& AnzahlSP, bool& MitKreis);

// Corner at P1 between a clockwise or counter-clockwise arc around M ending
// at P1 and the line P1-P2. S is the end of the offset arc, P1Strich the
// start of the offset line; the corner arc runs from S to P1Strich.
void CalcCircleLineG02(const TCVector& P1, const TCVector& P2, const TCVector& M, double rFraeser,
                       int RadiusKorrektur, double& R, double& RStrich, TCVector& P1Strich,
                       TCVector& S, int& AnzahlSP, bool& MitKreis);
void CalcCircleLineG03(const TCVector& P1, const TCVector& P2, const TCVector& M, double rFraeser,
                       int RadiusKorrektur, double& R, double& RStrich, TCVector& P1Strich,
                       TCVector& S, int& AnzahlSP, bool& MitKreis);

// Corner at P2 between an arc around M1 ending there and an arc around M2
// starting there; the letters name the directions of the first and the
// second arc. Outside: S1 ends the first offset arc, S2 starts the second.
// Inside: S1 alone. S1 and S2 take z of M1.
void CalcCircleCircleG02G02(const TCVector& M1, const TCVector& M2, const TCVector& P2,
                            double rFraeser, int RadiusKorrektur, double& R1, double& R2,
                            double& R1Strich, double& R2Strich, TCVector& S1, TCVector& S2,
                            int& AnzahlSP, bool& MitKreis);
void CalcCircleCircleG02G03(const TCVector& M1, const TCVector& M2, const TCVector& P2,
                            double rFraeser, int RadiusKorrektur, double& R1, double& R2,
                            double& R1Strich, double& R2Strich, TCVector& S1, TCVector& S2,
                            int& AnzahlSP, bool& MitKreis);
void CalcCircleCircleG03G02(const TCVector& M1, const TCVector& M2, const TCVector& P2,
                            double rFraeser, int RadiusKorrektur, double& R1, double& R2,
                            double& R1Strich, double& R2Strich, TCVector& S1, TCVector& S2,
                            int& AnzahlSP, bool& MitKreis);
void CalcCircleCircleG03G03(const TCVector& M1, const TCVector& M2, const TCVector& P2,
                            double rFraeser, int RadiusKorrektur, double& R1, double& R2,
                            double& R1Strich, double& R2Strich, TCVector& S1, TCVector& S2,
                            int& AnzahlSP, bool& MitKreis);

}  // namespace nelvo::interp
