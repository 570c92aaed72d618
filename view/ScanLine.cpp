/*
 * Collects the points where a horizontal line crosses feed moves and steps between them along that
 * line. Intersect only creates a crossing; the caller hands it to Add, and SortLeftToRight must
 * run before left and right mean smaller and larger x. The neighbour lookups of both line classes
 * share one helper, which uses the list of the point's own scan line rather than that of the
 * object asked.
 */
#include "view/ScanLine.h"

#include <algorithm>
#include <cmath>

#include "view/ElementStream.h"

namespace nelvo::view {

namespace {

// The point step places away from Isp in its scan line's list.
std::shared_ptr<TIntersectionPoint> neighbour(const TIntersectionPoint* Isp, int step) {
  if (!Isp || !Isp->SL)
    return nullptr;
  const auto& list = Isp->SL->IntersectionPointList();
  // The match is by address, so a copy of a listed point finds nothing.
  const auto at =
      std::find_if(list.begin(), list.end(), [Isp](const auto& p) { return p.get() == Isp; });
  if (at == list.end())
    return nullptr;
  // The index is signed, so a step of -1 from the first point gives -1 and fails the range check
  // instead of wrapping.
  const auto index = (at - list.begin()) + step;
  if (index < 0 || index >= static_cast<std::ptrdiff_t>(list.size()))
    return nullptr;
  return list[static_cast<size_t>(index)];
}

}  // namespace

std::unique_ptr<TGraphBase> TScanLine::clone() const {
  return std::make_unique<TScanLine>(*this);
}

int32_t TScanLine::ObjectID() const {
  return ObjID_ScanLine;
}

std::string_view TScanLine::className() const {
  return "TScanLine";
}

void TScanLine::Add(std::shared_ptr<TIntersectionPoint> El) {
  IntersectionPointList().push_back(std::move(El));
}

void TScanLine::SortLeftToRight() {
  // NaN last, so the order stays a strict one whatever the caller added.
  std::stable_sort(IntersectionPointList().begin(), IntersectionPointList().end(),
                   [](const auto& a, const auto& b) {
                     return a->SP.x() < b->SP.x() ||
                            (std::isnan(b->SP.x()) && !std::isnan(a->SP.x()));
                   });
}

int TScanLine::Intersect(TGraphBase& El, std::shared_ptr<TIntersectionPoint>& ISP) {
  if (El.ObjectID() != ObjID_ExG01)
    return 0;
  const TVector& start = El.P1();
  const double dx = double{El.P2().x()} - start.x();
  const double dy = double{El.P2().y()} - start.y();
  const double dz = double{El.P2().z()} - start.z();
  const double y = P1().y();
  if (dy == 0)
    return y == start.y() ? -1 : -2;
  const double a = (y - start.y()) / dy;
  // The half-open range counts a corner shared by two moves once: with moves from y 0 to 10 and
  // from 10 to 20, a line at y 10 gives a = 1 on the first and a = 0 on the second.
  if (a <= 0 || a > 1)
    return 0;
  ISP = std::make_shared<TIntersectionPoint>(
      TVector(start.x() + a * dx, start.y() + a * dy, start.z() + a * dz), false, &El, this);
  ISP->flag = a == 1 ? 1 : 0;
  return 1;
}

std::shared_ptr<TIntersectionPoint> TScanLine::GetLeftIsp(const TIntersectionPoint* Isp) const {
  return neighbour(Isp, -1);
}

std::shared_ptr<TIntersectionPoint> TScanLine::GetRightIsp(const TIntersectionPoint* Isp) const {
  return neighbour(Isp, 1);
}

// The element side of the facility lives with it.
std::shared_ptr<TIntersectionPoint> TGBLine::GetNextIsp(const TIntersectionPoint* Isp) const {
  return neighbour(Isp, 1);
}

std::shared_ptr<TIntersectionPoint> TGBLine::GetPreviousIsp(const TIntersectionPoint* Isp) const {
  return neighbour(Isp, -1);
}

}  // namespace nelvo::view
