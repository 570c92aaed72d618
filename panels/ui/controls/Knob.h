#pragma once

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "panels/controls/KnobCore.h"
#include "panels/controls/KnobPainter.h"

namespace nelvo::panels {

// The rotary knob. The face is a plain disc in the knob colour, a picture
// (turned with the knob when RotateImage is set) or, when transparent, the
// parent's background; the rim, state ring and indicator come from the
// painter on a 24-bit work image.
class TKnob : public QWidget {
  Q_OBJECT
public:
  explicit TKnob(QWidget* parent = nullptr);

  TKnobCore& Core() { return mCore; }
  int32_t Position() const { return mCore.Position(); }
  void SetPosition(int32_t value) { mCore.SetPosition(value); }
  void SetMin(int32_t value) { mCore.SetMin(value); }
  void SetMax(int32_t value) { mCore.SetMax(value); }
  void SetParams(int32_t position, int32_t min, int32_t max) {
    mCore.SetParams(position, min, max);
  }
  void SetCaption(const QString& caption);
  // A label that shows the value; forgotten when it is destroyed.
  void SetPositionLabel(QLabel* label);
  QLabel* PositionLabel() const { return mLabel; }
  // A copy becomes the face picture; a null image removes it.
  void SetKnobImage(const QImage& image);
  void SetTransparent(bool value);
  bool Transparent() const { return mTransparent; }

  // The work image as last painted.
  QImage Rendered();

  std::function<void()> OnChange;

signals:
  void changed();

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  QImage Background() const;
  QImage PictureFace(const QImage& background) const;
  void UpdateImageMode();

  TKnobCore mCore;
  TKnobPainter mPainter;
  QPointer<QLabel> mLabel;
  QImage mKnobImage;
  bool mTransparent = false;
};

}  // namespace nelvo::panels
