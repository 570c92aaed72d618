#pragma once

#include "view/GBExGroup.h"

namespace nelvo::view {

// The modeller's tool outline: a feed-move line of length R showing the
// direction of travel and a cylinder of the tool's radius and height,
// moved by R to the cutter side of the correction.
class TGBExTool : public TGBExGroup {
public:
  TGBExTool(const TVector& P1, const TVector& P2, double R, double H, TCorrection Correction,
            const TProjection* Projection, TLayer* Layer);
  // A read tool outline is a group of its members, centred.
  TGBExTool(platform::BinaryReader& s, int depth) : TGBExGroup(s, depth) {}
  TGBExTool(const TGBExTool&) = default;

  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;

  TCorrection Correction() const { return mCorrection; }

private:
  TCorrection mCorrection = TCorrection::correction_center;
};

}  // namespace nelvo::view
