/*
 * Paints a bevelled button with a lamp on its face and turns mouse events into calls on mCore. The
 * core decides whether the button looks sunken, where the lamp sits and what colour it has, and
 * reports clicks and double clicks through hooks that call the std::function first and then emit
 * the signal. Face colour and caption belong to the widget.
 */
#include "panels/ui/controls/MButton.h"

#include <QMouseEvent>
#include <QPainter>

#include "panels/ui/controls/QtPixels.h"

namespace nelvo::panels {

namespace {

// The usual 2-pixel bevel: light above and left, dark below and right;
// swapped when sunken.
void DrawBevel(QPainter& painter, int w, int h, bool sunken, const QColor& darkest) {
  const QColor light = ToQColor(view::clBtnHighlight);
  const QColor dark = ToQColor(view::clBtnShadow);
  const QColor outerTop = sunken ? darkest : light;
  const QColor outerBottom = sunken ? light : darkest;
  const QColor innerBottom = sunken ? ToQColor(view::clBtnFace) : dark;
  const QColor innerTop = sunken ? dark : ToQColor(view::clBtnFace);
  // Draws one ring, inset pixels from the edge. The bottom colour comes second and so owns the
  // shared top right and bottom left corners. At 75 by 25, ring 0 ends at column 74 and row 24,
  // ring 1 at 73 and 23.
  auto frame = [&](int inset, const QColor& top, const QColor& bottom) {
    painter.setPen(top);
    painter.drawLine(inset, inset, w - 1 - inset, inset);
    painter.drawLine(inset, inset, inset, h - 1 - inset);
    painter.setPen(bottom);
    painter.drawLine(inset, h - 1 - inset, w - 1 - inset, h - 1 - inset);
    painter.drawLine(w - 1 - inset, inset, w - 1 - inset, h - 1 - inset);
  };
  frame(0, outerTop, outerBottom);
  frame(1, innerTop, innerBottom);
}

}  // namespace

TmButton::TmButton(QWidget* parent) : QWidget(parent) {
  UsePaletteColors();
  mCore.onRepaint = [this] { update(); };
  mCore.onClick = [this] {
    if (onClick)
      onClick();
    emit clicked();
  };
  mCore.onDblClick = [this] {
    if (onDblClick)
      onDblClick();
    emit doubleClicked();
  };
}

void TmButton::SetColor(view::TColor value) {
  if (value == mColor)
    return;
  mColor = value;
  update();
}

void TmButton::SetCaption(const QString& caption) {
  mCaption = caption;
  update();
}

void TmButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  DrawBevel(painter, width(), height(), mCore.Sunken(), palette().color(QPalette::Shadow));
  const view::TRect f = TMButtonCore::FaceBox(width(), height());
  // Right and Bottom are exclusive, so plain differences give width and height.
  const QRect face(f.Left, f.Top, f.Right - f.Left, f.Bottom - f.Top);
  painter.fillRect(face, ToQColor(mColor));
  if (!mCaption.isEmpty()) {
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(face, Qt::AlignCenter | Qt::TextSingleLine, mCaption);
  }
  const view::TRect led = mCore.LedBox(f);
  painter.setPen(Qt::black);
  painter.setBrush(ToQColor(mCore.LedColor()));
  // The pen adds a pixel at the far edge, hence the -1: a box from 5 to 15 covers columns 5 to 14.
  painter.drawEllipse(QRect(led.Left, led.Top, led.Right - led.Left - 1, led.Bottom - led.Top - 1));
}

void TmButton::mousePressEvent(QMouseEvent* event) {
  mCore.MouseDown(event->button() == Qt::LeftButton, isEnabled());
}

void TmButton::mouseMoveEvent(QMouseEvent* event) {
  // An exact comparison, not a bit test: a second button or a modifier key held down makes it
  // false.
  const bool leftOnly = event->buttons() == Qt::LeftButton && event->modifiers() == Qt::NoModifier;
  mCore.MouseMove(leftOnly, event->position().toPoint().x(), event->position().toPoint().y(),
                  width(), height());
}

void TmButton::mouseReleaseEvent(QMouseEvent* event) {
  // The core is told whether the release fell inside the widget, since Qt also delivers releases
  // outside it after a press.
  mCore.MouseUp(event->button() == Qt::LeftButton, rect().contains(event->position().toPoint()),
                isEnabled());
}

void TmButton::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt sends the second press as a double click. The base handler would pass it on to
  // mousePressEvent; this one does not, so the core sees only DoubleClick.
  if (event->button() == Qt::LeftButton)
    mCore.DoubleClick(isEnabled());
}

void TmButton::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange)
    update();
  QWidget::changeEvent(event);
}

}  // namespace nelvo::panels
