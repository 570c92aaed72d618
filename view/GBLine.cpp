/*
 * Draws and hit-tests a straight segment, working in both cases on the pixel positions of its two
 * end points. Drawing first settles whether layer and view show the line, then corrects the length
 * of sfConst lines, and only then sends pen and coordinates to the canvas. The corrected end is
 * stored in P2, so the click test and the arrow head use it too.
 */
#include "view/GBLine.h"

#include <algorithm>
#include <cmath>

#include "platform/Rounding.h"
#include "view/Canvas.h"
#include "view/ElementStream.h"
#include "view/Layer.h"
#include "view/PixelMath.h"
#include "view/Projection.h"

namespace nelvo::view {

namespace {

bool lineHit(const TPoint& a, const TPoint& b, int32_t x, int32_t y) {
  const double x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
  const double xmin = std::min(x1, x2), xmax = std::max(x1, x2);
  const double ymin = std::min(y1, y2), ymax = std::max(y1, y2);
  // A vertical line has a box of no width and would divide by zero in the slope, so it is decided
  // here.
  if (xmin == xmax && std::abs(x - xmin) < SelectSnap)
    return ymin <= y && y <= ymax;
  if (ymin == ymax && std::abs(y - ymin) < SelectSnap)
    return xmin <= x && x <= xmax;
  if (x < xmin || x > xmax || y < ymin || y > ymax)
    return false;
  // Neither vertical nor horizontal here: the box test above has refused
  // every point beside such a line.
  const double k = (y1 - y2) / (x1 - x2);
  const double q = y1 - x1 * k;
  // Both distances must be within the snap. For (0,0) to (100,50), k is 0.5 and q is 0; a click at
  // (40,22) gives xl 44 and yl 20, so it is 4 off in x and 2 in y.
  const double xl = platform::roundEven((y - q) / k);
  const double yl = platform::roundEven(k * x) + platform::roundEven(q);
  return std::abs(x - xl) <= SelectSnap && std::abs(y - yl) <= SelectSnap;
}

}  // namespace

std::unique_ptr<TGraphBase> TGBLine::clone() const {
  return std::make_unique<TGBLine>(*this);
}

int32_t TGBLine::ObjectID() const {
  return ObjID_Line;
}

std::string_view TGBLine::className() const {
  return "TGBLine";
}

bool TGBLine::hiddenInView() const {
  const TProjection* projection = P1().Projection();
  if (!projection)
    return false;
  switch (projection->TransformType()) {
    case TTransformType::pOrthoXY:
      return (State() & sfOrthoXY) != 0;
    case TTransformType::pOrthoXZ:
      return (State() & sfOrthoXZ) != 0;
    case TTransformType::pOrthoYZ:
      return (State() & sfOrthoYZ) != 0;
    default:
      return false;
  }
}

// Moves P2 along the present screen direction. With P1 (100,100), P2 (130,140) and mLength 20, the
// distance is 50 and P2 becomes (112,116). Coinciding points have no direction and stay as they
// are.
void TGBLine::applyConstLength() {
  const double x1 = P1().xid(), y1 = P1().yjd();
  const double dx = P2().xid() - x1, dy = P2().yjd() - y1;
  const double length = std::hypot(dx, dy);
  if (length == 0)
    return;
  P2().SetId({ClampToPixel(x1 + dx / length * mLength), ClampToPixel(y1 + dy / length * mLength)});
}

void TGBLine::Draw(TCanvas& Canvas) {
  if (!drawable() || !Layer()->Visible())
    return;
  const TLayer& layer = *Layer();
  Canvas.setPenMode(layer.Pen().Mode);
  if (hiddenInView())
    return;
  if (State() & sfConst)
    applyConstLength();
  // A copy, so the selection colour does not reach the layer's own pen.
  TPen pen = layer.Pen();
  if (State() & sfSelected)
    pen.Color = layer.SelColor();
  Canvas.setPen(pen);
  Canvas.moveTo(P1().xid(), P1().yjd());
  Canvas.lineTo(P2().xid(), P2().yjd());
  TGraphBase::Draw(Canvas);
  if (State() & sfArrow)
    drawArrow(Canvas, P1().Id(), P2().Id());
}

bool TGBLine::SelectXY(int32_t x, int32_t y) {
  if (!lineHit(P1().Id(), P2().Id(), x, y))
    return false;
  toggleSelected();
  return true;
}

}  // namespace nelvo::view
