#pragma once

#include <QDialog>

class QPlainTextEdit;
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
};

}  // namespace nelvo::panels
