/*
 * Puts a Qt widget around an indicator-lamp core held by value. The setters keep nothing in the
 * widget itself, so a value set here and one set through Core() change the same object, and
 * LightOn() reads it back from there.
 */
#pragma once

#include <QWidget>
#include <functional>

#include "panels/controls/BSLedCore.h"

namespace nelvo::panels {

// The round indicator lamp, painted without anti-aliasing from its core.
class TBSLed : public QWidget {
  Q_OBJECT
public:
  explicit TBSLed(QWidget* parent = nullptr);

  TBSLedCore& Core() { return mCore; }
  bool LightOn() const { return mCore.LightOn(); }
  void SetLight(bool value) { mCore.SetLight(value); }
  void SetColor(view::TColor value) { mCore.SetColor(value); }
  void SetBackColor(view::TColor value) { mCore.SetBackColor(value); }
  void SetBorderWidth(int value) { mCore.SetBorderWidth(value); }
  void SetBorderStyle(TLedBorderStyle value) { mCore.SetBorderStyle(value); }
  void SetCtl3D(bool value) { mCore.SetCtl3D(value); }

  std::function<void()> OnChange;

signals:
  void changed();

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TBSLedCore mCore;
};

}  // namespace nelvo::panels
