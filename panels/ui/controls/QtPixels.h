#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <vector>

#include "panels/controls/EZCanvas.h"
#include "panels/controls/PixelImage.h"
#include "view/Colors.h"

namespace nelvo::panels {

// The toolkit colour of a canvas colour, system colours resolved.
QColor ToQColor(view::TColor color);
view::TColor FromQColor(const QColor& color);

QPolygon ToPolygon(const std::vector<view::TPoint>& points);

// 24-bit work images to and from the toolkit's images.
QImage ToQImage(const TPixelImage& image);
TPixelImage FromQImage(const QImage& image);

// Fills the system-colour table from the application's palette, once; every
// control calls it when it is created.
void UsePaletteColors();

// The plain canvas of the line drawer on a toolkit painter.
class QtEZCanvas : public EZCanvas {
public:
  explicit QtEZCanvas(QPainter& painter) : mPainter(painter) {}
  void SetPen(view::TColor color, int width, view::TPenStyle style, TEZPenMode mode) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void PolyLine(const std::vector<view::TPoint>& points) override;
  void Bezier(const std::vector<view::TPoint>& points) override;
  void Ellipse(int left, int top, int right, int bottom) override;
  void Rectangle(int left, int top, int right, int bottom) override;

private:
  QPainter& mPainter;
};

}  // namespace nelvo::panels
