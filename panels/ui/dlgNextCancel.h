#pragma once

#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>

namespace nelvo::panels {

// The tool-change prompt: the main window writes the instructions into
// lblTool; Next is OK, Cancel cancels.
class TdlgNextCancel : public QDialog {
  Q_OBJECT
public:
  explicit TdlgNextCancel(QWidget* parent = nullptr);

  QPlainTextEdit* lblTool;
  QPushButton* btnNext;
  QPushButton* btnCancel;
};

}  // namespace nelvo::panels
