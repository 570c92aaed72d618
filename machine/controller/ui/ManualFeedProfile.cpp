/*
 * Paints a small speed-over-time diagram and wraps it in a titled group box. The curve is built
 * from constants in a 0..1 plot area, so it explains the terms and does not follow the feed values
 * in use.
 */
#include "machine/controller/ui/ManualFeedProfile.h"

#include <QGroupBox>
#include <QPainter>
#include <QVBoxLayout>
#include <QPainterPath>

#include "platform/Translate.h"

namespace nelvo::machine::ui {

TManualFeedProfile::TManualFeedProfile(QWidget* parent) : QWidget(parent) {
  setMinimumSize(sizeHint());
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TManualFeedProfile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Qt::white);
  // The margins hold the axis labels. At 240 x 120 the plot area is 184 x 84 with its origin at
  // (42, 98).
  const QRectF area = QRectF(rect()).adjusted(42, 14, -14, -22);
  // Flips y, because Qt's y grows downwards: (0.25, 0.85) lands at (88, 26.6).
  const auto at = [&](double x, double y) {  // x, y in 0..1 of the plot area
    return QPointF(area.left() + x * area.width(), area.bottom() - y * area.height());
  };
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(at(0, 0), at(1.04, 0));
  p.drawLine(at(0, 0), at(0, 1.08));
  p.drawText(at(1.0, 0) + QPointF(-4, 16), "t");
  p.drawText(at(0, 1.0) + QPointF(-22, 0), "v");
  constexpr double vMax = 0.85;
  constexpr double v2 = 0.25;
  QPainterPath speed(at(0, 0));
  speed.lineTo(at(0.25, vMax));
  speed.lineTo(at(0.6, vMax));
  speed.lineTo(at(0.85, v2));
  // The vertical drop from v2 to zero shows the axis stopping at once.
  speed.lineTo(at(0.85, 0));
  p.setPen(QPen(QColor(0, 0, 160), 2));
  p.drawPath(speed);
  p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
  p.drawLine(at(0, vMax), at(0.25, vMax));
  p.drawLine(at(0, v2), at(0.85, v2));
  p.setPen(Qt::black);
  p.drawText(at(0, vMax) + QPointF(-38, 4), "vMax");
  p.drawText(at(0, v2) + QPointF(-22, 4), "v2");
  p.drawText(at(0.03, 0.62), "a1");
  p.drawText(at(0.75, 0.62), "a2");
}

QWidget* ManualFeedGroup(QWidget* parent, TManualFeedProfile*& image) {
  auto* group =
      new QGroupBox(QString::fromStdString(platform::tr("Feed parameters for manual feed")), parent);
  // Parented to the group, so the caller's pointer is valid only as long as the group lives.
  image = new TManualFeedProfile(group);
  (new QVBoxLayout(group))->addWidget(image);
  return group;
}

}  // namespace nelvo::machine::ui
