/*
 * Makes a label behave like a link: a left click or a double click runs the callback its owner has
 * set, and the mouse events then go on to QLabel.
 */
#include "panels/ui/LinkLabel.h"

#include <QMouseEvent>

namespace nelvo::panels {

TLinkLabel::TLinkLabel(const QString& text, QWidget* parent, bool hoverColours)
    : QLabel(text, parent), mHoverColours(hoverColours) {
  setCursor(Qt::PointingHandCursor);
  SetTextColour(Qt::blue);
}

// With hover colours on, a colour set from outside lasts until the mouse next enters or leaves.
void TLinkLabel::SetTextColour(const QColor& colour) {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, colour);
  setPalette(p);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && OnClick) {
    OnClick();
  }
  QLabel::mouseReleaseEvent(event);
}

// A left double click also brings two releases, so OnClick runs both before and after
// OnDoubleClick.
void TLinkLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (OnDoubleClick) {
    OnDoubleClick();
  }
  QLabel::mouseDoubleClickEvent(event);
}

void TLinkLabel::enterEvent(QEnterEvent* event) {
  if (mHoverColours) {
    SetTextColour(QColor(0x80, 0, 0x80));
  }
  QLabel::enterEvent(event);
}

void TLinkLabel::leaveEvent(QEvent* event) {
  if (mHoverColours) {
    SetTextColour(Qt::blue);
  }
  QLabel::leaveEvent(event);
}

}  // namespace nelvo::panels
