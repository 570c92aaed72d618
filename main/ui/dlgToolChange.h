#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QTextEdit;
class QToolButton;

namespace nelvo::main {

// lines as one memo text, one paragraph each.
QString MemoText(const std::vector<std::string>& lines);

// "Tool change": the instructions of a due tool change and two picture
// buttons, start (OK) and abort (Cancel). Its users fill the memo, show it
// modally and read how it closed.
class TdlgToolChange final : public QDialog {
public:
  explicit TdlgToolChange(QWidget* parent = nullptr);

  QTextEdit& Memo() { return *lblTool_; }
  QToolButton& StartButton() { return *BtnProgramStart_; }
  QToolButton& StopButton() { return *BtnProgramStop_; }
  // Clears the memo and fills it with lines.
  void SetLines(const std::vector<std::string>& lines);

protected:
  // Centred on the screen, not on the window that opens it.
  void showEvent(QShowEvent* event) override;

private:
  QTextEdit* lblTool_;
  QToolButton* BtnProgramStart_;
  QToolButton* BtnProgramStop_;
};

}  // namespace nelvo::main
