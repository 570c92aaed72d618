#pragma once

#include <QDialog>

class QPlainTextEdit;
class QShowEvent;
class QPushButton;

namespace nelvo::panels {

// The message log of a load that ended with warnings or errors; the main
// window fills meInfo and shows it modally.
class TFrmCamResult : public QDialog {
  Q_OBJECT

public:
  explicit TFrmCamResult(QWidget* parent = nullptr);

  // Empties the log and closes.
  void Button1Click();

  QPlainTextEdit* meInfo = nullptr;
  QPushButton* Button1 = nullptr;

protected:
  // Filling the log leaves it at its last line's end; it opens at the
  // start of the first line instead.
  void showEvent(QShowEvent* event) override;
};

}  // namespace nelvo::panels
