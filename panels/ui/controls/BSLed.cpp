/*
 * Draws a round lamp from the values in mCore, the ring first and the disc after it. The core
 * reports back through two callbacks set in the constructor, one for repainting and one for a
 * changed state.
 */
#include "panels/ui/controls/BSLed.h"

#include <QPainter>

#include "panels/ui/controls/QtPixels.h"

namespace nelvo::panels {

TBSLed::TBSLed(QWidget* parent) : QWidget(parent) {
  UsePaletteColors();
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  resize(15, 15);
  mCore.onInvalidate = [this] { update(); };
  // The OnChange callback runs before the changed signal goes out.
  mCore.onChange = [this] {
    if (OnChange)
      OnChange();
    emit changed();
  };
}

void TBSLed::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // Outline rectangles of the toolkit include their right and bottom edge.
  const QRect ring(0, 0, width() - 1, height() - 1);
  const int penWidth = mCore.RingPenWidth();
  if (mCore.BorderStyle() == TLedBorderStyle::bsCtl3D) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ToQColor(view::clBtnShadow), penWidth));
    // Angles are in sixteenths of a degree, counterclockwise: from 45 to 225 is the upper left
    // half. Shadow there and highlight opposite make the ring look sunken.
    painter.drawArc(ring, 45 * 16, 180 * 16);
    painter.setPen(QPen(ToQColor(view::clBtnHighlight), penWidth));
    painter.drawArc(ring, 225 * 16, 180 * 16);
  } else {
    painter.setBrush(ToQColor(mCore.BackColor()));
    painter.setPen(QPen(Qt::black, penWidth));
    painter.drawEllipse(ring);
  }
  const view::TRect disc = mCore.DiscBox(width(), height());
  painter.setPen(Qt::NoPen);
  painter.setBrush(ToQColor(mCore.DiscColor()));
  painter.drawEllipse(QRect(disc.Left, disc.Top, disc.Right - disc.Left, disc.Bottom - disc.Top));
}

}  // namespace nelvo::panels
