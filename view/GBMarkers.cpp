/*
 * Draws the point markers of the view at a fixed pixel size around the projected P1. The base
 * marker has a drawing of its own, while most derived kinds only choose which quarters to fill and
 * pass them to the shared drawSymbol. Colours come from up to three layers, with the element's own
 * layer standing in for a missing fill or text layer. Both drawing paths leave the canvas with a
 * clear brush.
 */
#include "view/GBMarkers.h"

#include <array>

#include "view/Canvas.h"
#include "view/ElementStream.h"
#include "view/Layer.h"
#include "view/PixelMath.h"

namespace nelvo::view {

namespace {

constexpr int32_t r1 = ExCenterDiameter1;
constexpr int32_t r2 = ExCenterDiameter2;

}  // namespace

TGBExCenter::TGBExCenter(const TProjection* Projection) : TGraphBase(Projection) {}

// Only the line layer decides whether the marker counts as built with its layers. Fill and text
// layer may be null, and the colour functions then fall back to the line layer.
TGBExCenter::TGBExCenter(double x, double y, double z, const TProjection* Projection,
                         TLayer* LineLayer, TLayer* TextLayer, TLayer* FillLayer)
    : TGraphBase(x, y, z, x, y, z, Projection, LineLayer),
      mFillLayer(FillLayer),
      mTextLayer(TextLayer),
      mBuiltWithLayers(LineLayer != nullptr) {}

// Without a layer the flag stays false, so a later SetLayerList still reaches the base class and
// can supply one.
TGBExCenter::TGBExCenter(double x, double y, double z, const TProjection* Projection)
    : TGraphBase(x, y, z, x, y, z, Projection, nullptr) {}

TGBExCenter::TGBExCenter(const TVector& P, const TProjection* Projection)
    : TGraphBase(P, P, Projection, nullptr) {}

void TGBExCenter::SetLayerList(const TLayerList* LayerList) {
  if (!mBuiltWithLayers)
    TGraphBase::SetLayerList(LayerList);
}

// Layer() is dereferenced when there is no fill layer, so callers test drawable() first, as Draw
// and drawSymbol do.
TColor TGBExCenter::fillColor() const {
  return (mFillLayer ? mFillLayer : Layer())->Pen().Color;
}

TColor TGBExCenter::textColor() const {
  return (mTextLayer ? mTextLayer : Layer())->Pen().Color;
}

// Turns centre-relative offsets into the box and the two rays that pie expects. Screen y grows
// downwards: for centre (100,100) and the quarter {10, {10,0}, {0,-10}} the box is (110,110) to
// (90,90) and the rays pass through (110,100) and (100,90), which is the upper right.
void TGBExCenter::drawQuarters(TCanvas& Canvas, std::span<const Quarter> quarters) const {
  const int32_t x = P1().xid(), y = P1().yjd();
  for (const Quarter& q : quarters) {
    Canvas.pie(PixelOffset(x, q.r), PixelOffset(y, q.r), PixelOffset(x, -q.r), PixelOffset(y, -q.r),
               PixelOffset(x, q.a.x), PixelOffset(y, q.a.y), PixelOffset(x, q.b.x),
               PixelOffset(y, q.b.y));
  }
}

void TGBExCenter::Draw(TCanvas& Canvas) {
  static constexpr std::array<Quarter, 2> kQuarters = {{
      {r1, {r1, 0}, {0, -r1}},  // upper right
      {r1, {-r1, 0}, {0, r1}},  // lower left
  }};
  if (!drawable())
    return;
  TGraphBase::Draw(Canvas);
  // Starts from the canvas's current pen, so its style and mode carry over; only width and colour
  // are replaced.
  TPen pen = Canvas.pen();
  pen.Width = 1;
  pen.Color = Layer()->Pen().Color;
  Canvas.setPen(pen);
  // The circle is drawn with a clear brush so that it stays an outline; the brush turns solid only
  // for the quarters.
  Canvas.setBrushStyle(TBrushStyle::bsClear);
  DrawCircle(Canvas, P1().Id(), r1);
  Canvas.setBrush({fillColor(), TBrushStyle::bsSolid});
  drawQuarters(Canvas, kQuarters);
  Canvas.setBrushStyle(TBrushStyle::bsClear);
}

// The order matters: the quarters go down first, so that cross and circles lie on top of the fill.
void TGBExCenter::drawSymbol(TCanvas& Canvas, std::span<const Quarter> quarters) const {
  if (!drawable())
    return;
  const TPoint c = P1().Id();
  Canvas.setBrush({fillColor(), TBrushStyle::bsSolid});
  drawQuarters(Canvas, quarters);
  // The pen is rebuilt as a solid line one pixel wide, but keeps the drawing mode the canvas
  // already has.
  Canvas.setPen({Layer()->Pen().Color, 1, TPenStyle::psSolid, Canvas.pen().Mode});
  // With a reach of 12 the arms stand out 2 pixels beyond the outer circle of radius 10.
  Canvas.moveTo(c.x, PixelOffset(c.y, -ExCenterCross));
  Canvas.lineTo(c.x, PixelOffset(c.y, ExCenterCross));
  Canvas.moveTo(PixelOffset(c.x, -ExCenterCross), c.y);
  Canvas.lineTo(PixelOffset(c.x, ExCenterCross), c.y);
  // With the solid brush still set, the circles would cover the quarters just filled.
  Canvas.setBrushStyle(TBrushStyle::bsClear);
  DrawCircle(Canvas, c, r1);
  DrawCircle(Canvas, c, r2);
  TFont font = Canvas.font();
  font.Color = textColor();
  Canvas.setFont(font);
  Canvas.textOut(PixelOffset(c.x, ExCenterCaptionX), PixelOffset(c.y, ExCenterCaptionY), mCaption);
}

// Each derived kind overrides this, as otherwise its copy would be a plain TGBExCenter. The copy
// points to the same layers and keeps the built-with-layers flag.
std::unique_ptr<TGraphBase> TGBExCenter::clone() const {
  return std::make_unique<TGBExCenter>(*this);
}

int32_t TGBExCenter::ObjectID() const {
  return ObjID_ExCenter;
}

std::string_view TGBExCenter::className() const {
  return "TGBExCenter";
}

std::unique_ptr<TGraphBase> TGBExMaschineZero::clone() const {
  return std::make_unique<TGBExMaschineZero>(*this);
}

int32_t TGBExMaschineZero::ObjectID() const {
  return ObjID_ExMaschineZero;
}

std::string_view TGBExMaschineZero::className() const {
  return "TGBExMaschineZero";
}

// One sweep covers three quarters: counter-clockwise from straight down (0,7) through right and up
// to the left (-7,0).
void TGBExMaschineZero::Draw(TCanvas& Canvas) {
  // All but the lower left quarter.
  static constexpr std::array<Quarter, 1> kQuarters = {{{r2, {0, r2}, {-r2, 0}}}};
  drawSymbol(Canvas, kQuarters);
}

std::unique_ptr<TGraphBase> TGBExWorkPieceZero::clone() const {
  return std::make_unique<TGBExWorkPieceZero>(*this);
}

int32_t TGBExWorkPieceZero::ObjectID() const {
  return ObjID_ExWorkPieceZero;
}

std::string_view TGBExWorkPieceZero::className() const {
  return "TGBExWorkPieceZero";
}

// The sweep runs from straight up (0,-7) through left and down to the right (7,0).
void TGBExWorkPieceZero::Draw(TCanvas& Canvas) {
  // All but the upper right quarter.
  static constexpr std::array<Quarter, 1> kQuarters = {{{r2, {0, -r2}, {r2, 0}}}};
  drawSymbol(Canvas, kQuarters);
}

std::unique_ptr<TGraphBase> TGBExReference::clone() const {
  return std::make_unique<TGBExReference>(*this);
}

int32_t TGBExReference::ObjectID() const {
  return ObjID_ExReference;
}

std::string_view TGBExReference::className() const {
  return "TGBExReference";
}

// Two sweeps of three quarters each make the full disc: the first leaves out the lower left, the
// second the upper right, and they overlap in the other two quarters.
void TGBExReference::Draw(TCanvas& Canvas) {
  static constexpr std::array<Quarter, 2> kQuarters = {{
      {r1, {0, r1}, {-r1, 0}},
      {r1, {0, -r1}, {r1, 0}},
  }};
  drawSymbol(Canvas, kQuarters);
}

std::unique_ptr<TGraphBase> TGBExChangeToolPosition::clone() const {
  return std::make_unique<TGBExChangeToolPosition>(*this);
}

int32_t TGBExChangeToolPosition::ObjectID() const {
  return ObjID_ExChangeToolPosition;
}

std::string_view TGBExChangeToolPosition::className() const {
  return "TGBExChangeToolPosition";
}

// The first sweep leaves out the upper left and the second the lower right. At radius 7 the disc
// ends at the inner circle, so the ring out to radius 10 stays unfilled.
void TGBExChangeToolPosition::Draw(TCanvas& Canvas) {
  static constexpr std::array<Quarter, 2> kQuarters = {{
      {r2, {-r2, 0}, {0, -r2}},
      {r2, {r2, 0}, {0, r2}},
  }};
  drawSymbol(Canvas, kQuarters);
}

std::unique_ptr<TGraphBase> TGBExCurrentSpindlePosition::clone() const {
  return std::make_unique<TGBExCurrentSpindlePosition>(*this);
}

int32_t TGBExCurrentSpindlePosition::ObjectID() const {
  return ObjID_ExCurrentSpindlePosition;
}

std::string_view TGBExCurrentSpindlePosition::className() const {
  return "TGBExCurrentSpindlePosition";
}

// The same two sweeps as for the tool-change position, but with radius 10, so the fill reaches the
// outer circle.
void TGBExCurrentSpindlePosition::Draw(TCanvas& Canvas) {
  static constexpr std::array<Quarter, 2> kQuarters = {{
      {r1, {-r1, 0}, {0, -r1}},
      {r1, {r1, 0}, {0, r1}},
  }};
  drawSymbol(Canvas, kQuarters);
}

// Start and end markers do not override Draw, so they show neither cross, inner circle nor caption
// from drawSymbol; only their type and id set them apart.
std::unique_ptr<TGraphBase> TGBExPStart::clone() const {
  return std::make_unique<TGBExPStart>(*this);
}

int32_t TGBExPStart::ObjectID() const {
  return ObjID_ExPStart;
}

std::string_view TGBExPStart::className() const {
  return "TGBExPStart";
}

std::unique_ptr<TGraphBase> TGBExPEnd::clone() const {
  return std::make_unique<TGBExPEnd>(*this);
}

int32_t TGBExPEnd::ObjectID() const {
  return ObjID_ExPEnd;
}

std::string_view TGBExPEnd::className() const {
  return "TGBExPEnd";
}

}  // namespace nelvo::view
