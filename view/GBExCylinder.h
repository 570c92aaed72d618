#pragma once

#include "view/GBExGroup.h"

namespace nelvo::view {

// Two circles of one radius, the second H above the first, joined on the
// screen by their outline lines; the main window shows drilled holes with
// it. One of the circles is left out of the top view, where both coincide.
class TGBExCylinder : public TGBExGroup {
public:
  // Radius and height 0, no members.
  explicit TGBExCylinder(const TProjection* Projection);
  // From (x1, y1, z1) up to z1 + H; the lower circle is hidden from above.
  TGBExCylinder(double x1, double y1, double z1, double R, double H, const TProjection* Projection,
                TLayer* Layer);
  // Both points at P1; the upper circle is hidden from above.
  TGBExCylinder(const TVector& P1, double R, double H, const TProjection* Projection,
                TLayer* Layer);
  // A read cylinder is a group of its members with radius and height 0.
  TGBExCylinder(platform::BinaryReader& s, int depth) : TGBExGroup(s, depth) {}
  TGBExCylinder(const TGBExCylinder&) = default;

  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;

  double R() const { return mR; }
  double H() const { return mH; }

  // Centres both circles on P1 and P1 + (0, 0, H) again with the new
  // radius; R keeps its value. Members that are not exactly circles, or a
  // cylinder of fewer than two, are left alone.
  virtual void SetRadius(double aR);
  // No effect: the spindle model replaces its tool to change a height.
  virtual void SetHeight(double aValue);

  // The circles, then the two outline lines between their leftmost and
  // rightmost screen points.
  void Draw(TCanvas& Canvas) override;

private:
  double mR = 0;
  double mH = 0;
};

}  // namespace nelvo::view
