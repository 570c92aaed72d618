/*
 * Builds a tool outline as a group of two members on the same projection and layer: first the
 * travel line, then the cylinder standing at that line's start.
 */
#include "view/GBExTool.h"

#include "view/ElementStream.h"
#include "view/GBExCylinder.h"
#include "view/GBMoves.h"

namespace nelvo::view {

TGBExTool::TGBExTool(const TVector& P1, const TVector& P2, double R, double H,
                     TCorrection Correction, const TProjection* Projection, TLayer* Layer)
    : TGBExGroup(P1, P2, Projection, Layer), mCorrection(Correction) {
  const TVector v(P2, P1);
  TVector a(&P1);
  TVector b = a.CreateAdd(v.CreateVe().CreateScale(R));
  if (Correction != TCorrection::correction_center) {
    // The horizontal normal (v.y, -v.x, 0) of the travel.
    const TVector n = v.CreateVn(TVector(0, 0, 1));
    // Start and end get the same offset, so the line keeps its length R and its direction. The
    // shift has to come before the members are added, because both are built from a.
    const double side = Correction == TCorrection::correction_left ? R : -R;
    a.Add(n.CreateScale(side));
    b.Add(n.CreateScale(side));
  }
  Add(std::make_unique<TGBExG01>(a, b, Projection, Layer));
  Add(std::make_unique<TGBExCylinder>(a, R, H, Projection, Layer));
}

std::unique_ptr<TGraphBase> TGBExTool::clone() const {
  return std::make_unique<TGBExTool>(*this);
}

int32_t TGBExTool::ObjectID() const {
  return ObjID_ExTool;
}

std::string_view TGBExTool::className() const {
  return "TGBExTool";
}

}  // namespace nelvo::view
