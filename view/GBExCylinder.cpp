/*
 * Draws a cylinder as a group of two circles joined by two outline lines. Both constructors that
 * take a radius add the lower circle first and the upper one second for a positive height, and
 * SetRadius and Draw rely on these positions. The outline lines are not members; Draw works them
 * out from the circles' screen extremes on every call.
 */
#include "view/GBExCylinder.h"

#include "view/Canvas.h"
#include "view/ElementStream.h"
#include "view/GBArc.h"
#include "view/Layer.h"

namespace nelvo::view {

namespace {

std::unique_ptr<TGBCircle> hiddenFromAbove(std::unique_ptr<TGBCircle> circle) {
  circle->SetState(sfOrthoXY, true);
  return circle;
}

void recentre(TGraphBase& member, const TVector& centre, double r) {
  // The exact id makes the cast below valid; a cylinder read from a stream can hold other kinds at
  // this place.
  if (member.ObjectID() != ObjID_Circle)
    return;
  auto& circle = static_cast<TGBCircle&>(member);
  // The centre goes first, since SetRadius builds the chords around it. Moving a group leaves
  // circle centres behind, so this also brings them back onto the cylinder's axis.
  circle.M().Copy(centre);
  circle.SetRadius(r);
}

}  // namespace

TGBExCylinder::TGBExCylinder(const TProjection* Projection) : TGBExGroup(Projection) {}

TGBExCylinder::TGBExCylinder(double x1, double y1, double z1, double R, double H,
                             const TProjection* Projection, TLayer* Layer)
    : TGBExGroup(x1, y1, z1, x1, y1, z1 + H, Projection, Layer), mR(R), mH(H) {
  Add(hiddenFromAbove(std::make_unique<TGBCircle>(x1, y1, z1, R, Projection, Layer)));
  Add(std::make_unique<TGBCircle>(x1, y1, z1 + H, R, Projection, Layer));
}

TGBExCylinder::TGBExCylinder(const TVector& P1, double R, double H, const TProjection* Projection,
                             TLayer* Layer)
    : TGBExGroup(P1, P1, Projection, Layer), mR(R), mH(H) {
  Add(std::make_unique<TGBCircle>(P1, R, Projection, Layer));
  Add(hiddenFromAbove(std::make_unique<TGBCircle>(TVector(P1.x(), P1.y(), double{P1.z()} + H), R,
                                                  Projection, Layer)));
}

std::unique_ptr<TGraphBase> TGBExCylinder::clone() const {
  return std::make_unique<TGBExCylinder>(*this);
}

int32_t TGBExCylinder::ObjectID() const {
  return ObjID_ExCylinder;
}

std::string_view TGBExCylinder::className() const {
  return "TGBExCylinder";
}

void TGBExCylinder::SetRadius(double aR) {
  if (GroupList().size() < 2)
    return;
  recentre(*GroupList()[0], P1(), aR);
  // With P1 at height 20 and mH 30 the second circle lands at 50.
  recentre(*GroupList()[1], TVector(P1().x(), P1().y(), double{P1().z()} + mH), aR);
}

void TGBExCylinder::SetHeight(double /*aValue*/) {}

void TGBExCylinder::Draw(TCanvas& Canvas) {
  if (!drawable())
    return;
  TGBExGroup::Draw(Canvas);
  // The circles draw with their own layers, so the pen mode is set again for the lines.
  Canvas.setPenMode(Layer()->Pen().Mode);
  if (GroupList().size() < 2)
    return;
  const TGraphBase& lower = *GroupList()[0];
  const TGraphBase& upper = *GroupList()[1];
  for (const auto& [from, to] : {std::pair{lower.GetPLeft(), upper.GetPLeft()},
                                 std::pair{lower.GetPRight(), upper.GetPRight()}}) {
    Canvas.moveTo(from.x, from.y);
    Canvas.lineTo(to.x, to.y);
  }
}

}  // namespace nelvo::view
