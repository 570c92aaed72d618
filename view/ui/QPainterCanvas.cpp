/*
 * Turns the view's drawing calls into pixels of a QImage. Thin solid lines and single pixels are
 * written into the image memory directly; the rest goes through a QPainter that painter() starts
 * on first use and that image(), resize() and the destructor end. The apply functions set pen,
 * brush, font and raster mode just before a draw and skip what is already set. What they remember
 * holds for one run of the painter and is dropped when the next begins.
 */
#include "view/ui/QPainterCanvas.h"

#include <QFontMetrics>
#include <QPolygon>
#include <QString>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "view/SystemColors.h"

namespace nelvo::view {

namespace {

// Lines are cut this far outside the image: far enough that the end pixel
// left out and the pen's width never reach the image.
constexpr double kClipMargin = 64;

// Styles not listed, psSolid among them, draw solid.
Qt::PenStyle toQtStyle(TPenStyle style) {
  switch (style) {
    case TPenStyle::psDash:
      return Qt::DashLine;
    case TPenStyle::psDot:
      return Qt::DotLine;
    case TPenStyle::psDashDot:
      return Qt::DashDotLine;
    case TPenStyle::psDashDotDot:
      return Qt::DashDotDotLine;
    case TPenStyle::psClear:
      return Qt::NoPen;
    default:
      return Qt::SolidLine;
  }
}

// Liang-Barsky: the part of (a, b) inside [lo, hi] on both axes; false when
// none is.
bool clipSegment(double& ax, double& ay, double& bx, double& by, double lox, double loy, double hix,
                 double hiy) {
  // Points on the line are a + t * (b - a), and t0 .. t1 is the part still inside. A negative p
  // means the line enters across that edge and raises t0, a positive one that it leaves and lowers
  // t1. From (0, 10) to (1000, 10) with hix = 164, t1 becomes 164 / 1000 and the end moves to x =
  // 164.
  const double dx = bx - ax, dy = by - ay;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {ax - lox, hix - ax, ay - loy, hiy - ay};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge: the line is either outside for its whole length or not limited here,
    // and dividing by p must be avoided.
    if (p[i] == 0) {
      if (q[i] < 0)
        return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1)
      return false;
  }
  // The ends are written only once a part is known to be inside, so a false result leaves the
  // caller's values alone.
  const double sx = ax, sy = ay;
  bx = sx + t1 * dx;
  by = sy + t1 * dy;
  ax = sx + t0 * dx;
  ay = sy + t0 * dy;
  return true;
}

// The angle of p around c in degrees, counter-clockwise on the screen.
double screenAngle(double cx, double cy, double px, double py) {
  // Image y grows downwards, hence cy - py: a point right of the centre gives 0, one straight
  // above it 90.
  return std::atan2(cy - py, px - cx) * 180 / std::numbers::pi;
}

}  // namespace

QPainterCanvas::QPainterCanvas(int width, int height) {
  resize(width, height);
}

QPainterCanvas::~QPainterCanvas() {
  if (mPainter.isActive())
    mPainter.end();
}

QColor QPainterCanvas::toQColor(TColor color) {
  const TColor rgb = ResolveColor(color);
  // The low byte is red: 0xFF8040 gives red 64, green 128 and blue 255.
  return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>((rgb >> 16) & 0xFF));
}

void QPainterCanvas::resize(int width, int height) {
  if (mPainter.isActive())
    mPainter.end();
  // The painter has to be ended before its image is replaced. Sizes of 0 or less become 1, since a
  // null QImage cannot be painted on.
  mImage = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  mImage.fill(Qt::black);
}

const QImage& QPainterCanvas::image() {
  if (mPainter.isActive())
    mPainter.end();
  // This is the live buffer, not a snapshot; later drawing changes it.
  return mImage;
}

QPainter& QPainterCanvas::painter() {
  if (!mPainter.isActive()) {
    mPainter.begin(&mImage);
    mPainter.setRenderHint(QPainter::Antialiasing, false);
    mPainter.setRenderHint(QPainter::TextAntialiasing, false);
    // A new begin starts from Qt's defaults.
    mAppliedPen.reset();
    mAppliedBrush.reset();
    mAppliedFont.reset();
    mAppliedMode.reset();
  }
  return mPainter;
}

void QPainterCanvas::applyMode(QPainter::CompositionMode mode) {
  // painter() has to come before the comparison: a new begin clears the remembered mode, and
  // comparing first could skip a setting the fresh painter lacks. The other apply functions keep
  // the same order.
  QPainter& p = painter();
  if (mAppliedMode == mode)
    return;
  p.setCompositionMode(mode);
  mAppliedMode = mode;
}

void QPainterCanvas::applyPen() {
  applyPen(pen());
}

