#pragma once

#include <memory>
#include <vector>

#include "view/GraphBase.h"

namespace nelvo::modeller {

// The travel direction of a contour's path: 0 stands for a negative signed
// area, 1 for zero or positive.
enum class TContourOrientation : uint8_t { COcounterclockwise = 0, COanticlockwise = 1 };

// Whether a closed chain bends one way only.
enum class TContourType : uint8_t { CTConcave = 0, CTConvex = 1 };

// A contour's working elements, owned, in path order once ordered.
using TElementList = std::vector<std::unique_ptr<view::TGraphBase>>;

// Two points touch when x, y and z each differ by at most eps.
bool Touches(const view::TVector& a, const view::TVector& b, double eps);

// Sorts the list into a chain beginning with its first element, reversing
// elements whose ends point the wrong way; false when the chain breaks.
bool PathOrd(TElementList& List, double eps);
// The first element with an end no other element touches; none for a
// closed chain or an empty list.
view::TGraphBase* PathOpenElement(const TElementList& List, double eps);
// Puts a free end first, then orders; a second try with the first element
// reversed.
bool PathOrdFirst(TElementList& List, double eps);
bool PathOrdLast(TElementList& List, double eps);
// Reverses the order of the list (not the elements).
void PathSkip(TElementList& List);
// Whether the ordered chain ends where it starts; the order of List stays,
// reversals apply.
bool PathClosed(TElementList& List, double eps);
// COanticlockwise when twice the signed area of the chain closed by its
// chord is >= 0 (arcs counted with their segment), else COcounterclockwise;
// 2 for an empty list.
int PathGetOrientation(const TElementList& List);
// Reverses elements and order when the orientation differs, then turns
// every arc into a clockwise or counter-clockwise move.
void PathSetOrientation(TElementList& List, TContourOrientation Orientation);
// CTConcave, CTConvex, or 2 for at most three elements or a straight one.
int PathGetType(const TElementList& List);

}  // namespace nelvo::modeller
