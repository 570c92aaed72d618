/*
 * Declares a button that leaves behaviour and colours to a core held by value and itself keeps
 * only what needs Qt types: fonts, pictures and event handlers. Core fields are changed through
 * Set, while a click is reported first through OnClick and then through the clicked signal.
 */
#pragma once

#include <QFont>
#include <QImage>
#include <QWidget>
#include <functional>

#include "panels/controls/EButtonCore.h"

namespace nelvo::panels {

// The owner-drawn gradient button. Rounded and arrow buttons cut their
// window to the outline, so the corners show the parent and pass clicks.
class TEButton : public QWidget {
  Q_OBJECT
public:
  explicit TEButton(QWidget* parent = nullptr);

  TEButtonCore& Core() { return mCore; }
  // Takes a pointer to a core member, as in Set(&TEButtonCore::RoundedW, 12), so one template
  // serves fields of different types.
  template <typename T, typename V>
  void Set(T TEButtonCore::*field, V value) {
    mCore.Set(field, value);
  }
  void SetDefault(bool value) { mCore.SetDefault(value); }
  void SetState(uint8_t value) { mCore.State = value; }
  void SetFontOver(const QFont& font);
  void SetFontDown(const QFont& font);
  void SetPictureOff(const QImage& image);
  void SetPictureOn(const QImage& image);
  void SetPictureOver(const QImage& image);
  void SetPictureDown(const QImage& image);

  std::function<void()> OnClick;
  std::function<void()> OnMouseDown;
  std::function<void()> OnMouseUp;

signals:
  void clicked();

protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void ApplyRegion();
  const QImage* Picture(TEButtonPicture picture) const;
  const QFont& LookFont(TEButtonLook look) const;
  void SetImage(QImage& field, const QImage& image);

  TEButtonCore mCore;
  // Until set, these are default QFont objects, which follow the application font and not the
  // widget's own.
  QFont mFontOver, mFontDown;
  QImage mPictureOff, mPictureOn, mPictureOver, mPictureDown;
};

}  // namespace nelvo::panels