void QPainterCanvas::applyPen(const TPen& want) {
  QPainter& p = painter();
  // The mode is settled before the early return below, because fillRect or textOut may have
  // changed it while the pen stayed the same.
  applyMode(want.Mode == TPenMode::pmXor ? QPainter::RasterOp_SourceXorDestination
                                         : QPainter::CompositionMode_SourceOver);
  if (mAppliedPen == want)
    return;
  QPen q(toQColor(want.Color));
  // Width 0 is Qt's cosmetic pen, one pixel wide; negative widths end there too.
  q.setWidth(std::max(want.Width, 0));
  q.setStyle(toQtStyle(want.Style));
  // Thin lines are drawn to their last pixel but one (see lineTo) with
  // both ends included; wide ones end flat at their end point.
  q.setCapStyle(want.Width <= 1 ? Qt::SquareCap : Qt::FlatCap);
  q.setJoinStyle(Qt::MiterJoin);
  p.setPen(q);
  mAppliedPen = want;
}

void QPainterCanvas::applyBrush() {
  QPainter& p = painter();
  if (mAppliedBrush == brush())
    return;
  // Any style other than bsClear fills with the plain colour.
  if (brush().Style == TBrushStyle::bsClear)
    p.setBrush(Qt::NoBrush);
  else
    p.setBrush(toQColor(brush().Color));
  mAppliedBrush = brush();
}

void QPainterCanvas::applyFont() {
  QPainter& p = painter();
  if (mAppliedFont == font())
    return;
  QFont f(QString::fromStdString(font().Name));
  // Qt refuses point sizes of 0 or less.
  f.setPointSize(std::max(font().Size, 1));
  f.setBold(font().Bold);
  f.setStyleStrategy(QFont::NoAntialias);
  p.setFont(f);
  mAppliedFont = font();
}

bool QPainterCanvas::boxOffImage(int64_t x1, int64_t y1, int64_t x2, int64_t y2) const {
  // The corners may come in any order. In an image 100 wide a box from x = 100 to 150 is off, one
  // from 99 to 150 is not.
  return std::max(x1, x2) < 0 || std::max(y1, y2) < 0 || std::min(x1, x2) >= mImage.width() ||
         std::min(y1, y2) >= mImage.height();
}

void QPainterCanvas::moveTo(int32_t x, int32_t y) {
  mPosition = {x, y};
}

void QPainterCanvas::lineTo(int32_t x, int32_t y) {
  double ax = mPosition.x, ay = mPosition.y, bx = x, by = y;
  // The position moves on before the early returns, so a chain of segments continues from the
  // right point even when this one draws nothing.
  mPosition = {x, y};
  if (pen().Style == TPenStyle::psClear)
    return;
  if (!clipSegment(ax, ay, bx, by, -kClipMargin, -kClipMargin, mImage.width() + kClipMargin,
                   mImage.height() + kClipMargin))
    return;
  // Clipping comes before the rounding: afterwards the coordinates lie near the image, so the
  // differences below fit an int.
  const QPoint from(static_cast<int>(std::lround(ax)), static_cast<int>(std::lround(ay)));
  const QPoint to(static_cast<int>(std::lround(bx)), static_cast<int>(std::lround(by)));
  // A line without length draws nothing, as its one pixel is the end pixel.
  if (from == to)
    return;
  if (pen().Width <= 1 && pen().Style == TPenStyle::psSolid) {
    thinLine(from, to);
    return;
  }
  applyPen();
  if (pen().Width > 1) {
    painter().drawLine(from, to);
    return;
  }
  // GDI leaves out the end pixel whichever way the line runs; Qt's flat cap
  // leaves out the one it reaches last after ordering the ends. So the line
  // stops one step short along its major axis, both ends drawn.
  const int dx = to.x() - from.x(), dy = to.y() - from.y();
  QPoint last;
  // From (0, 0) to (10, 4) the line stops at x = 9, where y is 3.6 and rounds to 4. The longer
  // axis cannot be 0 here, since from and to differ, so neither division fails.
  if (std::abs(dx) >= std::abs(dy)) {
    const int x = to.x() - (dx > 0 ? 1 : -1);
    last = QPoint(
        x, from.y() + static_cast<int>(std::lround(static_cast<double>(x - from.x()) * dy / dx)));
  } else {
    const int y = to.y() - (dy > 0 ? 1 : -1);
    last = QPoint(
        from.x() + static_cast<int>(std::lround(static_cast<double>(y - from.y()) * dx / dy)), y);
  }
  // A line one step long shrinks to its start pixel.
  if (last == from)
    painter().drawPoint(from);
  else
    painter().drawLine(from, last);
}

