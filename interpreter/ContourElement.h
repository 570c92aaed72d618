#pragma once

#include "core/CncArcs.h"
#include "core/CncBase.h"

// The elements of a contour as radius compensation sees them: what moves
// in x/y, what is an arc, how far an arc sweeps, how far a point lies.
namespace nelvo::interp {

using core::TCncBase;
using core::TCVector;

// Both end points exist and differ in x or y, compared exactly. The moves
// of the auxiliary axes never do: their points hold other axes.
bool xyHasChanged(const TCncBase& El);

// An arc (exactly G02 or G03) whose ends agree within 0.001 in x and y and
// whose radius is at least 0.001: one full turn.
bool IsFullCircle(const TCncBase& El);

// Moves the tool in x/y: xyHasChanged, or a full circle, whose ends meet but
// which runs the tool once round its centre.
bool MovesInXY(const TCncBase& El);

// The element as an arc when it is exactly a G02 or a G03, else null.
const core::TCncExG02* AsArc(const TCncBase& El);

// Exactly a line (G01) or an arc (G02 or G03).
bool IsLineOrArc(const TCncBase& El);

// Degrees an arc sweeps in its own direction; 360 for a full circle.
double ElementSweep(const core::TCncExG02& arc);

// Distance in x/y from p to the line or arc E as programmed, ends included.
double DistanceToElement(const TCncBase& E, const TCVector& p);

}  // namespace nelvo::interp
