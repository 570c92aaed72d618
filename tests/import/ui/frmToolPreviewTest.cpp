/*
 * Checks the preview that reads the tools from a drill file's header into a grid and hands the
 * rows over when they are accepted. A test writes a header, opens it in the preview and then looks
 * at the grid, the memo or the cells a caller would copy. A helper plays the part of that caller,
 * pressing a button through a timer because the preview runs as a modal dialog. The window that
 * explains the tool definition is tested at the end with the same lines that serve as input at the
 * start.
 */
#include "import/ui/frmToolPreview.h"

#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTimer>
#include <array>
#include <filesystem>

#include "import/DrillHeaderHelp.h"
#include "import/ui/frmInfoToolDef.h"
#include "tests/import/ImportTestSupport.h"
#include "tests/import/ui/DialogTestSupport.h"
#include "tests/support/TempDir.h"

namespace nelvo::import {
namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;

class FrmToolPreviewTest : public test::DialogTest {
protected:
  std::string file(const std::string& name, const std::string& text) {
    nelvo::test::WriteText(dir / name, text);
    return (dir / name).string();
  }
  // A cell without an item counts as empty text, so the tests can compare cells that were not
  // filled.
  static std::string Shown(const TfrmToolPreview& preview, int row, int column) {
    const QTableWidgetItem* item = preview.ToolStringGrid()->item(row, column);
    return item == nullptr ? std::string() : item->text().toStdString();
  }
  // What the tool editor does with the preview: show it only after a read
  // header, then copy rows 1 on, columns 0 to 8, when it was accepted.
  static std::vector<std::array<std::string, 9>> ImportThroughEditor(TfrmToolPreview& preview,
                                                                     const std::string& name,
                                                                     const char* button) {
    std::vector<std::array<std::string, 9>> rows;
    if (preview.OpenTools(name) > 0) {
      return rows;
    }
    // The click is queued beforehand, because exec does not return until a button has closed the
    // preview.
    QTimer::singleShot(0, &preview, [&preview, button] { Click(preview, button); });
    preview.exec();
    if (preview.btnResult() != "accept") {
      return rows;
    }
    // Row 0 holds the column titles, so the tools are in rows 1 to ToolCount.
    for (size_t row = 1; row <= preview.ToolCount(); ++row) {
      std::array<std::string, 9> cells;
      // Nine columns are copied although the grid has six; the last three come back as empty
      // strings.
      for (size_t column = 0; column < cells.size(); ++column) {
        cells[column] = preview.Cell(row, column);
      }
      rows.push_back(cells);
    }
    return rows;
  }

