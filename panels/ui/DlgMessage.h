#pragma once

#include <QDialog>

class QFrame;
class QTextEdit;
class QPushButton;

namespace nelvo::panels {

// A message box with a read-only text; the caller fills txtField and shows
// it modally.
class TdlgMessage : public QDialog {
  Q_OBJECT

public:
  explicit TdlgMessage(QWidget* parent = nullptr);

  void OKBtnClick();

  QFrame* Bevel1 = nullptr;
  QPushButton* OKBtn = nullptr;
  QTextEdit* txtField = nullptr;
};

}  // namespace nelvo::panels
