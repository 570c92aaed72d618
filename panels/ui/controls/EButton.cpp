/*
 * Draws and drives a push button whose state lives in mCore. Mouse, hover and focus events are
 * passed to the core, which answers through the hooks set in the constructor: a repaint request, a
 * click, a press or a release. Painting asks the core once for a look (colours, picture, pen,
 * caption) and lays it down in layers: fill or gradient, picture, outline, caption, focus frame,
 * default frame. The window mask is brought up to date at the start of painting, so a new size or
 * shape takes effect with the next repaint.
 */
#include "panels/ui/controls/EButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <QShortcut>

#include "panels/ui/controls/QtPixels.h"

namespace nelvo::panels {

namespace {

Qt::BrushStyle ToQt(TEBrushStyle style) {
  switch (style) {
    case TEBrushStyle::bsClear:
      return Qt::NoBrush;
    case TEBrushStyle::bsHorizontal:
      return Qt::HorPattern;
    case TEBrushStyle::bsVertical:
      return Qt::VerPattern;
    case TEBrushStyle::bsFDiagonal:
      return Qt::FDiagPattern;
    case TEBrushStyle::bsBDiagonal:
      return Qt::BDiagPattern;
    case TEBrushStyle::bsCross:
      return Qt::CrossPattern;
    case TEBrushStyle::bsDiagCross:
      return Qt::DiagCrossPattern;
    // Styles not listed above fill solid, so a value added to the enum paints a full face until it
    // gets its own case.
    default:
      return Qt::SolidPattern;
  }
}

}  // namespace

TEButton::TEButton(QWidget* parent) : QWidget(parent) {
  UsePaletteColors();
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_Hover);
  resize(75, 25);
  mCore.onRepaint = [this] { update(); };
  mCore.onClick = [this] {
    if (OnClick)
      OnClick();
    emit clicked();
  };
  mCore.onMouseDown = [this] {
    if (OnMouseDown)
      OnMouseDown();
  };
  mCore.onMouseUp = [this] {
    if (OnMouseUp)
      OnMouseUp();
  };
  // The signal covers the whole application, so this button also hears of focus moving between
  // other widgets. The core learns two things: whether a TEButton has the focus now, and whether
  // it is this one. Both are false when now is null.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    mCore.FocusChanged(qobject_cast<TEButton*>(now) != nullptr, now == this);
  });
  // Enter anywhere in the window reaches the default button.
  for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    shortcut->setContext(Qt::WindowShortcut);
    auto press = [this] { mCore.DialogKey(isVisible(), isEnabled()); };
    connect(shortcut, &QShortcut::activated, this, press);
    // Several buttons in one window register the same keys. Qt then finds the key ambiguous and
    // emits this signal instead of activated, so without this connection press would not run
    // there.
    connect(shortcut, &QShortcut::activatedAmbiguously, this, press);
  }
}

void TEButton::SetImage(QImage& field, const QImage& image) {
  // QImage compares by content, so setting an equal picture again costs no repaint.
  if (field == image)
    return;
  field = image;
  update();
}

void TEButton::SetPictureOff(const QImage& image) {
  SetImage(mPictureOff, image);
}
void TEButton::SetPictureOn(const QImage& image) {
  SetImage(mPictureOn, image);
}
void TEButton::SetPictureOver(const QImage& image) {
  SetImage(mPictureOver, image);
}
void TEButton::SetPictureDown(const QImage& image) {
  SetImage(mPictureDown, image);
}

void TEButton::SetFontOver(const QFont& font) {
  mFontOver = font;
  update();
}

void TEButton::SetFontDown(const QFont& font) {
  mFontDown = font;
  update();
}

// The pointer refers to a member and stays owned by the button. It can point to a null image when
// no picture was set, so the caller has to test both the pointer and the image.
const QImage* TEButton::Picture(TEButtonPicture picture) const {
  switch (picture) {
    case TEButtonPicture::Off:
      return &mPictureOff;
    case TEButtonPicture::On:
      return &mPictureOn;
    case TEButtonPicture::Over:
      return &mPictureOver;
    case TEButtonPicture::Down:
      return &mPictureDown;
    default:
      return nullptr;
  }
}

const QFont& TEButton::LookFont(TEButtonLook look) const {
  if (look == TEButtonLook::Over)
    return mFontOver;
  // Looks other than Over and Pressed use the widget's own font, so setFont reaches only those.
  return look == TEButtonLook::Pressed ? mFontDown : font();
}

void TEButton::ApplyRegion() {
  QRegion region;
  switch (mCore.QuorvaneKind) {
    case TQuorvaneKind::ekButton:
      return;  // a rectangle leaves any earlier region as it is
    case TQuorvaneKind::ekRounded: {
      QPainterPath path;
      // RoundedW and RoundedH are full corner sizes while Qt wants radii, hence the halving: 20
      // gives a radius of 10. drawShape halves them too, so mask and outline keep the same curve.
      path.addRoundedRect(QRectF(0, 0, width() + 1, height() + 1), mCore.RoundedW / 2.0,
                          mCore.RoundedH / 2.0);
      region = QRegion(path.toFillPolygon().toPolygon(), Qt::WindingFill);
      break;
    }
    default:
      region = QRegion(ToPolygon(mCore.RegionPolygon(width(), height())), Qt::WindingFill);
      break;
  }
  // This runs on each paint, and setting a mask can itself cause a repaint, so an unchanged region
  // is left alone.
  if (mask() != region)
    setMask(region);
}

