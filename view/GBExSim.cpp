/*
 * Models a machine head with spindle and tool as a group of lines and cylinders and moves it over
 * a canvas. The constructor builds the parts around P1, where the spindle ends and the tool
 * begins, and mTool points to the tool among the members. A move draws at the old place, shifts
 * and projects the model, then draws again, which wipes the old image if the pen inverts pixels.
 * SetState only picks a tool layer; SetToolDiameter and SetToolHeight hand it to the tool.
 */
#include "view/GBExSim.h"

#include <array>

#include "view/ElementStream.h"
#include "view/GBExCylinder.h"
#include "view/GBLine.h"

namespace nelvo::view {

namespace {

// Within this on every axis the model stays where it is drawn.
constexpr double kMoveTolerance = 0.1;

// The corners of the head's outline around the spindle axis, the two front
// ones (at -y) chamfered.
constexpr double kHalfWidth = ExSimMaschineHeadWidth / 2;
constexpr double kHalfDepth = ExSimMaschineHeadDepth / 2;
constexpr double kFase = ExSimMaschineHeadFase;
// Listed counter-clockwise as seen from above, beginning at the front left, so that joining each
// corner to the next closes the outline.
constexpr std::array<std::array<double, 2>, 6> kCorners = {{
    {-kHalfWidth + kFase, -kHalfDepth},
    {kHalfWidth - kFase, -kHalfDepth},
    {kHalfWidth, -kHalfDepth + kFase},
    {kHalfWidth, kHalfDepth},
    {-kHalfWidth, kHalfDepth},
    {-kHalfWidth, -kHalfDepth + kFase},
}};

}  // namespace

TGBExSim::TGBExSim(const TVector& P1, double aDiameter, double aHeight,
                   const TProjection* Projection, TLayer* Layer, TLayer* ToolLayerOn,
                   TLayer* ToolLayerOff, TLayer* ToolLayerCooled)
    : TGBExGroup(P1, P1, Projection, Layer),
      mToolDiameter(aDiameter),
      mToolHeight(aHeight),
      mToolLayerOn(ToolLayerOn),
      mToolLayerCooled(ToolLayerCooled),
      mToolLayerOff(ToolLayerOff),
      mToolLayer(ToolLayerOff) {
  const double x = P1.x(), y = P1.y(), z = P1.z();
  // The spindle and then the head stand above P1, the tool hangs below it. With P1 at height 50
  // and a tool length of 30, the tool reaches from 20 to 50.
  const double bottom = z + ExSimSpindleHight;
  const double top = bottom + ExSimMaschineHeadHeight;
  const auto outline = [&](double height, bool hiddenFromAbove) {
    for (size_t i = 0; i < kCorners.size(); ++i) {
      const auto& a = kCorners[i];
      const auto& b = kCorners[(i + 1) % kCorners.size()];
      auto line = std::make_unique<TGBLine>(x + a[0], y + a[1], height, x + b[0], y + b[1], height,
                                            Projection, Layer);
      if (hiddenFromAbove)
        line->SetState(sfOrthoXY, true);
      Add(std::move(line));
    }
  };
  outline(bottom, false);
  outline(top, true);
  for (const auto& c : kCorners)
    Add(std::make_unique<TGBLine>(x + c[0], y + c[1], bottom, x + c[0], y + c[1], top, Projection,
                                  Layer));
  Add(std::make_unique<TGBExCylinder>(P1, ExSimSpindleDiameter / 2, ExSimSpindleHight, Projection,
                                      Layer));
  auto tool =
      std::make_unique<TGBExCylinder>(x, y, z - aHeight, aDiameter / 2, aHeight, Projection, Layer);
  // Taken before the move empties the local pointer. The group owns the object; mTool only refers
  // to it.
  mTool = tool.get();
  Add(std::move(tool));
}

TGBExSim::TGBExSim(const TGBExSim& instance)
    : TGBExGroup(instance),
      mToolDiameter(instance.mToolDiameter),
      mToolHeight(instance.mToolHeight),
      mToolLayerOn(instance.mToolLayerOn),
      mToolLayerCooled(instance.mToolLayerCooled),
      mToolLayerOff(instance.mToolLayerOff),
      mSpindleState(instance.mSpindleState),
      mToolLayer(instance.mToolLayer) {
  // The copy's tool is the copy of the tool: the member at the same place.
  for (size_t i = 0; i < GroupList().size(); ++i) {
    // Copying the pointer itself would tie the copy to the source's tool. The cast holds because a
    // cylinder clones to a cylinder.
    if (instance.GroupList()[i].get() == instance.mTool)
      mTool = static_cast<TGBExCylinder*>(GroupList()[i].get());
  }
}

std::unique_ptr<TGraphBase> TGBExSim::clone() const {
  return std::make_unique<TGBExSim>(*this);
}

int32_t TGBExSim::ObjectID() const {
  return ObjID_ExSim;
}

std::string_view TGBExSim::className() const {
  return "TGBExSim";
}

void TGBExSim::SetLayerList(const TLayerList* LayerList) {
  if (!mTool)
    TGBExGroup::SetLayerList(LayerList);
}

void TGBExSim::mSetToolDiameter(double aDiameter) {
  mToolDiameter = aDiameter;
  if (mTool)
    mTool->SetRadius(aDiameter / 2);
}

void TGBExSim::SetState(uint8_t Value) {
  if (Value == mSpindleState)
    return;
  mSpindleState = Value;
  // The lowest bit wins: a value of 3 picks the same layer as 1.
  if (Value & 1)
    mToolLayer = mToolLayerOn;
  else if (Value & 2)
    mToolLayer = mToolLayerCooled;
  else
    mToolLayer = mToolLayerOff;
}

void TGBExSim::SetToolDiameter(double aDiameter, TCanvas* aCanvas) {
  // Draws the tool while it still has its old shape, so it must come before the change. Without a
  // canvas it does nothing.
  CleanUp(aCanvas);
  mSetToolDiameter(aDiameter);
  if (mTool)
    mTool->SetLayer(mToolLayer);
}

void TGBExSim::SetToolHeight(double aHeight, TCanvas* aCanvas) {
  CleanUp(aCanvas);
  mToolHeight = aHeight;
  if (!mTool)
    return;
  // Built first, so a length beyond the limits leaves the old tool in place.
  auto tool =
      std::make_unique<TGBExCylinder>(P1().x(), P1().y(), double{P1().z()} - aHeight,
                                      mToolDiameter / 2, aHeight, P1().Projection(), mToolLayer);
  // The returned pointer is not kept, so the old tool is destroyed here and mTool must be set anew
  // before its next use.
  takeMember(mTool);
  mTool = tool.get();
  Add(std::move(tool));
}

void TGBExSim::CleanUp(TCanvas* Canvas) {
  if (Canvas && mTool)
    mTool->Draw(*Canvas);
}

void TGBExSim::redrawAfter(TCanvas& Canvas, const TVector& p) {
  Draw(Canvas);
  ChangeP1(p);
  // The new coordinates have to be projected first; zoom and pan are then applied again on top, in
  // this order.
  Transform();
  Zoom(ZoomFactor());
  Pan(XPan(), YPan());
  Draw(Canvas);
}

void TGBExSim::MoveTo(const TVector& p, TCanvas& Canvas) {
  // Measured from the current P1, so skipped steps add up: with steps of 0.04 along one axis, the
  // third, at 0.12, moves the model.
  if (P1().Eps(p, kMoveTolerance))
    return;
  redrawAfter(Canvas, p);
}

void TGBExSim::MoveTo(double x, double y, double z, TCanvas& Canvas) {
  MoveTo(TVector(x, y, z), Canvas);
}

void TGBExSim::UpdatePos(TCanvas& Canvas) {
  // MoveTo would return at once for the model's own P1. Here the offset is 0, and only projection,
  // zoom and pan are redone between the two draws.
  redrawAfter(Canvas, TVector(&P1()));
}

}  // namespace nelvo::view
