#pragma once

#include <cstdint>
#include <optional>

#include "core/CncArcs.h"
#include "core/CncBase.h"
#include "core/CncMoves.h"

// The corner solvers of radius compensation. A solver is given the element
// being emitted (El or Cir1) and the next element that moves in x/y (En or
// Cir2). It appends to PL the offset of the first element from
// CurrentXYStrich up to the corner, then, at an outside corner, the corner
// arc around the programmed corner point (clockwise for mode 41,
// counter-clockwise otherwise). The offset of the second element is left to
// the next call. Every appended object carries the first element's block
// number and line.
//
// On success the result is 0, CurrentXYStrich is the offset point reached
// and CurrentXY the programmed corner. When the offset elements do not meet
// the result is the solver's failure code (11 to 18), nothing is appended
// and both running points stay.
namespace nelvo::interp {

using core::TCncBase;
using core::TCncExG01;
using core::TCncExG02;
using core::TCncExG03;
using core::TCncObjectList;
using core::TCVector;

int ProcessG01G01(const TCncExG01& El, const TCncExG01& En, TCncObjectList& PL, uint8_t mode,
                  double radius, TCVector& CurrentXY, TCVector& CurrentXYStrich);
int ProcessG01G02(const TCncExG01& El, const TCncExG02& Cir, TCncObjectList& PL, uint8_t mode,
                  double radius, TCVector& CurrentXY, TCVector& CurrentXYStrich);
int ProcessG01G03(const TCncExG01& El, const TCncExG03& Cir, TCncObjectList& PL, uint8_t mode,
                  double radius, TCVector& CurrentXY, TCVector& CurrentXYStrich);
int ProcessG02G01(const TCncExG02& Cir, const TCncExG01& El, TCncObjectList& PL, uint8_t mode,
                  double radius, TCVector& CurrentXY, TCVector& CurrentXYStrich);
int ProcessG03G01(const TCncExG03& Cir, const TCncExG01& El, TCncObjectList& PL, uint8_t mode,
                  double radius, TCVector& CurrentXY, TCVector& CurrentXYStrich);
int ProcessG02G02(const TCncExG02& Cir1, const TCncExG02& Cir2, TCncObjectList& PL, uint8_t mode,
                  double radius, TCVector& CurrentXY, TCVector& CurrentXYStrich);
int ProcessG02G03(const TCncExG02& Cir1, const TCncExG03& Cir2, TCncObjectList& PL, uint8_t mode,
                  double radius, TCVector& CurrentXY, TCVector& CurrentXYStrich);
int ProcessG03G02(const TCncExG03& Cir1, const TCncExG02& Cir2, TCncObjectList& PL, uint8_t mode,
                  double radius, TCVector& CurrentXY, TCVector& CurrentXYStrich);
int ProcessG03G03(const TCncExG03& Cir1, const TCncExG03& Cir2, TCncObjectList& PL, uint8_t mode,
                  double radius, TCVector& CurrentXY, TCVector& CurrentXYStrich);

// The solver for the exact kinds of El and En, run; nothing (and nothing
// done) when the pair has none, that is when either is not a line or an arc.
std::optional<int> ProcessCorner(const TCncBase& El, const TCncBase& En, TCncObjectList& PL,
                                 uint8_t mode, double radius, TCVector& CurrentXY,
                                 TCVector& CurrentXYStrich);

// The offset of a line's or an arc's start point (atStart) or end point:
// the point moved by radius to the tool side, with the point's own z and a.
// False, and P untouched, for any other kind.
bool OffsetEndPoint(const TCncBase& E, bool atStart, uint8_t mode, double radius, TCVector& P);

// Appends the offset of element E (a line or an arc) from `from` to `to`,
// with E's block number and line. A full circle's offset whose end lies
// within 0.001 of its start is closed exactly, so it keeps its full turn.
void AppendElementOffset(const TCncBase& E, const TCVector& from, TCVector& to, TCncObjectList& PL);

}  // namespace nelvo::interp
