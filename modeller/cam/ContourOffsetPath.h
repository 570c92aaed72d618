#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modeller/cam/CamBase.h"
#include "view/Vector.h"

namespace nelvo::view {
class TGraphBase;
class TLayer;
class TView3DList;
}  // namespace nelvo::view

namespace nelvo::modeller {

// The path of the tool centre along a contour: every element shifted
// sideways by the offset radius r, corners closed by the intersection of
// neighbouring offsets or by a connecting arc around the contour's corner.
//
//   offset of El    corner     offset of En            (tool on the outside:
//   ------------------*   _                             a connecting arc
//                     :    `.   offset of En            from El's offset
//   ====== El ========+      \                          to En's, around +)
//                     |En     |
//
// Invariants the calculation keeps or refuses with an exception, never by
// leaving a gap: every offset element stays r from the contour, each starts
// where the one before ends, and a closed path ends where it starts. A
// junction whose offsets do not meet raises "Contour offset failed at
// element <i> (error <code>)" naming El's list position, and hands
// nothing over. So does a tool wider than a feature: an element whose
// offset runs back against it (error 20), and a path of which any point
// comes nearer than r - 0.001 to any element of the contour (error 21).

// What a calculation builds, owned until it is handed to a list.
struct TOffsetPath {
  view::TLayer* Layer = nullptr;  // of every offset element
  std::vector<std::unique_ptr<view::TGraphBase>> Elements;
};

// The processor's side of a calculation: the layer of the offset elements
// and its debug channel (may be empty).
struct TOffsetPathContext {
  view::TLayer* Layer = nullptr;
  std::function<void(const std::string&)> Debug;
};

// Ends that agree within this make a full circle out of an arc.
inline constexpr double kFullCircleTolerance = 0.001;

// True for an element the calculation works on: ends that differ in x or y,
// or an arc whose ends agree within 0.001 with a radius of at least 0.001
// (a full circle).
bool MovesInXY(const view::TGraphBase& El);
bool IsFullCircle(const view::TGraphBase& El);

// -2 for an empty list, -1 for StartIdx beyond the end or no element
// moving in XY from it on; else the first such index from StartIdx.
int SearchNextIndex(const TElementPointers& L, int StartIdx);
// -2 for fewer than 2 elements; the first moving element from StartIdx to
// the end, then (only for StartIdx above 0) from 0 to StartIdx; -1 for none.
int SearchFullNextIndex(const TElementPointers& L, int StartIdx);
// -2 for fewer than 2 elements; the first moving element from StartIdx down
// to 0 (only for StartIdx above 0), then from the last down to StartIdx.
int SearchPreviousIndex(const TElementPointers& L, int StartIdx);

// The junction handlers: append El's offset up to its corner (and a
// connecting arc where needed) and advance both current points. 0 or the
// error code of a junction whose offsets do not meet, or 20 where El's
// offset would run back against El; then nothing is appended and nothing
// moves.
using TJunctionHandler = int (*)(const view::TGraphBase& El, const view::TGraphBase& En,
                                 TOffsetPath& PL, int mode, double radius, view::TVector& CurrentXY,
                                 view::TVector& CurrentXYStrich);
int ProcessG01G01(const view::TGraphBase& El, const view::TGraphBase& En, TOffsetPath& PL, int mode,
                  double radius, view::TVector& CurrentXY, view::TVector& CurrentXYStrich);
int ProcessG01G02(const view::TGraphBase& El, const view::TGraphBase& En, TOffsetPath& PL, int mode,
                  double radius, view::TVector& CurrentXY, view::TVector& CurrentXYStrich);
int ProcessG01G03(const view::TGraphBase& El, const view::TGraphBase& En, TOffsetPath& PL, int mode,
                  double radius, view::TVector& CurrentXY, view::TVector& CurrentXYStrich);
int ProcessG02G01(const view::TGraphBase& El, const view::TGraphBase& En, TOffsetPath& PL, int mode,
                  double radius, view::TVector& CurrentXY, view::TVector& CurrentXYStrich);
int ProcessG02G02(const view::TGraphBase& El, const view::TGraphBase& En, TOffsetPath& PL, int mode,
                  double radius, view::TVector& CurrentXY, view::TVector& CurrentXYStrich);
int ProcessG02G03(const view::TGraphBase& El, const view::TGraphBase& En, TOffsetPath& PL, int mode,
                  double radius, view::TVector& CurrentXY, view::TVector& CurrentXYStrich);
int ProcessG03G01(const view::TGraphBase& El, const view::TGraphBase& En, TOffsetPath& PL, int mode,
                  double radius, view::TVector& CurrentXY, view::TVector& CurrentXYStrich);
int ProcessG03G02(const view::TGraphBase& El, const view::TGraphBase& En, TOffsetPath& PL, int mode,
                  double radius, view::TVector& CurrentXY, view::TVector& CurrentXYStrich);
int ProcessG03G03(const view::TGraphBase& El, const view::TGraphBase& En, TOffsetPath& PL, int mode,
                  double radius, view::TVector& CurrentXY, view::TVector& CurrentXYStrich);

// The offset path of an open contour (P1 .. Pe) into _PathList; mode 40
// copies the contour.
void CalcOpenPath(const TOffsetPathContext& Context, const TElementPointers* InList,
                  view::TView3DList& _PathList, double r, int Mode, view::TVector& P1,
                  view::TVector& P1Strich, view::TVector& Pe, view::TVector& PeStrich);
// The same for a closed contour: the path starts and ends at the corner
// before the first element.
void CalcClosedPath(const TOffsetPathContext& Context, const TElementPointers* InList,
                    view::TView3DList& _PathList, double r, int Mode, view::TVector& P1,
                    view::TVector& P1Strich, view::TVector& Pe, view::TVector& PeStrich);

}  // namespace nelvo::modeller
