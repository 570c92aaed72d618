#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <optional>

#include "view/Canvas.h"

namespace nelvo::view {

// The view's canvas on Qt: draws into a QImage (RGB32) back buffer with GDI's
// rules, so what the elements draw looks as they expect:
//  - no antialiasing; XOR is RasterOp_SourceXorDestination;
//  - lineTo leaves out its end pixel, so the joined segments of an XOR
//    outline never flip a pixel twice;
//  - textOut with a solid brush fills its box first.
// Pen, brush and font reach the QPainter only when they change. Lines are
// clipped to the image plus a margin first: element points may lie a
// billion pixels away.
class QPainterCanvas : public TCanvas {
public:
  QPainterCanvas(int width, int height);
  ~QPainterCanvas() override;

  // A new, black buffer of this size.
  void resize(int width, int height);
  // Ends painting, so the buffer may be read (and blitted); the next
  // drawing call begins again.
  const QImage& image();

  void moveTo(int32_t x, int32_t y) override;
  void lineTo(int32_t x, int32_t y) override;
  void ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void pie(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
           int32_t y4) override;
  void polygon(std::span<const TPoint> points) override;
  void setPixel(int32_t x, int32_t y, TColor color) override;
  void textOut(int32_t x, int32_t y, std::string_view text) override;
  void fillRect(const TRect& rect) override;
  TRect clipRect() const override;

  static QColor toQColor(TColor color);

private:
  QPainter& painter();
  // Brings pen, brush and the pen's raster mode to the painter.
  void applyPen();
  void applyPen(const TPen& want);
  void applyBrush();
  void applyFont();
  void applyMode(QPainter::CompositionMode mode);
  // A solid line of one pixel straight into the buffer.
  void thinLine(const QPoint& from, const QPoint& to);
  bool boxOffImage(int64_t x1, int64_t y1, int64_t x2, int64_t y2) const;

  QImage mImage;
  QPainter mPainter;
  TPoint mPosition;
  std::optional<TPen> mAppliedPen;
  std::optional<TBrush> mAppliedBrush;
  std::optional<TFont> mAppliedFont;
  std::optional<QPainter::CompositionMode> mAppliedMode;
};

}  // namespace nelvo::view
