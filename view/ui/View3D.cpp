/*
 * Connects a drawing core that knows nothing of Qt to a Qt widget. Mouse events are translated
 * into the core's own button and shift values, while the core draws into a back buffer that
 * paintEvent copies to the window. A repaint has two levels: requestRepaint makes the next paint
 * event run the core's Paint first, whereas taking the canvas outside a paint event only schedules
 * the copy. Keys come in separately through forwardKey, which works on the core alone.
 */
#include "view/ui/View3D.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include "platform/ui/VirtualKey.h"
#include "view/ui/PaletteColors.h"

namespace nelvo::view {

namespace {

int shiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  int shift = 0;
  if (modifiers & Qt::ShiftModifier)
    shift |= ssShift;
  if (modifiers & Qt::AltModifier)
    shift |= ssAlt;
  if (modifiers & Qt::ControlModifier)
    shift |= ssCtrl;
  if (buttons & Qt::LeftButton)
    shift |= ssLeft;
  if (buttons & Qt::RightButton)
    shift |= ssRight;
  if (buttons & Qt::MiddleButton)
    shift |= ssMiddle;
  return shift;
}

int buttonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton:
      return mbRight;
    case Qt::MiddleButton:
      return mbMiddle;
    default:
      return mbLeft;
  }
}

}  // namespace

TView3D::TView3D(QWidget* parent)
    : QWidget(parent), mCanvas(std::max(width(), 1), std::max(height(), 1)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, Qt reports moves only while a button is held, and the core would miss plain
  // hovering.
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
  // The information text's background is the desktop's tooltip colour.
  LoadSystemColors(palette());
  mCore = std::make_unique<TView3DCore>(*this, width(), height());
}

// The override cursor belongs to the whole application, so it would outlast the widget if left
// set.
TView3D::~TView3D() {
  if (mOverrideCursor)
    QGuiApplication::restoreOverrideCursor();
}

TCanvas& TView3D::canvas() {
  // Drawing outside a paint event (immediate paints, frames, information)
  // shows at the next one.
  if (!mInPaintEvent)
    update();
  return mCanvas;
}

void TView3D::requestRepaint() {
  mNeedPaint = true;
  update();
}

Qt::CursorShape TView3D::cursorShape(int cursor) {
  switch (cursor) {
    case crCross:
      return Qt::CrossCursor;
    case crSizeNESW:
      return Qt::SizeBDiagCursor;
    case crDrag:
      return Qt::DragMoveCursor;
    case crHelp:
      return Qt::WhatsThisCursor;
    case crHandPoint:
      return Qt::PointingHandCursor;
    case crSizeAll:
      return Qt::SizeAllCursor;
    default:
      return Qt::ArrowCursor;
  }
}

// For example, crDrag, crHelp, crDefault in turn set, change and restore a single override.
void TView3D::setScreenCursor(int cursor) {
  // One override at most, changed in place; Qt needs no events processed.
  if (cursor == crDefault) {
    if (mOverrideCursor)
      QGuiApplication::restoreOverrideCursor();
    mOverrideCursor = false;
    return;
  }
  const QCursor shape(cursorShape(cursor));
  if (mOverrideCursor) {
    QGuiApplication::changeOverrideCursor(shape);
  } else {
    QGuiApplication::setOverrideCursor(shape);
    mOverrideCursor = true;
  }
}

void TView3D::setControlCursor(int cursor) {
  setCursor(cursorShape(cursor));
}

void TView3D::paintEvent(QPaintEvent* /*event*/) {
  // While this is set, canvas() doesn't call update(); otherwise drawing in Paint would schedule
  // another paint event each time.
  mInPaintEvent = true;
  if (mNeedPaint) {
    // Cleared before Paint, so that a request made during painting is kept for the next event.
    mNeedPaint = false;
    mCore->Paint();
  }
  QPainter p(this);
  p.drawImage(0, 0, mCanvas.image());
  mInPaintEvent = false;
}

void TView3D::resizeEvent(QResizeEvent* event) {
  const QSize s = event->size();
  // The buffer takes the new size before the core hears of it, so drawing done in response fits.
  mCanvas.resize(s.width(), s.height());
  mCore->Resize(s.width(), s.height());
}

void TView3D::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  mCore->MouseDown(buttonOf(event->button()), shiftState(event->modifiers(), event->buttons()),
                   p.x(), p.y());
}

void TView3D::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  mCore->MouseMove(shiftState(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TView3D::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // Qt leaves the released button out of buttons(): letting go of left with Ctrl held passes
  // mbLeft with only ssCtrl.
  mCore->MouseUp(buttonOf(event->button()), shiftState(event->modifiers(), event->buttons()), p.x(),
                 p.y());
}

void TView3D::contextMenuEvent(QContextMenuEvent* event) {
  // The right button opens no menu.
  event->accept();
}

bool forwardKey(TView3DCore& core, const QKeyEvent& event) {
  if (event.type() == QEvent::KeyRelease && event.isAutoRepeat())
    return false;
  // An unmapped key still counts as released (any release ends a mode).
  uint16_t key = platform::vkFromQtKey(event.key());
  const bool mapped = key != 0;
  const int shift = shiftState(event.modifiers(), Qt::NoButton);
  if (event.type() == QEvent::KeyPress)
    core.OnKeyDown(key, shift);
  else if (event.type() == QEvent::KeyRelease)
    core.OnKeyUp(key, shift);
  else
    return false;
  // A handler marks a key as used by zeroing it; an unmapped key was 0 from the start, hence the
  // check on mapped.
  return mapped && key == 0;
}

}  // namespace nelvo::view
