#pragma once

#include <QDialog>
#include <QImage>

class QCheckBox;
class QLabel;
class QPushButton;

namespace nelvo::panels {

// The paint box of the tip window: a framed white card with the icon and
// the heading.
class TTipPaintBox : public QWidget {
public:
  explicit TTipPaintBox(QWidget* parent) : QWidget(parent) {}
  void SetIcon(const QImage& icon);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QImage mIcon;
};

// The tip of the day's window, built in code at the fixed geometry of a
// 370 x 231 client area.
class TTipDialog : public QDialog {
  Q_OBJECT

public:
  explicit TTipDialog(QWidget* parent = nullptr);

  TTipPaintBox* PaintBox = nullptr;
  QLabel* TipLabel = nullptr;
  QCheckBox* CheckBox = nullptr;
  QPushButton* NextButton = nullptr;
  QPushButton* CloseButton = nullptr;
};

}  // namespace nelvo::panels
