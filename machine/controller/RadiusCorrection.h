#pragma once

#include <cstdint>

// The arc-centre correction: a programmed centre rarely lies exactly on the
// perpendicular bisector of the chord once start, end and centre are rounded
// to whole steps, and a board would then run a spiral. The correction moves
// the centre onto the bisector, at the programmed radius, on the side that
// keeps the arc's sweep:
//
//             centre (corrected), h from the chord's middle
//                  |
//        start ----+---- end      the chord, length c
//
//   h = sqrt(R^2 - (c/2)^2); with c/2 > R there is no such centre.
namespace nelvo::machine {

// Direction of (vx, vy) in degrees, 0 <= result < 360. A vector whose x is
// within 1e-5 of 0 points up (90) when vy > 0, else down (270).
double CalcPhi(double vx, double vy);

// Counter-clockwise angle from direction V to direction W, degrees.
double PhiVToW(double vx, double vy, double wx, double wy);

// All values in steps: start (x1, y1), end (x2, y2), centre at the start
// plus (i, j); mode 2 clockwise, 3 counter-clockwise. Result 0 with the
// corrected centre offset in inew, jnew; 2 (inew, jnew = the rounded i, j)
// for a degenerate radius or chord, a radius shorter than half the chord or
// another mode. Offsets beyond 32 bits raise "Range check error".
int32_t CalcRadiusCorrection(double x1, double y1, double x2, double y2, double i, double j,
                             int32_t mode, int32_t& inew, int32_t& jnew);

}  // namespace nelvo::machine
