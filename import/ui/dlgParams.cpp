/*
 * Paints a fixed explanatory drawing and shows it in a dialog of matching fixed size. Each repaint
 * clears the widget to white and then draws the side view above the top view, both with literal
 * pixel coordinates, so nothing scales with the window. Two helpers draw lines with arrow heads,
 * one for dimensions and one for axes. As y grows downwards, a higher level in the drawing has a
 * smaller y.
 */
#include "import/ui/dlgParams.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <utility>

#include "import/ui/QtText.h"

namespace nelvo::import {

namespace {

// A dimension line with arrow heads at both ends and its text beside it.
void Dimension(QPainter& p, QPointF from, QPointF to, const QString& text, QPointF textAt) {
  p.drawLine(from, to);
  // Each end is the tip once; the sides of the head run from the tip back along the line, 7 pixels
  // long and turned 25 degrees either way.
  for (const auto& [tip, back] : {std::pair{from, to}, std::pair{to, from}}) {
    const QLineF head(tip, back);
    // fromPolar starts at (0, 0), so the line is moved to the tip before its end point is taken.
    const QLineF left = QLineF::fromPolar(7, head.angle() + 25).translated(tip);
    const QLineF right = QLineF::fromPolar(7, head.angle() - 25).translated(tip);
    QPainterPath arrow(tip);
    arrow.lineTo(left.p2());
    arrow.lineTo(right.p2());
    arrow.closeSubpath();
    p.fillPath(arrow, p.pen().color());
  }
  p.drawText(textAt, text);
}

void Axis(QPainter& p, QPointF from, QPointF to, const QString& name) {
  p.drawLine(from, to);
  // Measured from the tip backwards, so the head lies over the line's end and points away from its
  // start.
  const QLineF head(to, from);
  QPainterPath arrow(to);
  arrow.lineTo(QLineF::fromPolar(9, head.angle() + 20).translated(to).p2());
  arrow.lineTo(QLineF::fromPolar(9, head.angle() - 20).translated(to).p2());
  arrow.closeSubpath();
  p.fillPath(arrow, p.pen().color());
  p.drawText(to + QPointF(6, 4), name);
}

void SideView(QPainter& p) {
  const QColor ink(0, 0, 0);
  p.setPen(QPen(ink, 1));
  p.drawText(QPointF(20, 24), Tr("Side view"));
  // Table, work piece, Z axis with Z = 0 at the table.
  const double table = 230;
  p.fillRect(QRectF(60, table, 440, 16), QColor(160, 160, 160));
  p.drawRect(QRectF(60, table, 440, 16));
  p.fillRect(QRectF(150, table - 50, 280, 50), QColor(222, 184, 135));
  p.drawRect(QRectF(150, table - 50, 280, 50));
  p.drawText(QPointF(160, table - 6), Tr("Work piece"));
  p.drawText(QPointF(420, table + 36), Tr("Machine table"));
  Axis(p, QPointF(40, table), QPointF(40, 40), "Z");
  p.drawText(QPointF(4, table + 4), "Z=0");
  // The drill above the work piece.
  QPainterPath drill;
  drill.moveTo(290, 60);
  drill.lineTo(290, 120);
  drill.lineTo(298, 132);
  drill.lineTo(306, 120);
  drill.lineTo(306, 60);
  drill.closeSubpath();
  p.fillPath(drill, QColor(120, 120, 140));
  p.drawPath(drill);
  p.fillRect(QRectF(278, 40, 40, 20), QColor(80, 80, 90));
  p.drawText(QPointF(324, 56), Tr("Drill"));
  // Levels: the start coordinate at the Z offset above the work piece, the
  // depth Z below its top, the retract height B.
  QPen dashed(ink, 1, Qt::DashLine);
  p.setPen(dashed);
  // With the table at 230 this gives top 180, start 140, retract 100 and depth 210, which is 20
  // pixels above the table.
  const double top = table - 50;
  const double start = top - 40;
  const double retract = top - 80;
  const double depth = top + 30;
  p.drawLine(QPointF(120, start), QPointF(445, start));
  p.drawLine(QPointF(120, retract), QPointF(445, retract));
  p.drawLine(QPointF(280, depth), QPointF(470, depth));
  // Back to a solid pen; the dimension lines would otherwise be dashed too.
  p.setPen(QPen(ink, 1));
  Dimension(p, QPointF(130, top), QPointF(130, start), Tr("OffsetZ"), QPointF(70, top - 16));
  Dimension(p, QPointF(450, top), QPointF(450, retract), Tr("zUp (B)"), QPointF(458, retract + 30));
  Dimension(p, QPointF(480, top), QPointF(480, depth), Tr("zDown (Z)"), QPointF(486, depth + 2));
  p.drawText(QPointF(150, start - 4), Tr("Start coordinate Z"));
}

void TopView(QPainter& p) {
  const QColor ink(0, 0, 0);
  p.setPen(QPen(ink, 1));
  p.drawText(QPointF(20, 290), Tr("Top view"));
  const QPointF origin(60, 500);
  Axis(p, origin, QPointF(530, 500), "X");
  Axis(p, origin, QPointF(60, 300), "Y");
  // The work piece, moved by the offsets from the machine's zero.
  const QRectF piece(150, 340, 320, 120);
  p.fillRect(piece, QColor(222, 184, 135));
  p.drawRect(piece);
  p.setBrush(Qt::white);
  for (int i = 0; i < 5; ++i) {
    // Centres at x = 210, 265, 320, 375 and 430, halfway down the piece; the x dimension below
    // ends at the first.
    p.drawEllipse(QPointF(210 + i * 55, 400), 8, 8);
  }
  // Without this the zero-point circle would be filled white like the holes.
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(piece.bottomLeft(), 4, 4);
  p.drawText(piece.bottomLeft() + QPointF(6, -6), "W0X/W0Y");
  // The ends repeat coordinates from above: 60 is the axis origin, 150 the piece's left edge, 460
  // its bottom edge (340 + 120). They have to move together.
  Dimension(p, QPointF(60, 480), QPointF(150, 480), Tr("OffsetX"), QPointF(76, 474));
  Dimension(p, QPointF(490, 500), QPointF(490, 460), Tr("OffsetY"), QPointF(496, 484));
  Dimension(p, QPointF(150, 420), QPointF(210, 420), "x", QPointF(176, 436));
  p.drawText(QPointF(300, 380), Tr("Holes"));
}

}  // namespace

TParameterPicture::TParameterPicture(QWidget* parent) : QWidget(parent) {
  setObjectName("Image1");
  setFixedSize(cWidth, cHeight);
}

void TParameterPicture::paintEvent(QPaintEvent* /*event*/) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Qt::white);
  SideView(p);
  TopView(p);
}

TdlgParams::TdlgParams(QWidget* parent) : QDialog(parent) {
  setObjectName("dlgParams");
  setWindowTitle(Tr("Parameter information"));
  setWindowIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
  // The picture's 562 by 528 plus a margin of 8 pixels left, right and above, and 10 below.
  setFixedSize(578, 546);
  auto* picture = new TParameterPicture(this);
  picture->move(8, 8);
}

}  // namespace nelvo::import
