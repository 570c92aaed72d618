#pragma once

#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace nelvo::machine {
class TCncParams;
}

namespace nelvo::panels {

// The picker of the current tool; the main window takes the selected row.
class TdlgToolSel : public QDialog {
  Q_OBJECT
public:
  explicit TdlgToolSel(QWidget* parent = nullptr);

  // Raises as LoadToolSelection does; MaxTools is not used.
  void LoadTools(int MaxTools, const machine::TCncParams& CncParams);
  int SelectedRow() const;

  QPlainTextEdit* meDebug = nullptr;
  QTreeWidget* cbTools;
  QPushButton* btnOk;
  QPushButton* btnCancel;

protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace nelvo::panels
