#pragma once

#include <vector>

#include "view/Colors.h"
#include "view/Pen.h"
#include "view/Point.h"

namespace nelvo::panels {

// The sixteen raster operations of a pen, applied per colour channel.
enum class TEZPenMode {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};

// The plain canvas the line drawer uses with anti-aliasing off: the
// toolkit's painter in the program, a recorder in tests.
class EZCanvas {
public:
  virtual ~EZCanvas() = default;
  virtual void SetPen(view::TColor color, int width, view::TPenStyle style, TEZPenMode mode) = 0;
  virtual void Line(int x1, int y1, int x2, int y2) = 0;
  virtual void PolyLine(const std::vector<view::TPoint>& points) = 0;
  virtual void Bezier(const std::vector<view::TPoint>& points) = 0;
  // Outlines with a hollow brush; the box's right and bottom are exclusive.
  virtual void Ellipse(int left, int top, int right, int bottom) = 0;
  virtual void Rectangle(int left, int top, int right, int bottom) = 0;
};

}  // namespace nelvo::panels
