#include "import/JoinNets.h"

#include <utility>

namespace nelvo::import {

TEdge::TEdge(double x1, double y1, double z1, double x2, double y2, double z2, int32_t aName)
    : mP1(x1, y1, z1), mP2(x2, y2, z2), mName(aName) {}

TEdge::TEdge(double x1, double y1, double z1, double x2, double y2, double z2, int32_t aName,
             uint8_t aMode)
    : mP1(x1, y1, z1), mP2(x2, y2, z2), mName(aName), mMode(aMode) {}

TEdge::TEdge(const view::TVector& aP1, const view::TVector& aP2, const void* aClassInfo)
    : mP1(&aP1), mP2(&aP2), mClassInfo(aClassInfo) {}

std::unique_ptr<TEdge> TEdge::WithLayer(double x1, double y1, double z1, double x2, double y2,
                                        double z2, int32_t aName, int32_t aLayer) {
  auto edge = std::make_unique<TEdge>(x1, y1, z1, x2, y2, z2, aName);
  edge->mLayer = aLayer;
  return edge;
}

void TEdge::Swap() {
  mP1.Swap(mP2);
  std::swap(mNode1, mNode2);
}

}  // namespace nelvo::import
