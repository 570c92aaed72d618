/*
 * Bridges the toolkit-neutral colour, image and canvas types to Qt. Colours are resolved and
 * unpacked byte by byte, and images are copied pixel by pixel in either direction. QtEZCanvas
 * draws on a painter it only borrows: SetPen loads pen, brush and composition mode into that
 * painter, and the shape methods draw with whatever state is there, so SetPen has to come first.
 */
#include "panels/ui/controls/QtPixels.h"

#include <QApplication>
#include <QPainterPath>
#include <QPalette>
#include <QPolygon>

#include "view/SystemColors.h"
#include "view/ui/PaletteColors.h"

namespace nelvo::panels {

QColor ToQColor(view::TColor color) {
  // Resolving comes first because a system colour is no RGB value yet. Red then sits in the lowest
  // byte: a plain 0xFF8000 gives red 0, green 128, blue 255.
  const view::TColor rgb = view::ResolveColor(color);
  return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>((rgb >> 16) & 0xFF));
}

// Alpha is dropped, and a system colour passed through ToQColor and back returns as its resolved
// RGB value.
view::TColor FromQColor(const QColor& color) {
  return view::RGB(static_cast<uint8_t>(color.red()), static_cast<uint8_t>(color.green()),
                   static_cast<uint8_t>(color.blue()));
}

QImage ToQImage(const TPixelImage& image) {
  // RGB32 stores one QRgb per pixel, which is what makes the scan-line cast below valid.
  QImage out(image.Width(), image.Height(), QImage::Format_RGB32);
  for (int y = 0; y < image.Height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    const TRGBTriple2* row = image.Row(y);
    for (int x = 0; x < image.Width(); ++x)
      line[x] = qRgb(row[x].R, row[x].G, row[x].B);
  }
  return out;
}

TPixelImage FromQImage(const QImage& image) {
  // Converting first lets the QRgb cast below work for any source format.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  TPixelImage out(rgb.width(), rgb.height());
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    TRGBTriple2* row = out.Row(y);
    // The braces fill the triple by position, blue first, so this order must follow the field
    // order of TRGBTriple2.
    for (int x = 0; x < rgb.width(); ++x)
      row[x] = {static_cast<uint8_t>(qBlue(line[x])), static_cast<uint8_t>(qGreen(line[x])),
                static_cast<uint8_t>(qRed(line[x]))};
  }
  return out;
}

void UsePaletteColors() {
  static bool done = false;
  // Without an application object there is no palette to read; done then stays false, so a later
  // call can still load the colours.
  if (done || !qApp)
    return;
  done = true;
  view::LoadSystemColors(QApplication::palette());
}

void QtEZCanvas::SetPen(view::TColor color, int width, view::TPenStyle style, TEZPenMode mode) {
  QPen pen(ToQColor(color));
  pen.setWidth(width);
  switch (style) {
    case view::TPenStyle::psDash:
      pen.setStyle(Qt::DashLine);
      break;
    case view::TPenStyle::psDot:
      pen.setStyle(Qt::DotLine);
      break;
    case view::TPenStyle::psDashDot:
      pen.setStyle(Qt::DashDotLine);
      break;
    case view::TPenStyle::psDashDotDot:
      pen.setStyle(Qt::DashDotDotLine);
      break;
    case view::TPenStyle::psClear:
      pen.setStyle(Qt::NoPen);
      break;
    default:
      pen.setStyle(Qt::SolidLine);
      break;
  }
  mPainter.setPen(pen);
  // With no brush, Ellipse and Rectangle draw outlines only.
  mPainter.setBrush(Qt::NoBrush);
  // Modes without a case below keep SourceOver, which is ordinary drawing with the pen set above.
  QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver;
  switch (mode) {
    case TEZPenMode::pmXor:
      composition = QPainter::RasterOp_SourceXorDestination;
      break;
    case TEZPenMode::pmNotXor:
      composition = QPainter::RasterOp_NotSourceXorDestination;
      break;
    case TEZPenMode::pmMerge:
      composition = QPainter::RasterOp_SourceOrDestination;
      break;
    case TEZPenMode::pmMask:
      composition = QPainter::RasterOp_SourceAndDestination;
      break;
    case TEZPenMode::pmNotCopy:
      composition = QPainter::RasterOp_NotSource;
      break;
    case TEZPenMode::pmNot:
      composition = QPainter::RasterOp_NotDestination;
      break;
    case TEZPenMode::pmMaskPenNot:
      composition = QPainter::RasterOp_SourceAndNotDestination;
      break;
    case TEZPenMode::pmMaskNotPen:
      composition = QPainter::RasterOp_NotSourceAndDestination;
      break;
    case TEZPenMode::pmNotMerge:
      composition = QPainter::RasterOp_NotSourceAndNotDestination;
      break;
    case TEZPenMode::pmNotMask:
      composition = QPainter::RasterOp_NotSourceOrNotDestination;
      break;
    case TEZPenMode::pmMergeNotPen:
      composition = QPainter::RasterOp_NotSourceOrDestination;
      break;
    case TEZPenMode::pmMergePenNot:
      composition = QPainter::RasterOp_SourceOrNotDestination;
      break;
    case TEZPenMode::pmNop:
      composition = QPainter::CompositionMode_Destination;
      break;
    // Black and white are done by replacing the pen with a solid one of the same width, so color
    // and style have no effect in these two modes.
    case TEZPenMode::pmBlack:
      mPainter.setPen(QPen(Qt::black, width));
      break;
    case TEZPenMode::pmWhite:
      mPainter.setPen(QPen(Qt::white, width));
      break;
    default:
      break;
  }
  // Set on every call, so that a raster operation from an earlier SetPen does not linger.
  mPainter.setCompositionMode(composition);
}

void QtEZCanvas::Line(int x1, int y1, int x2, int y2) {
  mPainter.drawLine(x1, y1, x2, y2);
}

QPolygon ToPolygon(const std::vector<view::TPoint>& points) {
  QPolygon polygon;
  for (const view::TPoint& p : points)
    polygon << QPoint(p.x, p.y);
  return polygon;
}

void QtEZCanvas::PolyLine(const std::vector<view::TPoint>& points) {
  mPainter.drawPolyline(ToPolygon(points));
}

void QtEZCanvas::Bezier(const std::vector<view::TPoint>& points) {
  // One cubic needs a start, two control points and an end. Fewer points draw nothing, and points
  // after the fourth are ignored.
  if (points.size() < 4)
    return;
  QPainterPath path(QPointF(points[0].x, points[0].y));
  path.cubicTo(points[1].x, points[1].y, points[2].x, points[2].y, points[3].x, points[3].y);
  mPainter.drawPath(path);
}

void QtEZCanvas::Ellipse(int left, int top, int right, int bottom) {
  // right and bottom are exclusive, and a one-pixel outline reaches one pixel past the QRect's
  // width, hence the minus one. For left 10 and right 20 the width is 9 and the outline covers
  // columns 10 to 19.
  mPainter.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

void QtEZCanvas::Rectangle(int left, int top, int right, int bottom) {
  mPainter.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

}  // namespace nelvo::panels
