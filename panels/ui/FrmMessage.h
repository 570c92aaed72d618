#pragma once

#include <QDialog>

class QTextEdit;
class QPushButton;

namespace nelvo::panels {

// An information window with an optional "Execute setup" button; the
// caller tests for the Yes result to start the downloaded setup.
class TfrmMessage : public QDialog {
  Q_OBJECT

public:
  explicit TfrmMessage(QWidget* parent = nullptr);

  void Button1Click();
  // Yes, not the OK of the button's design; the button hides.
  void btnCommonClick();

  QTextEdit* meInfo = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* btnCommon = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace nelvo::panels
