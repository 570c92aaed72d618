#include "modeller/cam/CamTsm.h"

#include <algorithm>

#include "platform/Exceptions.h"

namespace nelvo::modeller {

void TCamTsmRoute::Calculate(const std::vector<const view::TVector*>& points) {
  ShortesPathCalculated = false;
  mRouteCount = static_cast<int>(std::min(points.size(), static_cast<size_t>(import::Maxpoints)));
  for (int i = 0; i < mRouteCount; ++i) {
    myRoute[static_cast<size_t>(i)] = i;
  }
  // Marked calculated even when a step fails: the route then keeps the
  // order of adding, as the engine's own does.
  struct MarkCalculated {
    bool& flag;
    ~MarkCalculated() { flag = true; }
  } mark{ShortesPathCalculated};
  import::TTsmAlgorithm engine;
  for (int i = 0; i < mRouteCount; ++i) {
    const view::TVector* p = points[static_cast<size_t>(i)];
    if (p == nullptr) {
      throw platform::Exception("mPStart not initialized");
    }
    // Widening float to double is exact: the engine measures the very
    // coordinates the operation holds.
    engine.AddNode(static_cast<double>(p->x()), static_cast<double>(p->y()),
                   static_cast<double>(p->z()), nullptr);
  }
  if (mRouteCount == 0) {
    return;
  }
  engine.Calculate();
  for (int i = 0; i < mRouteCount; ++i) {
    myRoute[static_cast<size_t>(i)] = engine.GetRouteIdx(i);
  }
}

int TCamTsmRoute::GetRoute(int Index) const {
  if (!ShortesPathCalculated) {
    return -1;
  }
  if (Index > import::Maxpoints) {
    return -3;
  }
  if (Index < 0 || Index >= mRouteCount) {
    return -2;
  }
  return myRoute[static_cast<size_t>(Index)];
}

void TCamTsmRoute::Reset() {
  mRouteCount = 0;
  ShortesPathCalculated = false;
}

}  // namespace nelvo::modeller
