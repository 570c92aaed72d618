/*
 * Paints small vector drawings of controller hardware, one per kind. paintEvent shrinks the
 * widget's rectangle by a margin and hands it with one painter to the helper for the kind; Buttons
 * draws on top of Board, and Board draws Chip into itself. The painter keeps its pen and brush
 * between helpers, so each helper sets its own before it draws.
 */
#include "machine/controller/ui/HardwarePicture.h"

#include <QPainter>
#include <QPainterPath>
#include <utility>

namespace nelvo::machine::ui {
namespace {

const QColor kBoard(0, 110, 60);
const QColor kCopper(200, 160, 60);

void Chip(QPainter& p, const QRectF& body) {
  // The pins are five lines per direction, drawn right across the body and 4 pixels past it. The
  // filled body painted afterwards hides their middles, so only the stubs show; the order matters.
  p.setPen(QPen(Qt::lightGray, 1.5));
  for (int i = 1; i < 6; ++i) {
    const double x = body.left() + body.width() * i / 6;
    const double y = body.top() + body.height() * i / 6;
    p.drawLine(QPointF(x, body.top() - 4), QPointF(x, body.bottom() + 4));
    p.drawLine(QPointF(body.left() - 4, y), QPointF(body.right() + 4, y));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 30, 30));
  p.drawRect(body);
  p.setPen(Qt::white);
  p.drawText(body, Qt::AlignCenter, "LPC");
}

void Board(QPainter& p, const QRectF& r) {
  p.setPen(QPen(kBoard.darker(), 1));
  p.setBrush(kBoard);
  p.drawRoundedRect(r, 4, 4);
  p.setPen(Qt::NoPen);
  p.setBrush(kCopper);
  for (int i = 0; i < 8; ++i) {  // the header along the lower edge
    // The pitch is the width less 16, divided by 8: a board 88 wide gets pads every 9 pixels, from
    // 8 to 71.
    p.drawRect(QRectF(r.left() + 8 + i * (r.width() - 16) / 8, r.bottom() - 9, 4, 4));
  }
  const double side = r.height() * 0.42;
  Chip(p, QRectF(r.center().x() - side / 2, r.top() + r.height() * 0.2, side, side));
}

void Buttons(QPainter& p, const QRectF& r) {
  Board(p, r);
  const double d = r.height() * 0.22;
  // Board leaves Chip's white pen and dark brush behind, hence the fresh pen and brush for each
  // button.
  for (const auto& [x, colour] :
       {std::pair{r.left() + 8.0, QColor(220, 40, 40)}, std::pair{r.right() - 8.0 - d, QColor(Qt::white)}}) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(colour);
    p.drawEllipse(QRectF(x, r.top() + 8, d, d));
  }
}

void Cable(QPainter& p, const QRectF& r) {
  const QRectF plug(r.left() + 4, r.center().y() - r.height() * 0.25, r.width() * 0.4,
                    r.height() * 0.5);
  QPainterPath shell;  // the trapezoid of a nine-pin plug
  shell.moveTo(plug.topLeft());
  shell.lineTo(plug.topRight());
  shell.lineTo(plug.right() - 5, plug.bottom());
  shell.lineTo(plug.left() + 5, plug.bottom());
  shell.closeSubpath();
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(170, 170, 180));
  p.drawPath(shell);
  p.setBrush(Qt::black);
  for (int i = 0; i < 5; ++i) {
    // Five pins span four gaps, so the outer ones sit exactly 8 pixels inside the plug's sides.
    p.drawEllipse(QPointF(plug.left() + 8 + i * (plug.width() - 16) / 4, plug.top() + 6), 1.6, 1.6);
  }
  for (int i = 0; i < 4; ++i) {
    p.drawEllipse(QPointF(plug.left() + 12 + i * (plug.width() - 24) / 3, plug.bottom() - 6), 1.6,
                  1.6);
  }
  QPainterPath lead(QPointF(plug.right(), plug.center().y()));
  lead.cubicTo(QPointF(r.center().x() + 10, r.top()), QPointF(r.right() - 20, r.bottom()),
               QPointF(r.right() - 4, r.center().y()));
  // Qt fills even an open path, so the black brush left from the pins would turn the curved lead
  // into a blob.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(40, 40, 40), 3));
  p.drawPath(lead);
}

void Pendant(QPainter& p, const QRectF& r) {
  // The width follows the height, not the widget's width: 64 high gives a body 51.2 wide, centred.
  const QRectF body(r.center().x() - r.height() * 0.4, r.top() + 2, r.height() * 0.8,
                    r.height() - 4);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(60, 60, 70));
  p.drawRoundedRect(body, 8, 8);
  const double d = body.width() * 0.7;
  const QRectF wheel(body.center().x() - d / 2, body.bottom() - d - 6, d, d);
  p.setBrush(QColor(190, 190, 200));
  p.drawEllipse(wheel);
  p.setBrush(QColor(120, 120, 130));
  p.drawEllipse(wheel.center(), d / 5, d / 5);
  p.setBrush(QColor(240, 200, 0));  // the LED row above the wheel
  for (int i = 0; i < 3; ++i) {
    p.drawEllipse(QPointF(body.left() + body.width() * (i + 1) / 4, body.top() + 8), 2.5, 2.5);
  }
}

}  // namespace

THardwarePicture::THardwarePicture(TKind kind, QWidget* parent) : QWidget(parent), mKind(kind) {
  // The helpers mix proportions with fixed pixel offsets, so layouts may not shrink the drawing
  // below its hint.
  setMinimumSize(sizeHint());
}

void THardwarePicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(4, 4, -4, -4);
  switch (mKind) {
    case TKind::Board:
      Board(p, r);
      break;
    case TKind::Chip:
      Chip(p, QRectF(r.center().x() - r.height() * 0.3, r.center().y() - r.height() * 0.3,
                     r.height() * 0.6, r.height() * 0.6));
      break;
    case TKind::Cable:
      Cable(p, r);
      break;
    case TKind::Buttons:
      Buttons(p, r);
      break;
    case TKind::Pendant:
      Pendant(p, r);
      break;
  }
}

}  // namespace nelvo::machine::ui
