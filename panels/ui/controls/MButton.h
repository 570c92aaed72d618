/*
 * A widget shell around a button core: the state, the LED colours, the LED position and the two
 * sizes are forwarded to mCore, while the face colour and the caption live in the widget itself.
 * Painting, mouse input and change events arrive through the overridden Qt handlers. Listeners
 * attach either as std::function members or through the Qt signals.
 */
#pragma once

#include <QWidget>
#include <functional>

#include "panels/controls/MButtonCore.h"

namespace nelvo::panels {

// The push button with a state LED in one corner; each click flips State.
class TmButton : public QWidget {
  Q_OBJECT
public:
  explicit TmButton(QWidget* parent = nullptr);

  // The reference points into this widget, so it must not be used after the button is destroyed.
  TMButtonCore& Core() { return mCore; }
  bool State() const { return mCore.State(); }
  void SetState(bool value) { mCore.SetState(value); }
  void SetTrueColor(view::TColor value) { mCore.SetTrueColor(value); }
  void SetFalseColor(view::TColor value) { mCore.SetFalseColor(value); }
  void SetPosition(TLocation value) { mCore.SetPosition(value); }
  void SetLedRadius(uint16_t value) { mCore.SetLedRadius(value); }
  void SetFromBorder(uint16_t value) { mCore.SetFromBorder(value); }
  void SetColor(view::TColor value);
  void SetCaption(const QString& caption);
  QString Caption() const { return mCaption; }

  std::function<void()> onClick;
  std::function<void()> onDblClick;

signals:
  void clicked();
  void doubleClicked();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  TMButtonCore mCore;
  view::TColor mColor = view::clBtnFace;
  QString mCaption;
};

}  // namespace nelvo::panels
