/*
 * Shows a picture-based control and keeps three things in step with its core: geometry, window
 * mask and caption shortcut. Mouse events go to the core in widget coordinates; the core answers
 * through hooks for repaint, click and new bounds. Wire must run before SetCaption, because it
 * creates the shortcut.
 */
#include "panels/ui/controls/JetControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QShortcut>

#include "panels/ui/controls/QtPixels.h"

namespace nelvo::panels {

// The core is a member of the derived class and is not built yet, so this constructor may only
// bind the reference, not use it.
TJetControl::TJetControl(TJetCore& core, QWidget* parent) : QWidget(parent), mCore(core) {
  UsePaletteColors();
  setMouseTracking(true);
  setGeometry(0, 0, 50, 50);
}

void TJetControl::Wire() {
  mCore.onRepaint = [this] { update(); };
  mCore.onClick = [this] {
    if (OnClick)
      OnClick();
    emit clicked();
  };
  mCore.onBoundsChanged = [this] {
    // Geometry is read back from the core, so the size it settled on wins over the one asked for.
    setGeometry(mCore.Left(), mCore.Top(), mCore.Width(), mCore.Height());
    ApplyMask();
  };
  // The caption's accelerator clicks; its key follows the caption.
  mShortcut = new QShortcut(this);
  mShortcut->setContext(Qt::WindowShortcut);
  connect(mShortcut, &QShortcut::activated, this,
          [this] { mCore.Accelerator(AcceleratorOf(mCore.Caption)); });
}

void TJetControl::SetBitmap(TJetRole role, const QImage& image) {
  mCore.SetBitmap(role, image.isNull() ? TPixelImage() : FromQImage(image));
  ApplyMask();
}

void TJetControl::SetBounds(int left, int top, int width, int height) {
  mCore.SetBounds(left, top, width, height);
  setGeometry(mCore.Left(), mCore.Top(), mCore.Width(), mCore.Height());
}

void TJetControl::loaded() {
  mCore.Loaded();
  setGeometry(mCore.Left(), mCore.Top(), mCore.Width(), mCore.Height());
  ApplyMask();
}

void TJetControl::SetCaption(const QString& caption) {
  mCore.Caption = caption.toStdString();
  // The mnemonic of "&Open" is Alt+O; a caption without an ampersand gives an empty key, which
  // switches the shortcut off.
  mShortcut->setKey(QKeySequence::mnemonic(caption));
  update();
}

void TJetControl::ApplyMask() {
  const TJetMask& mask = mCore.Mask();
  // An empty mask removes the window mask, leaving the whole rectangle visible and clickable.
  if (mask.Empty()) {
    clearMask();
    return;
  }
  QRegion region;
  for (int y = 0; y < mask.Height(); ++y) {
    for (int x = 0; x < mask.Width();) {
      if (!mask.Opaque(x, y)) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < mask.Width() && mask.Opaque(x, y))
        ++x;
      // Adds one rectangle per run of opaque pixels instead of one per pixel: opaque x from 3 to 7
      // gives a strip at 3, 5 wide.
      region += QRect(start, y, x - start, 1);
    }
  }
  setMask(region);
}

void TJetControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (const TPixelImage* chosen = mCore.Chosen()) {
    // Transparency is taken from the picture being drawn, not from mCore.Mask(). The ARGB format
    // is needed so that cleared pixels can let the parent show.
    const TJetMask shown(*chosen, TransparentColorOf(*chosen));
    QImage image = ToQImage(*chosen).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (!shown.Opaque(x, y))
          image.setPixel(x, y, qRgba(0, 0, 0, 0));
    painter.drawImage(0, 0, image);
  }
  if (!mCore.Caption.empty()) {
    const int shift = mCore.CaptionShifted() ? 1 : 0;
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect().translated(shift, shift),
                     Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                     QString::fromStdString(mCore.Caption).left(255));
  }
}

void TJetControl::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  mCore.MouseDown(event->button() == Qt::LeftButton, p.x(), p.y());
}

void TJetControl::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  mCore.MouseMove(p.x(), p.y());
}

void TJetControl::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  mCore.MouseUp(event->button() == Qt::LeftButton, p.x(), p.y());
}

void TJetControl::changeEvent(QEvent* event) {
  // The core is told first, so that ApplyMask then reads its mask as it stands after the colour
  // change.
  if (event->type() == QEvent::PaletteChange) {
    mCore.SystemColorsChanged();
    ApplyMask();
  }
  QWidget::changeEvent(event);
}

void TJetControl::leaveEvent(QEvent* event) {
  mCore.MouseLeave();
  QWidget::leaveEvent(event);
}

}  // namespace nelvo::panels
