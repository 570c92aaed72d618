#pragma once

#include "view/GraphBase.h"

namespace nelvo::view {

// A single point: one pixel in the layer's colour, or its selection colour
// while selected. P1 and P2 are the same place.
class TGBPoint : public TGraphBase {
public:
  explicit TGBPoint(const TProjection* Projection);
  TGBPoint(double x, double y, double z, const TProjection* Projection, TLayer* Layer);
  TGBPoint(const TVector& P, const TProjection* Projection, TLayer* Layer);
  explicit TGBPoint(platform::BinaryReader& s) : TGraphBase(s) {}
  TGBPoint(const TGBPoint&) = default;

  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;

  // Marks and labels, then the pixel unless the layer is hidden.
  void Draw(TCanvas& Canvas) override;
};

}  // namespace nelvo::view
