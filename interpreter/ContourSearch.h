#pragma once

#include "core/CncBase.h"

// The searches of the contour builders for the next and the previous
// object that moves in x/y (MovesInXY).
namespace nelvo::interp {

using core::TCncBase;
using core::TCncObjectList;

// The first moving object at or after StartIdx; -1 when there is none or
// StartIdx lies beyond the last object, -2 for an empty list.
int SearchNextIndex(const TCncObjectList& L, int StartIdx);

// The last moving object of the list (StartIdx is not read); -1 when there
// is none, -2 for a list of fewer than two objects.
int SearchPreviousIndex(const TCncObjectList& L, int StartIdx);

// As SearchNextIndex, but wrapping round to the indices 0..StartIdx when
// nothing moves from StartIdx on, so a closed contour's last element finds
// its first. -2 for a list of fewer than two objects. PathList is not read.
int SearchFullNextIndex(const TCncObjectList& L, int StartIdx,
                        const TCncObjectList* PathList = nullptr);

}  // namespace nelvo::interp
