#pragma once

#include <QAction>
#include <QDialog>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <functional>
#include <string>

#include "panels/ToolTableGrid.h"

namespace nelvo::machine {
class TCncParams;
}

namespace nelvo::panels {

// The tool table editor over the live tools. The main window keeps the
// changes only when btnResult is the translated "Save and close".
class TfrmTools : public QDialog {
  Q_OBJECT
public:
  explicit TfrmTools(QWidget* parent = nullptr);

  int InitToolDef(machine::TCncParams* aCNCparams) { return OpenToolDef(aCNCparams); }
  // Raises "Tool list not assigned" without a tool list.
  int OpenToolDef(machine::TCncParams* aCNCparams);
  // Reports a failure as "Exception message = " + its text.
  void SaveToFile(const std::string& aFileName);

  void SaveDefinition();
  void OpenDefinition();
  void ImportDefinition();
  void WriteBackAndClose();

  // Replaced by tests: the file dialogs (empty: cancelled), the Yes/No
  // question, the preview and the help window. Failures go to
  // platform::ReportError.
  std::function<QString()> AskSaveFileName;
  std::function<QString()> AskOpenFileName;
  std::function<QString()> AskImportFileName;
  std::function<bool(const QString& caption, const QString& text)> Question;
  ToolHeaderPreviewFactory PreviewFactory;
  std::function<void(QWidget* parent)> ShowToolDefinitionHelp;
  void UpdateImportActions();

  std::string btnResult;
  machine::TCncParams* mCncParams = nullptr;
  bool changed = false;
  QTableWidget* ToolStringGrid;
  QPlainTextEdit* Memo1;
  QMenuBar* MainMenu;
  QAction* actOpen;
  QAction* actSave;
  QAction* actImport;
  QAction* actSaveAndClose;
  QAction* actClose;
  QAction* actToolDefinition;

protected:
  void showEvent(QShowEvent* event) override;

private:
  // Menu handlers report what they raise instead of passing it on.
  static void Guarded(const std::function<void()>& handler);
  int ToolCount() const;
  TToolTableGrid ReadGrid() const;
  void ShowGrid(const TToolTableGrid& grid);
  void SetColumnWidths();
  QString DialogFolder() const;
};

}  // namespace nelvo::panels
