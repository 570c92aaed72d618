/*
 * Answers the geometric questions that the contour code asks about one element: whether it moves
 * in x/y, whether it is an arc or a full circle, how far it sweeps and how far a point lies from
 * it. Type tests ask for the exact class. AsArc underlies the arc cases, and IsFullCircle is
 * checked before a sweep is measured.
 */
#include "interpreter/ContourElement.h"

#include <algorithm>
#include <cmath>

#include "core/CncMoves.h"
#include "interpreter/OffsetGeometry.h"
#include "interpreter/PlanePoint.h"

namespace nelvo::interp {

namespace {

constexpr double kFullCircleGap = 0.001;     // mm between the ends of a full circle
constexpr double kFullCircleRadius = 0.001;  // mm, smallest radius of a full circle

}  // namespace

bool xyHasChanged(const TCncBase& El) {
  if (core::IsExactly<core::TCncExG01Aux>(&El) || core::IsExactly<core::TCncExG00Aux>(&El)) {
    return false;
  }
  return El.mP1 != nullptr && El.mP2 != nullptr &&
         (El.mP1->x() != El.mP2->x() || El.mP1->y() != El.mP2->y());
}

const core::TCncExG02* AsArc(const TCncBase& El) {
  if (const auto* cw = core::ExactCast<core::TCncExG02>(&El)) {
    return cw;
  }
  return core::ExactCast<core::TCncExG03>(&El);
}

bool IsLineOrArc(const TCncBase& El) {
  return core::IsExactly<core::TCncExG01>(&El) || AsArc(El) != nullptr;
}

bool IsFullCircle(const TCncBase& El) {
  const core::TCncExG02* arc = AsArc(El);
  if (arc == nullptr || arc->mP1 == nullptr || arc->mP2 == nullptr || arc->mM == nullptr) {
    return false;
  }
  const TCVector& p1 = *arc->mP1;
  const TCVector& p2 = *arc->mP2;
  // A G02 or G03 whose ends and centre all coincide describes no circle, so the radius bound keeps
  // it from counting as a full turn.
  return std::fabs(p1.x() - p2.x()) <= kFullCircleGap &&
         std::fabs(p1.y() - p2.y()) <= kFullCircleGap &&
         CalcAbstand(p1, *arc->mM) >= kFullCircleRadius;
}

bool MovesInXY(const TCncBase& El) {
  return xyHasChanged(El) || IsFullCircle(El);
}

double ElementSweep(const core::TCncExG02& arc) {
  if (IsFullCircle(arc)) {
    return 360;
  }
  return ArcSweep(*arc.mM, *arc.mP1, *arc.mP2, core::IsExactly<core::TCncExG02>(&arc));
}

double DistanceToElement(const TCncBase& E, const TCVector& p) {
  const TPlanePoint q(p), p1(*E.mP1), p2(*E.mP2);
  const core::TCncExG02* arc = AsArc(E);
  if (arc == nullptr) {
    const TPlanePoint d = p2 - p1;
    const double l2 = Dot(d, d);
    // The clamp holds the foot of the perpendicular on the line: from (0,0) to (10,0) with q at
    // (13,4), t is 1.3, becomes 1, and the distance is 5. A line without length uses its start.
    const double t = l2 > 0 ? std::clamp(Dot(q - p1, d) / l2, 0.0, 1.0) : 0.0;
    return Distance(q, p1 + d * t);
  }
  const TPlanePoint m(*arc->mM);
  const double radius = Distance(p1, m);
  const double fromCentre = Distance(q, m);
  // Within the arc's sweep the nearest point is on the arc, else an end.
  const bool clockwise = core::IsExactly<core::TCncExG02>(arc);
  // At the centre q has no direction to compare with the sweep, and the whole arc is one radius
  // away.
  if (fromCentre == 0 || IsFullCircle(E) ||
      ArcSweep(*arc->mM, *arc->mP1, p, clockwise) <= ElementSweep(*arc)) {
    return std::fabs(fromCentre - radius);
  }
  return std::min(Distance(q, p1), Distance(q, p2));
}

}  // namespace nelvo::interp
