/*
 * Turns each drawing call into a record holding its points, its text and the pen, brush and font
 * in force at that moment. Every drawing method goes through one private function, and the queries
 * filter the resulting list without changing it. The current position is kept beside the list
 * because a line needs its start as well as its end.
 */
#include "tests/support/RecordingCanvas.h"

#include <cstdlib>
#include <utility>

namespace nelvo::test {

void RecordingCanvas::record(CanvasOp op, std::vector<view::TPoint> points, std::string text,
                             view::TColor color) {
  calls_.push_back({op, std::move(points), std::move(text), color, pen(), brush(), font()});
}

void RecordingCanvas::moveTo(int32_t x, int32_t y) {
  position_ = {x, y};
  record(CanvasOp::MoveTo, {position_});
}

void RecordingCanvas::lineTo(int32_t x, int32_t y) {
  // The start is the position left by the last moveTo or lineTo: moveTo(1, 2) and lineTo(5, 6)
  // record (1, 2), (5, 6), and the next line starts at (5, 6).
  record(CanvasOp::LineTo, {position_, {x, y}});
  position_ = {x, y};
}

void RecordingCanvas::ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  record(CanvasOp::Ellipse, {{x1, y1}, {x2, y2}});
}

void RecordingCanvas::pie(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                          int32_t x4, int32_t y4) {
  record(CanvasOp::Pie, {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}});
}

void RecordingCanvas::polygon(std::span<const view::TPoint> points) {
  // The span only refers to the caller's points, so they are copied to outlive the call.
  record(CanvasOp::Polygon, std::vector<view::TPoint>(points.begin(), points.end()));
}

void RecordingCanvas::setPixel(int32_t x, int32_t y, view::TColor color) {
  record(CanvasOp::Pixel, {{x, y}}, {}, color);
}

void RecordingCanvas::textOut(int32_t x, int32_t y, std::string_view text) {
  record(CanvasOp::Text, {{x, y}}, std::string(text));
}

void RecordingCanvas::fillRect(const view::TRect& rect) {
  record(CanvasOp::FillRect, {{rect.Left, rect.Top}, {rect.Right, rect.Bottom}});
}

std::vector<CanvasCall> RecordingCanvas::Of(CanvasOp op) const {
  std::vector<CanvasCall> found;
  for (const CanvasCall& call : calls_) {
    if (call.op == op)
      found.push_back(call);
  }
  return found;
}

std::vector<CanvasCircle> RecordingCanvas::Circles() const {
  std::vector<CanvasCircle> circles;
  for (const CanvasCall& call : Of(CanvasOp::Ellipse)) {
    const view::TPoint a = call.points[0];
    const view::TPoint b = call.points[1];
    // Absolute differences let the corners come in either order; a box with unequal sides is no
    // circle and is left out.
    if (std::abs(a.x - b.x) != std::abs(a.y - b.y))
      continue;
    // Corners (10, 20) and (30, 40) give centre (20, 30) and radius 10. Integer division drops
    // halves, so a box 5 wide has radius 2.
    circles.push_back(
        {{(a.x + b.x) / 2, (a.y + b.y) / 2}, std::abs(a.x - b.x) / 2, call.pen, call.brush});
  }
  return circles;
}

size_t RecordingCanvas::DrawCount() const {
  return calls_.size() - Of(CanvasOp::MoveTo).size();
}

}  // namespace nelvo::test
