#pragma once

#include "view/GraphBase.h"

namespace nelvo::view {

// A straight line from P1 to P2 in the layer's pen, with an arrow head at
// P2 when sfArrow is set. Lines flagged sfConst (the view's axes and ruler
// ticks) keep the screen length Length in any zoom: only their direction
// follows the projection.
class TGBLine : public TGraphBase {
public:
  using TGraphBase::TGraphBase;
  TGBLine(const TGBLine&) = default;

  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;

  // Pixels, used with sfConst.
  double Length() const { return mLength; }
  void SetLength(double value) { mLength = value; }

  // Nothing on a hidden layer, nor in a view the line is flagged to be left
  // out of. While selected the line takes the layer's selection colour.
  void Draw(TCanvas& Canvas) override;
  // Near the line and within its bounding box: clicks beyond the end points
  // of a slanted line miss.
  bool SelectXY(int32_t x, int32_t y) override;
  // The points after and before Isp on its scan line. Through a TGraphBase
  // these answer none, as they always have.
  std::shared_ptr<TIntersectionPoint> GetNextIsp(const TIntersectionPoint* Isp) const;
  std::shared_ptr<TIntersectionPoint> GetPreviousIsp(const TIntersectionPoint* Isp) const;

private:
  bool hiddenInView() const;
  void applyConstLength();

  double mLength = 0;
};

}  // namespace nelvo::view
