/*
 * Runs a rotary knob: mouse, key and focus events go to mCore, whose hooks report changes, ask for
 * repaints or the focus, and update an optional value label. A repaint builds a square work image
 * from the parent's background, adds the picture face in image mode, and lets mPainter draw the
 * rest from the core's state. That state includes focus and enabled flags, which are copied in
 * from the widget just before painting.
 */
#include "panels/ui/controls/Knob.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTransform>

#include "panels/ui/controls/QtPixels.h"

namespace nelvo::panels {

TKnob::TKnob(QWidget* parent) : QWidget(parent) {
  UsePaletteColors();
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  resize(40, 40);
  mCore.onChange = [this] {
    if (OnChange)
      OnChange();
    emit changed();
  };
  // All three redraw hooks repaint the whole widget; Qt merges several update calls into one
  // paint.
  mCore.onRedraw = [this] { update(); };
  mCore.onStateRedraw = [this] { update(); };
  mCore.onInvalidate = [this] { update(); };
  mCore.onFocusRequest = [this] { setFocus(Qt::MouseFocusReason); };
  mCore.onShowPosition = [this](int32_t value) {
    if (mLabel)
      mLabel->setText(QString::fromStdString(mCore.LabelText(value)));
  };
}

void TKnob::SetCaption(const QString& caption) {
  mCore.SetCaption(caption.toStdString());
}

void TKnob::SetPositionLabel(QLabel* label) {
  mLabel = label;
  // Fills the label at once, since the core's hook would write to it only at a later report.
  if (mLabel)
    mLabel->setText(QString::fromStdString(mCore.LabelText(mCore.Position())));
}

void TKnob::SetKnobImage(const QImage& image) {
  // RGB32 has no alpha, so the stored picture is opaque when laid over the knob colour.
  mKnobImage = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
  UpdateImageMode();
}

void TKnob::SetTransparent(bool value) {
  if (value == mTransparent)
    return;
  mTransparent = value;
  UpdateImageMode();
}

void TKnob::UpdateImageMode() {
  // Transparent mode needs the picture path even without a knob image, because the background then
  // serves as the face.
  mCore.ImageMode = mTransparent || !mKnobImage.isNull();
  update();
}

QImage TKnob::Background() const {
  const int d = mCore.Diameter();
  QImage image(d, d, QImage::Format_RGB32);
  // The base colour stands wherever the parent paints nothing, and for a knob without a parent.
  image.fill(palette().color(QPalette::Window));
  if (QWidget* parent = parentWidget()) {
    // Only the parent's own background: no child, so no recursion into us.
    parent->render(&image, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
  }
  return image;
}

// The picture face: the knob image centred on the knob colour (or the
// background when transparent), turned counter-clockwise with the knob,
// inside the disc; the background outside it.
QImage TKnob::PictureFace(const QImage& background) const {
  const int d = mCore.Diameter();
  QImage source;
  if (mTransparent) {
    source = background;
  } else {
    source = QImage(d, d, QImage::Format_RGB32);
    source.fill(ToQColor(mCore.Color()));
    if (!mKnobImage.isNull()) {
      QPainter painter(&source);
      painter.drawImage(QPoint((d - mKnobImage.width()) / 2, (d - mKnobImage.height()) / 2),
                        mKnobImage);
    }
  }
  QPoint offset(0, 0);
  if (mCore.RotateImage()) {
    // 240 is the angle at which the picture stands upright. Qt turns clockwise for positive
    // values, so an angle of 300 gives -60, a counter-clockwise turn, and 150 gives 90, a
    // clockwise one.
    QImage turned =
        source.convertToFormat(QImage::Format_ARGB32)
            .transformed(QTransform().rotate(-(mCore.Angle() - 240)), Qt::FastTransformation);
    QImage white(turned.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    QPainter(&white).drawImage(0, 0, turned);
    source = white;
    // Turning enlarges the image to its bounding box: a 40 pixel square at 45 degrees becomes
    // about 57 wide. The offset of about 8 keeps both centres together. The white corners lie
    // outside the disc.
    offset = QPoint((source.width() - d) / 2, (source.height() - d) / 2);
  }
  QImage face = background.copy();
  // The disc leaves a margin of 2 pixels. With d = 40 the centre is 20 and the radius 18; in row
  // 20, column 2 is inside (306.5 against 324) and column 1 is not (342.5).
  const double c = d / 2.0, r = (d - 4) / 2.0;
  for (int y = 0; y < d; ++y) {
    for (int x = 0; x < d; ++x) {
      const double dx = x + 0.5 - c, dy = y + 0.5 - c;
      const QPoint at = QPoint(x, y) + offset;
      if (dx * dx + dy * dy <= r * r && source.valid(at))
        face.setPixel(x, y, source.pixel(at));
    }
  }
  return face;
}

QImage TKnob::Rendered() {
  const QImage background = Background();
  TPixelImage image = FromQImage(mCore.ImageMode ? PictureFace(background) : background);
  // The painter reads these from the core, so they must be set before Paint.
  mCore.Focused = hasFocus();
  mCore.Enabled = isEnabled();
  mPainter.Paint(mCore, image, true);
  return ToQImage(image);
}

void TKnob::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, Rendered());
}

void TKnob::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int side = mCore.Resize(width(), height());
  // This resize leads to another resize event; the test ends the chain once the core returns a
  // side equal to both dimensions.
  if (width() != side || height() != side)
    resize(side, side);
}

