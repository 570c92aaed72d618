/*
 * Keeps one position in both P1 and P2 and adds a single pixel to what the base class draws. The
 * pixel comes last, after marks and labels.
 */
#include "view/GBPoint.h"

#include "view/Canvas.h"
#include "view/ElementStream.h"
#include "view/Layer.h"

namespace nelvo::view {

TGBPoint::TGBPoint(const TProjection* Projection) : TGraphBase(Projection) {}

TGBPoint::TGBPoint(double x, double y, double z, const TProjection* Projection, TLayer* Layer)
    : TGraphBase(x, y, z, x, y, z, Projection, Layer) {}

TGBPoint::TGBPoint(const TVector& P, const TProjection* Projection, TLayer* Layer)
    : TGraphBase(P, P, Projection, Layer) {}

std::unique_ptr<TGraphBase> TGBPoint::clone() const {
  return std::make_unique<TGBPoint>(*this);
}

int32_t TGBPoint::ObjectID() const {
  return ObjID_Point;
}

std::string_view TGBPoint::className() const {
  return "TGBPoint";
}

void TGBPoint::Draw(TCanvas& Canvas) {
  if (!drawable())
    return;
  TGraphBase::Draw(Canvas);
  // drawable() has ruled out a null layer, but it does not look at the layer's own visibility,
  // hence the separate test.
  const TLayer& layer = *Layer();
  if (layer.Visible())
    Canvas.setPixel(P1().xid(), P1().yjd(),
                    (State() & sfSelected) ? layer.SelColor() : layer.Color());
}

}  // namespace nelvo::view
