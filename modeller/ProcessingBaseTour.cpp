#include <algorithm>

#include "modeller/ProcessingBase.h"
#include "modeller/cam/CamTsm.h"

namespace nelvo::modeller {

int TProcessingBase::optimizeByTour() {
  TCamTsmAlgorithm<TProcessingBase> tour;
  for (const auto& item : mItemList)
    if (!tour.AddNode(item.get()))
      break;
  // A failing tour raises here, before the items are touched.
  tour.Calculate();
  TItemList old = std::move(mItemList);
  mItemList.clear();
  auto take = [&](const TProcessingBase* node) {
    const auto it = std::find_if(old.begin(), old.end(),
                                 [&](const auto& item) { return item && item.get() == node; });
    if (it != old.end())
      mItemList.push_back(std::move(*it));
  };
  for (int i = 0; i < tour.RouteCount(); ++i)
    if (const TProcessingBase* node = tour.GetRouteNode(i))
      take(node);
  // What the tour could not hold follows the route in its old order.
  for (auto& item : old)
    if (item)
      mItemList.push_back(std::move(item));
  return -1;
}

}  // namespace nelvo::modeller