  nelvo::test::TempDir dir;
};

TEST_F(FrmToolPreviewTest, TheHelpTextAsFileFillsTheGridAndTheMemo) {
  TfrmToolPreview preview;
  EXPECT_EQ(preview.windowTitle(), "New tool definition");
  EXPECT_EQ(preview.btnResult(), "");
  const QTableWidget* grid = preview.ToolStringGrid();
  ASSERT_EQ(grid->columnCount(), 6);
  const std::array<int, 6> widths = {70, 250, 80, 80, 80, 80};
  for (int column = 0; column < 6; ++column) {
    EXPECT_EQ(grid->columnWidth(column), widths[static_cast<size_t>(column)]);
  }
  EXPECT_EQ(Shown(preview, 0, 0), "Tool number");
  EXPECT_EQ(Shown(preview, 0, 5), "Feed [mm/s]");
  // The titles must stay fixed, while the tool rows below them can be edited.
  EXPECT_FALSE(grid->item(0, 1)->flags() & Qt::ItemIsEditable);

  EXPECT_EQ(preview.OpenTools(file("help.drl", nelvo::test::Joined(DrillHeaderHelpLines()))), 0);
  const V row1 = {"1", "Bohrer 3 mm", "0.61", "1000.00", "00", "00"};
  for (int column = 0; column < 6; ++column) {
    EXPECT_EQ(Shown(preview, 1, column), row1[static_cast<size_t>(column)]) << column;
  }
  EXPECT_TRUE(grid->item(1, 1)->flags() & Qt::ItemIsEditable);
  const QStringList memo = preview.Memo1()->toPlainText().split('\n');
  ASSERT_GE(memo.size(), 2);
  EXPECT_EQ(memo[1], "Toolname:   Toolheight: 20  12  0.125  00  00  ");
  Screenshot(preview, "import_tool_preview.png");
}

TEST_F(FrmToolPreviewTest, AcceptHandsTheEditedRowsToTheToolEditorAndRejectNothing) {
  const std::string name = file("tools.drl", "M48\nT1 C0.5 S1000 F20\nT2 C1.2\n%\nT01\n");
  TfrmToolPreview rejected;
  // Rejecting leaves the result text empty, so the helper copies nothing although the header was
  // read.
  EXPECT_TRUE(ImportThroughEditor(rejected, name, "btnReject").empty());
  EXPECT_EQ(rejected.btnResult(), "");

  TfrmToolPreview accepted;
  // The steps are written out here instead of using the helper, which would open the file again
  // and so read over the edit in row 2.
  accepted.OpenTools(name);
  accepted.ToolStringGrid()->item(2, 1)->setText("edited");
  QTimer::singleShot(0, &accepted, [&accepted] { Click(accepted, "btnAccept"); });
  accepted.exec();
  EXPECT_EQ(accepted.btnResult(), "accept");
  EXPECT_EQ(accepted.Cell(2, 1), "edited");

  TfrmToolPreview preview;
  const auto rows = ImportThroughEditor(preview, name, "btnAccept");
  // The % line closes the header, so the T01 after it selects a tool and adds no third row.
  ASSERT_EQ(rows.size(), 2u);
  // C0.5 is shown with two decimals as 0.50. The three cells not listed here are initialised as
  // empty strings and must match columns 6 to 8.
  EXPECT_EQ(rows[0], (std::array<std::string, 9>{"1", "", "0.50", "20.00", "1000", "20"}));
  EXPECT_EQ(rows[1][2], "1.20");
  EXPECT_EQ(rows[1][8], "");
}

TEST_F(FrmToolPreviewTest, AnUnopenableFileAndManyToolsAreShownAsRead) {
  TfrmToolPreview preview;
  // A result above 0 means that the file could not be read. The helper returns at once in that
  // case and does not show the preview.
  EXPECT_EQ(preview.OpenTools((dir / "missing.drl").string()), 2);
  EXPECT_EQ(preview.Memo1()->toPlainText(), "Failure on open/close file");
  EXPECT_TRUE(ImportThroughEditor(preview, (dir / "missing.drl").string(), "btnAccept").empty());

  std::string text = "M48\n";
  for (int tool = 1; tool <= 150; ++tool) {
    text += "T" + std::to_string(tool) + " C0.1\n";
  }
  EXPECT_EQ(preview.OpenTools(file("many.drl", text)), 0);
  EXPECT_EQ(preview.ToolCount(), 150u);
  // 150 tools and the title row need 151 rows, so the grid has to grow with the header.
  EXPECT_GE(preview.ToolStringGrid()->rowCount(), 151);
  EXPECT_EQ(Shown(preview, 150, 0), "150");
  // A row beyond the last tool gives empty text.
  EXPECT_EQ(preview.Cell(151, 0), "");

  // A file without the M48 header is no error: the result is 0 with no tools. The rows of the 150
  // tools read before must be gone, or old data could be accepted.
  EXPECT_EQ(preview.OpenTools(file("none.drl", "T1 C1\n")), 0);
  EXPECT_EQ(preview.ToolCount(), 0u);
  EXPECT_EQ(Shown(preview, 1, 0), "");
}

TEST_F(FrmToolPreviewTest, TheToolDefinitionHelpShowsItsLinesAndCloses) {
  TfrmInfoToolDef help;
  EXPECT_EQ(help.windowTitle(), "Tool definition");
  auto* memo = Child<QPlainTextEdit>(help, "Memo1");
  EXPECT_FALSE(memo->isEnabled());
  const QStringList lines = memo->toPlainText().split('\n');
  const V& expected = DrillHeaderHelpLines();
  // The loop reads both lists with the same index, so their sizes must agree before it starts.
  ASSERT_EQ(static_cast<size_t>(lines.size()), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(lines[static_cast<qsizetype>(i)].toStdString(), expected[i]);
  }
  Screenshot(help, "import_tool_definition.png");
  Click(help, "btnClose");
  EXPECT_EQ(help.result(), QDialog::Rejected);
  EXPECT_FALSE(help.isVisible());
}

}  // namespace
}  // namespace nelvo::import
