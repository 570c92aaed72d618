/*
 * Fills the tool editor's two hooks, so that it can open a preview window through an abstract
 * interface and show a help dialog without knowing either class.
 */
#include "import/ui/ToolEditorLinks.h"

#include <memory>
#include <string>

#include "import/ui/frmInfoToolDef.h"
#include "import/ui/frmToolPreview.h"
#include "panels/ToolTableGrid.h"
#include "panels/ui/frmTools.h"

namespace nelvo::import {

namespace {

// The preview window as the editor sees it.
class TToolPreviewLink : public panels::ToolHeaderPreview {
public:
  explicit TToolPreviewLink(QWidget* parent) : mWindow(parent) {}

  int OpenTools(const std::string& fileName) override { return mWindow.OpenTools(fileName); }
  bool ShowModalAccepted() override {
    mWindow.exec();
    return mWindow.btnResult() == "accept";
  }
  std::string Cell(int col, int row) const override {
    // A negative index would become a huge size_t, so it yields empty text; below, the order turns
    // from column, row to row, column.
    if (col < 0 || row < 0) {
      return {};
    }
    return mWindow.Cell(static_cast<size_t>(row), static_cast<size_t>(col));
  }

  TfrmToolPreview& Window() { return mWindow; }

private:
  TfrmToolPreview mWindow;
};

}  // namespace

void ConnectToolEditor(panels::TfrmTools& editor) {
  editor.PreviewFactory = [&editor]() -> std::unique_ptr<panels::ToolHeaderPreview> {
    return std::make_unique<TToolPreviewLink>(&editor);
  };
  editor.ShowToolDefinitionHelp = [](QWidget* parent) {
    TfrmInfoToolDef help(parent);
    help.exec();
  };
  // Called last, when both hooks are set.
  editor.UpdateImportActions();
}

}  // namespace nelvo::import