void TKnob::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton)
    return;
  const QPoint p = event->position().toPoint();
  // The toolkit sends no move before a press: take the point's angle first.
  mCore.MouseMove(p.x(), p.y(), width(), height());
  mCore.MouseDown(p.x(), p.y(), width(), height());
}

void TKnob::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  mCore.MouseMove(p.x(), p.y(), width(), height());
}

void TKnob::mouseReleaseEvent(QMouseEvent*) {
  mCore.MouseUp();
}

void TKnob::leaveEvent(QEvent* event) {
  mCore.MouseLeave();
  QWidget::leaveEvent(event);
}

void TKnob::keyPressEvent(QKeyEvent* event) {
  TKnobKey key = TKnobKey::Other;
  switch (event->key()) {
    case Qt::Key_PageUp:
      key = TKnobKey::PageUp;
      break;
    case Qt::Key_PageDown:
      key = TKnobKey::PageDown;
      break;
    case Qt::Key_End:
      key = TKnobKey::End;
      break;
    case Qt::Key_Home:
      key = TKnobKey::Home;
      break;
    case Qt::Key_Left:
      key = TKnobKey::Left;
      break;
    case Qt::Key_Down:
      key = TKnobKey::Down;
      break;
    case Qt::Key_Up:
      key = TKnobKey::Up;
      break;
    case Qt::Key_Right:
      key = TKnobKey::Right;
      break;
    default:
      // Other keys go to the base class, so the parent can still receive them, and TKnobKey::Other
      // does not reach KeyDown.
      QWidget::keyPressEvent(event);
      return;
  }
  mCore.KeyDown(key);
}

void TKnob::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  mCore.FocusIn();
}

void TKnob::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  mCore.FocusOut();
}

void TKnob::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) {
    // Set before EnabledChanged, so the core already holds the new value when it reacts.
    mCore.Enabled = isEnabled();
    if (mLabel)
      mLabel->setEnabled(isEnabled());
    mCore.EnabledChanged();
  }
  QWidget::changeEvent(event);
}

void TKnob::showEvent(QShowEvent* event) {
  // The label is a separate widget, so it has to be shown and hidden along with the knob.
  if (mLabel)
    mLabel->show();
  QWidget::showEvent(event);
}

void TKnob::hideEvent(QHideEvent* event) {
  if (mLabel)
    mLabel->hide();
  QWidget::hideEvent(event);
}

}  // namespace nelvo::panels