void TEButton::paintEvent(QPaintEvent*) {
  ApplyRegion();
  QPainter painter(this);
  const int w = width(), h = height();
  const TEButtonPaint look = mCore.Paint(isEnabled());
  const bool rect = mCore.QuorvaneKind == TQuorvaneKind::ekButton;
  const bool rounded = mCore.QuorvaneKind == TQuorvaneKind::ekRounded;
  const QPolygon polygon = ToPolygon(mCore.FillPolygon(w, h));
  // Serves both the fill and the frames. A pen line falls on the far edge of a Qt rectangle, so
  // the box shrinks by one: 75 by 25 draws columns 0 to 74 and rows 0 to 24. Arrow shapes ignore
  // the box and use only poly, so callers must pass a polygon that fits.
  auto drawShape = [&](const QRect& box, const QPolygon& poly) {
    if (rect)
      painter.drawRect(box.adjusted(0, 0, -1, -1));
    else if (rounded)
      painter.drawRoundedRect(box.adjusted(0, 0, -1, -1), mCore.RoundedW / 2.0,
                              mCore.RoundedH / 2.0);
    else
      painter.drawPolygon(poly, Qt::WindingFill);
  };
  // A hatched or clear brush leaves gaps; this ground colour keeps the parent from showing through
  // them on a rectangular button.
  if (rect && look.look == TEButtonLook::Normal)
    painter.fillRect(QRect(0, 0, w, h), ToQColor(look.first));
  const auto lines = TEButtonCore::GradientLines(look.first, look.second, look.gradient, w, h);
  // No gradient lines means a flat face, painted with the brush style instead.
  if (lines.empty()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(ToQColor(look.first), ToQt(look.brush)));
    drawShape(QRect(0, 0, w, h), polygon);
  } else {
    for (const TGradientLine& line : lines) {
      painter.setPen(ToQColor(line.color));
      // Qt draws both end points, so the end is pulled back by one along the line's direction: x
      // from 0 to 75 paints 0 to 74. The coordinate that stays constant is not touched.
      painter.drawLine(line.x1, line.y1, line.x2 - (line.x1 == line.x2 ? 0 : 1),
                       line.y2 - (line.y1 == line.y2 ? 0 : 1));
    }
  }
  if (const QImage* picture = Picture(look.picture); picture && !picture->isNull())
    painter.drawImage((w - picture->width()) / 2, (h - picture->height()) / 2, *picture);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(ToQColor(look.pen));
  // The outline comes after fill and picture, so neither can cover it.
  drawShape(QRect(0, 0, w, h), polygon);
  const QFont& font = LookFont(look.look);
  painter.setFont(font);
  QColor textColor = palette().color(QPalette::ButtonText);
  if (look.greyFont)
    textColor = ToQColor(TEButtonCore::GetMonoColorValue(FromQColor(textColor)));
  painter.setPen(textColor);
  const QString caption = QString::fromStdString(*look.caption);
  const QFontMetrics metrics(font);
  const int tw = metrics.horizontalAdvance(caption), th = metrics.height();
  // The core has already placed the text, so the rectangle is just the caption's own size and Qt
  // aligns to its top left.
  painter.drawText(QRect(mCore.CaptionX(tw, w), TEButtonCore::CaptionY(th, h), tw, th),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
  painter.setBrush(Qt::NoBrush);
  if (hasFocus() && mCore.OnFocusedShow) {
    painter.setPen(ToQColor(mCore.OnFocusedColor));
    // The focus frame sits one pixel inside the outline, so both stay visible on rectangular and
    // rounded buttons.
    drawShape(QRect(1, 1, w - 2, h - 2), ToPolygon(mCore.FocusPolygon(w, h)));
  }
  if (mCore.Active() && mCore.OnDefaultShow) {
    painter.setPen(ToQColor(mCore.OnDefaultColor));
    // Drawn last and on the full box, so on rectangular and rounded buttons it replaces the normal
    // outline colour.
    drawShape(QRect(0, 0, w, h), ToPolygon(mCore.DefaultPolygon(w, h)));
  }
}

void TEButton::enterEvent(QEnterEvent* event) {
  mCore.MouseEnter();
  QWidget::enterEvent(event);
}

void TEButton::leaveEvent(QEvent* event) {
  mCore.MouseLeave();
  QWidget::leaveEvent(event);
}

void TEButton::mousePressEvent(QMouseEvent* event) {
  // The core decides whether this press should bring the focus here.
  if (mCore.MouseDown(event->button() == Qt::LeftButton, isEnabled()))
    setFocus(Qt::MouseFocusReason);
}

void TEButton::mouseReleaseEvent(QMouseEvent* event) {
  if (!isEnabled())
    return;
  // Worked out before MouseUp so that MouseHeld still describes the press. Releasing outside the
  // outline, even within the rectangle, gives no click.
  const bool click = event->button() == Qt::LeftButton && mCore.MouseHeld() &&
                     rect().contains(event->position().toPoint()) &&
                     mCore.HitTest(event->position().toPoint().x(), event->position().toPoint().y(),
                                   width(), height());
  mCore.MouseUp();
  // Sent after MouseUp, so the core hears of the release before the click.
  if (click)
    mCore.Click(isEnabled());
}

void TEButton::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // The focus frame depends on hasFocus(), which has just changed.
  update();
}

void TEButton::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

void TEButton::changeEvent(QEvent* event) {
  // The look is chosen with isEnabled(), so the old face would be stale.
  if (event->type() == QEvent::EnabledChange)
    update();
  QWidget::changeEvent(event);
}

}  // namespace nelvo::panels
