#include "interpreter/OffsetPathCheck.h"

#include "interpreter/ContourElement.h"
#include "interpreter/OffsetGeometry.h"
#include "interpreter/PlanePoint.h"

namespace nelvo::interp {

namespace {

constexpr uint8_t kToolLeft = 41;
constexpr double kRadiusTolerance = 0.001;  // mm below zero an offset radius may reach
constexpr double kCutTolerance = 0.001;     // mm closer than r a swallowtail may come
constexpr double kSweepTolerance = 1e-6;    // degrees

bool ShrinksBelowZero(const TCncBase& element, double r, uint8_t mode) {
  const core::TCncExG02* arc = AsArc(element);
  if (arc == nullptr) {
    return false;
  }
  const bool clockwise = core::IsExactly<core::TCncExG02>(arc);
  const bool shrinks = clockwise != (mode == kToolLeft);
  return shrinks && CalcAbstand(*arc->mP1, *arc->mM) - r < -kRadiusTolerance;
}

// The offset runs against its element: a line backwards along P1-P2, an
// arc round more of its circle than the element itself (or drawn as the
// line back, which is how such an arc is emitted).
bool RunsBackwards(const TCncBase& element, const TCncBase& offset) {
  const core::TCncExG02* arc = AsArc(element);
  if (arc == nullptr) {
    const TPlanePoint along = TPlanePoint(*element.mP2) - TPlanePoint(*element.mP1);
    const TPlanePoint ran = TPlanePoint(*offset.mP2) - TPlanePoint(*offset.mP1);
    return Dot(along, ran) < 0;
  }
  const core::TCncExG02* offsetArc = AsArc(offset);
  return offsetArc == nullptr || ElementSweep(*offsetArc) > ElementSweep(*arc) + kSweepTolerance;
}

bool Cuts(const TCncBase& offset, const TCncBase* neighbour, double r) {
  if (neighbour == nullptr) {
    return false;
  }
  return DistanceToElement(*neighbour, *offset.mP1) < r - kCutTolerance ||
         DistanceToElement(*neighbour, *offset.mP2) < r - kCutTolerance;
}

}  // namespace

std::vector<const TCncBase*> FindToolTooLarge(const std::vector<TElementOffset>& contour,
                                              bool closed, double r, uint8_t mode) {
  std::vector<const TCncBase*> tooLarge;
  const size_t n = contour.size();
  const bool wraps = closed && n > 1;
  for (size_t k = 0; k < n; ++k) {
    const TCncBase& element = *contour[k].element;
    if (ShrinksBelowZero(element, r, mode)) {
      tooLarge.push_back(&element);
      continue;
    }
    const TCncBase* offset = contour[k].offset;
    if (offset == nullptr || !RunsBackwards(element, *offset)) {
      continue;
    }
    const TCncBase* previous = k > 0 ? contour[k - 1].element : nullptr;
    const TCncBase* next = k + 1 < n ? contour[k + 1].element : nullptr;
    if (wraps) {
      previous = k > 0 ? previous : contour[n - 1].element;
      next = k + 1 < n ? next : contour[0].element;
    }
    if (Cuts(*offset, previous, r) || Cuts(*offset, next, r)) {
      tooLarge.push_back(&element);
    }
  }
  return tooLarge;
}

}  // namespace nelvo::interp
