#pragma once

#include <QImage>
#include <QShortcut>
#include <QWidget>
#include <functional>

#include "panels/controls/JetCore.h"

namespace nelvo::panels {

// What the bitmap button and check box windows share: pictures in, the
// chosen picture out with its transparent pixels showing the parent, and
// the hit mask as the window mask, so transparent pixels pass clicks too.
class TJetControl : public QWidget {
  Q_OBJECT
public:
  void SetBitmap(TJetRole role, const QImage& image);
  void SetBounds(int left, int top, int width, int height);
  void SetCaption(const QString& caption);
  void SetEnabled(bool value) { mCore.SetEnabled(value); }
  bool Enabled() const { return mCore.Enabled(); }
  // Stand-ins for reading a form: while loading the size stays as given.
  void setLoading(bool loading) { mCore.SetLoading(loading); }
  void loaded();

  std::function<void()> OnClick;

signals:
  void clicked();

protected:
  TJetControl(TJetCore& core, QWidget* parent);
  // Connects the core; the derived window calls it once its core is built.
  void Wire();
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void ApplyMask();

  TJetCore& mCore;
  QShortcut* mShortcut = nullptr;
};

class TJetButton : public TJetControl {
  Q_OBJECT
public:
  explicit TJetButton(QWidget* parent = nullptr) : TJetControl(mButton, parent) { Wire(); }
  TJetButtonCore& Core() { return mButton; }

private:
  TJetButtonCore mButton;
};

class TJetCheckbox : public TJetControl {
  Q_OBJECT
public:
  explicit TJetCheckbox(QWidget* parent = nullptr) : TJetControl(mBox, parent) { Wire(); }
  TJetCheckboxCore& Core() { return mBox; }
  bool Checked() const { return mBox.Checked(); }
  void SetChecked(bool value) { mBox.SetChecked(value); }

private:
  TJetCheckboxCore mBox;
};

}  // namespace nelvo::panels
