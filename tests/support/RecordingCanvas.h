#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "view/Canvas.h"

namespace nelvo::test {

enum class CanvasOp { MoveTo, LineTo, Ellipse, Pie, Polygon, Pixel, Text, FillRect };

// One drawing call with the state in force when it was made.
struct CanvasCall {
  CanvasOp op;
  // LineTo: from, to; Ellipse: the two corners; Pie: two corners, A, B;
  // Polygon: its corners; MoveTo, Pixel, Text: the point; FillRect: the
  // top-left and bottom-right corners.
  std::vector<view::TPoint> points;
  std::string text;
  view::TColor color = 0;  // of a pixel
  view::TPen pen;
  view::TBrush brush;
  view::TFont font;
};

// A circle drawn as an ellipse, by its centre and radius.
struct CanvasCircle {
  view::TPoint centre;
  int32_t radius = 0;
  view::TPen pen;
  view::TBrush brush;
};

// A canvas that draws nothing and remembers every call, so tests can ask
// what an element drew and with which pen, brush and font.
class RecordingCanvas : public view::TCanvas {
public:
  void moveTo(int32_t x, int32_t y) override;
  void lineTo(int32_t x, int32_t y) override;
  void ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void pie(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
           int32_t y4) override;
  void polygon(std::span<const view::TPoint> points) override;
  void setPixel(int32_t x, int32_t y, view::TColor color) override;
  void textOut(int32_t x, int32_t y, std::string_view text) override;
  void fillRect(const view::TRect& rect) override;
  view::TRect clipRect() const override { return clip_; }
  // The surface a test pretends to draw on; 500 x 500 unless set.
  void SetClipRect(const view::TRect& rect) { clip_ = rect; }

  const std::vector<CanvasCall>& calls() const { return calls_; }
  void clear() { calls_.clear(); }

  // The calls of one kind, in order.
  std::vector<CanvasCall> Of(CanvasOp op) const;
  std::vector<CanvasCall> Lines() const { return Of(CanvasOp::LineTo); }
  std::vector<CanvasCall> Texts() const { return Of(CanvasOp::Text); }
  std::vector<CanvasCall> Pixels() const { return Of(CanvasOp::Pixel); }
  std::vector<CanvasCall> Polygons() const { return Of(CanvasOp::Polygon); }
  std::vector<CanvasCall> Pies() const { return Of(CanvasOp::Pie); }
  std::vector<CanvasCall> Fills() const { return Of(CanvasOp::FillRect); }
  // The ellipses whose box is a square, as circles.
  std::vector<CanvasCircle> Circles() const;
  // Drawing calls of every kind but MoveTo.
  size_t DrawCount() const;

private:
  void record(CanvasOp op, std::vector<view::TPoint> points, std::string text = {},
              view::TColor color = 0);

  std::vector<CanvasCall> calls_;
  view::TPoint position_;
  view::TRect clip_{0, 0, 500, 500};
};

}  // namespace nelvo::test
