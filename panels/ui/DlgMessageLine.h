#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace nelvo::panels {

// A one-line message that can close itself after a delay. The caller puts
// its text into MessageLine before showing.
class TdlgMessageLine : public QDialog {
  Q_OBJECT

public:
  explicit TdlgMessageLine(QWidget* parent = nullptr);

  // Shows the window modeless and closes it after delayMs.
  void ShowMs(int delayMs);
  void btnProceedClick() { close(); }

  QPushButton* btnProceed = nullptr;
  QFrame* MessageWin = nullptr;
  QLabel* MessageLine = nullptr;
  QTimer* Timer1 = nullptr;

protected:
  // Any close stops the timer, so a later showing is not cut short by it.
  void hideEvent(QHideEvent* event) override;
};

}  // namespace nelvo::panels
