/*
 * Draws two series as line paths inside a frame set 4 pixels in from the widget's edges. Each
 * series is stretched to its own smallest and largest values. The points are filled in directly
 * from outside, which triggers no repaint; Clear empties both series and requests one.
 */
#include "machine/vesko/ui/XYPlot.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace nelvo::machine {

TXYPlot::TXYPlot(QWidget* parent) : QWidget(parent) {
  setMinimumSize(320, 160);
}

void TXYPlot::Clear() {
  sp_Velocity.points.clear();
  sp_Position.points.clear();
  update();
}

void TXYPlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRectF area = rect().adjusted(4, 4, -4, -4);
  painter.fillRect(rect(), Qt::white);
  painter.setPen(Qt::gray);
  painter.drawRect(area);
  for (const Series* s : {&sp_Velocity, &sp_Position}) {
    if (s->points.size() < 2) {
      continue;
    }
    const auto [minX, maxX] = std::minmax_element(
        s->points.begin(), s->points.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
    const auto [minY, maxY] = std::minmax_element(
        s->points.begin(), s->points.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
    // The 1e-9 floor avoids dividing by zero: a series of equal y values lies along the bottom
    // edge.
    const double w = std::max(maxX->x() - minX->x(), 1e-9);
    const double h = std::max(maxY->y() - minY->y(), 1e-9);
    QPainterPath path;
    for (size_t i = 0; i < s->points.size(); ++i) {
      // Screen y grows downwards, hence the subtraction: in a range of 10 to 30, y 20 lands
      // halfway up.
      const QPointF p(area.left() + (s->points[i].x() - minX->x()) / w * area.width(),
                      area.bottom() - (s->points[i].y() - minY->y()) / h * area.height());
      i == 0 ? path.moveTo(p) : path.lineTo(p);
    }
    painter.setPen(QPen(s->color, 1.5));
    painter.drawPath(path);
  }
}

}  // namespace nelvo::machine
