/*
 * Follows a drill header from its file through the import preview into the tool editor's grid. The
 * editor can't import until ConnectToolEditor has linked it. The preview is modal and blocks the
 * test, so the button that will close it is scheduled before the import starts.
 */
#include "import/ui/ToolEditorLinks.h"

#include <QApplication>
#include <QTableWidget>
#include <QTimer>

#include "core/CToolList.h"
#include "core/MessageLogger.h"
#include "machine/settings/CncParams.h"
#include "panels/ui/frmTools.h"
#include "tests/import/ImportTestSupport.h"
#include "tests/import/ui/DialogTestSupport.h"
#include "tests/support/TempDir.h"

namespace nelvo::import {
namespace {

class ToolEditorLinksTest : public test::DialogTest {
protected:
  // The tool list is built on the log and the parameters point to the list, so the members must
  // stay declared in this order: log, tools, params.
  ToolEditorLinksTest() : tools(&log) {
    tools.SetToolCount(3);
    params.SetToolList(&tools);
  }
  static QString Text(QTableWidget* grid, int row, int col) {
    const QTableWidgetItem* item = grid->item(row, col);
    return item != nullptr ? item->text() : QString();
  }
  // Presses a button of the modal window the editor opens next.
  static void PressInNextModal(const char* button) {
    // The timer fires once the modal window runs its event loop. The lambda keeps only the pointer
    // to the name, so that must be a literal. If the button isn't found, the window stays open and
    // the test waits.
    QTimer::singleShot(0, [button] {
      if (QWidget* modal = QApplication::activeModalWidget())
        Click(*modal, button);
    });
  }

  core::TMessageLogger log;
  core::TCToolList tools;
  machine::TCncParams params;
  nelvo::test::TempDir dir;
};

TEST_F(ToolEditorLinksTest, TheEditorImportsADrillHeaderThroughThePreview) {
  panels::TfrmTools editor;
  EXPECT_FALSE(editor.actImport->isEnabled());
  ConnectToolEditor(editor);
  EXPECT_TRUE(editor.actImport->isEnabled());
  EXPECT_TRUE(editor.actToolDefinition->isEnabled());
  editor.InitToolDef(&params);

  nelvo::test::WriteText(dir / "board.drl", "M48\nT1 C0.5 S1000 F20\nT2 C1.2\n%\nT01\n");
  // Answers the editor's question for a file name without opening a file dialog.
  editor.AskImportFileName = [this] { return QString::fromStdString((dir / "board.drl").string()); };
  const QString before = Text(editor.ToolStringGrid, 1, 2);
  PressInNextModal("btnReject");
  editor.ImportDefinition();
  EXPECT_EQ(Text(editor.ToolStringGrid, 1, 2), before);

  PressInNextModal("btnAccept");
  editor.ImportDefinition();
  // The preview's speed and feed columns swap places into the editor's.
  EXPECT_EQ(Text(editor.ToolStringGrid, 1, 2), "0.50");
  // F20 from the header lands in column 4 and S1000 in column 5.
  EXPECT_EQ(Text(editor.ToolStringGrid, 1, 4), "20");
  EXPECT_EQ(Text(editor.ToolStringGrid, 1, 5), "1000");
  EXPECT_EQ(Text(editor.ToolStringGrid, 2, 2), "1.20");

  // No button is scheduled this time: the file does not exist, so the import must fail with its
  // message before a preview opens.
  editor.AskImportFileName = [this] { return QString::fromStdString((dir / "none.drl").string()); };
  editor.ImportDefinition();
  EXPECT_EQ(editor.Memo1->toPlainText().split('\n').back(), "Failure on reading Tool definition");
}

}  // namespace
}  // namespace nelvo::import