void QPainterCanvas::thinLine(const QPoint& from, const QPoint& to) {
  // The painter draws into the same memory; a running one is left running.
  painter();
  // The top byte is stripped so that XOR leaves it as it is in the image; drawing the same line
  // twice then restores the old pixels.
  const uint32_t rgb = toQColor(pen().Color).rgb() & 0x00FFFFFFu;
  const bool xorMode = pen().Mode == TPenMode::pmXor;
  const int w = mImage.width(), h = mImage.height();
  uchar* const bits = mImage.bits();
  const qsizetype stride = mImage.bytesPerLine();
  int x = from.x(), y = from.y();
  // dy is held negative, so err carries the balance of both axes in one number. From (0, 0) to (3,
  // 1) err starts at 2 and the pixels are (0, 0), (1, 0) and (2, 1).
  const int dx = std::abs(to.x() - x), dy = -std::abs(to.y() - y);
  const int sx = x < to.x() ? 1 : -1, sy = y < to.y() ? 1 : -1;
  int err = dx + dy;
  // Bresenham from the start up to, not including, the end pixel.
  while (x != to.x() || y != to.y()) {
    // Clipping leaves a margin around the image, so each pixel is still tested before memory is
    // written.
    if (x >= 0 && y >= 0 && x < w && y < h) {
      auto* pixel = reinterpret_cast<uint32_t*>(bits + y * stride) + x;
      *pixel = xorMode ? (*pixel ^ rgb) : (0xFF000000u | rgb);
    }
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void QPainterCanvas::ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (boxOffImage(x1, y1, x2, y2))
    return;
  applyPen();
  applyBrush();
  // A QRect made of two points includes both, while x2 and y2 are exclusive: x from 10 to 20
  // covers pixels 10 to 19.
  painter().drawEllipse(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                              QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1)));
}

void QPainterCanvas::pie(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                         int32_t x4, int32_t y4) {
  if (boxOffImage(x1, y1, x2, y2))
    return;
  const double cx = (static_cast<double>(x1) + x2) / 2, cy = (static_cast<double>(y1) + y2) / 2;
  // The sector runs counter-clockwise from the direction of (x3, y3) to that of (x4, y4).
  const double a = screenAngle(cx, cy, x3, y3);
  double span = screenAngle(cx, cy, x4, y4) - a;
  // Start 90 and end 0 give -90 and so a sweep of 270, passed to Qt as 4320 sixteenths of a
  // degree. Equal directions give a full turn.
  while (span <= 0)
    span += 360;
  applyPen();
  applyBrush();
  painter().drawPie(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                          QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1)),
                    static_cast<int>(std::lround(a * 16)),
                    static_cast<int>(std::lround(span * 16)));
}

void QPainterCanvas::polygon(std::span<const TPoint> points) {
  if (points.empty())
    return;
  // The bounds start from the first point, which is why an empty span has to return earlier.
  int64_t l = points[0].x, r = l, t = points[0].y, b = t;
  QPolygon q;
  q.reserve(static_cast<int>(points.size()));
  for (const TPoint& p : points) {
    l = std::min<int64_t>(l, p.x);
    r = std::max<int64_t>(r, p.x);
    t = std::min<int64_t>(t, p.y);
    b = std::max<int64_t>(b, p.y);
    q << QPoint(p.x, p.y);
  }
  if (boxOffImage(l, t, r, b))
    return;
  applyPen();
  applyBrush();
  // drawPolygon joins the last point to the first itself.
  painter().drawPolygon(q);
}

// The pen's raster mode plays no part: the pixel is replaced even under pmXor.
void QPainterCanvas::setPixel(int32_t x, int32_t y, TColor color) {
  if (x < 0 || y < 0 || x >= mImage.width() || y >= mImage.height())
    return;
  // Straight into the buffer: a running painter writes the same memory.
  painter();
  mImage.setPixel(x, y, toQColor(color).rgb());
}

void QPainterCanvas::textOut(int32_t x, int32_t y, std::string_view text) {
  // Text starting left of or above the image may still reach into it, so just the right and bottom
  // edges are tested.
  if (text.empty() || x >= mImage.width() || y >= mImage.height())
    return;
  // The font has to be set first, because the metrics below come from the painter's current font.
  applyFont();
  QPainter& p = painter();
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFontMetrics metrics = p.fontMetrics();
  const QRect box(x, y, metrics.horizontalAdvance(s), metrics.height());
  if (brush().Style == TBrushStyle::bsSolid) {
    // The background is copied even under an XOR pen; applyPen below brings the pen's mode back
    // for the letters.
    applyMode(QPainter::CompositionMode_SourceOver);
    p.fillRect(box, toQColor(brush().Color));
  }
  // The text colour is the font's, in the pen's raster mode.
  applyPen({font().Color, 1, TPenStyle::psSolid, pen().Mode});
  // drawText wants the baseline, while y is the top of the text: y = 40 with an ascent of 12 draws
  // at 52.
  p.drawText(QPoint(x, y + metrics.ascent()), s);
}

void QPainterCanvas::fillRect(const TRect& rect) {
  const int l = std::max(rect.Left, 0), t = std::max(rect.Top, 0);
  const int r = std::min(rect.Right, mImage.width()), b = std::min(rect.Bottom, mImage.height());
  if (l >= r || t >= b)
    return;
  // A fill copies, whatever the pen's raster mode.
  applyMode(QPainter::CompositionMode_SourceOver);
  // The colour goes in directly, so the painter's brush stays as it was, and the brush's style,
  // bsClear included, is not looked at.
  painter().fillRect(QRect(l, t, r - l, b - t), toQColor(brush().Color));
}

TRect QPainterCanvas::clipRect() const {
  // Right and Bottom lie one past the last pixel, as fillRect reads them.
  return {0, 0, mImage.width(), mImage.height()};
}

}  // namespace nelvo::view
