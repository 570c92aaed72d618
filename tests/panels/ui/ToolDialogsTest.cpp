/*
 * Tests the tool editor and the tool picker against a list of three known tools. The editor copies
 * the list into a grid and writes it back only on saving, so the tests change cells, trigger the
 * actions and then look at the list, the written file or the reported errors. File names,
 * questions and the import preview come from callbacks, so no real dialog has to be answered.
 */
#include <QTest>
#include <fstream>
#include <sstream>

#include "core/AppDataDir.h"
#include "core/CToolList.h"
#include "machine/settings/CncParams.h"
#include "panels/ui/dlgToolSel.h"
#include "panels/ui/frmTools.h"
#include "platform/ErrorReport.h"
#include "tests/panels/ui/DialogTestBase.h"

namespace nelvo::panels {
namespace {

class ToolDialogsTest : public DialogTest {
protected:
  // Fills the list with "Mill 0" to "Mill 2" and collects error reports. The logger is declared
  // before the tools because they are built with its address.
  ToolDialogsTest() : tools(&log) {
    tools.SetToolCount(3);
    for (int i = 0; i < 3; ++i) {
      tools.SetParams(i, "Mill " + std::to_string(i), 6.0, 1000, 12000, 0, 0, 0, 0, 0);
    }
    params.SetToolList(&tools);
    previous = platform::SetErrorReportHandler([this](const std::string& t) { reports.push_back(t); });
  }
  // The handler refers to this fixture, so the previous one has to be back before the fixture is
  // gone.
  ~ToolDialogsTest() override { platform::SetErrorReportHandler(previous); }
  static QString Text(QTableWidget* grid, int row, int col) {
    const QTableWidgetItem* item = grid->item(row, col);
    // A cell that was never filled has no item and reads as empty text.
    return item != nullptr ? item->text() : QString();
  }

  core::TMessageLogger log;
  core::TCToolList tools;
  machine::TCncParams params;
  std::vector<std::string> reports;
  platform::ErrorReportHandler previous;
};

TEST_F(ToolDialogsTest, EditorFillsWritesBackAndRefusesABadCell) {
  TfrmTools form;
  EXPECT_FALSE(form.actImport->isEnabled());
  EXPECT_FALSE(form.actToolDefinition->isEnabled());
  form.InitToolDef(&params);
  EXPECT_EQ(Text(form.ToolStringGrid, 1, 0), "T00");
  EXPECT_EQ(Text(form.ToolStringGrid, 1, 2), "6.00");
  EXPECT_EQ(Text(form.ToolStringGrid, 4, 0), "");
  Screenshot(form, "frmTools.png");

  // Row 0 is the heading, so the bad cell belongs to the second tool and the good 1.25 to the
  // first. The first tool must stay unchanged too: one bad cell stops the whole save, and the grid
  // moves to that cell.
  form.ToolStringGrid->item(2, 2)->setText("abc");
  form.ToolStringGrid->item(1, 6)->setText("1.25");
  form.actSaveAndClose->trigger();
  EXPECT_EQ(reports, std::vector<std::string>{"'abc' is not a valid floating point value"});
  EXPECT_EQ(form.btnResult, "");
  EXPECT_DOUBLE_EQ(tools.Get(0)->KorrX(), 0.0);
  EXPECT_EQ(form.ToolStringGrid->currentRow(), 2);
  EXPECT_EQ(form.ToolStringGrid->currentColumn(), 2);

  form.ToolStringGrid->item(2, 2)->setText("6");
  form.actSaveAndClose->trigger();
  EXPECT_EQ(form.btnResult, "Save and close");
  EXPECT_DOUBLE_EQ(tools.Get(0)->KorrX(), 1.25);

  // An editor that was never given a tool list reports the lack on saving, but opening with a null
  // pointer throws.
  TfrmTools orphan;
  orphan.actSaveAndClose->trigger();
  EXPECT_EQ(reports.back(), "Tool list not assigned");
  EXPECT_THROW(orphan.OpenToolDef(nullptr), std::exception);
}

TEST_F(ToolDialogsTest, NoToOverwritingLeavesTheFileAsItWas) {
  const std::string file = core::AppDataDir() + "existing.ini";
  {
    // Written in binary so that the line ends stay as given and the text can be compared byte for
    // byte.
    std::ofstream out(file, std::ios::binary);
    out << "[Tools]\r\nT00_Name=old\r\n";
  }
  TfrmTools form;
  form.InitToolDef(&params);
  int asked = 0;
  form.AskSaveFileName = [&] { return QString::fromStdString(file); };
  form.Question = [&](const QString& caption, const QString&) {
    ++asked;
    EXPECT_EQ(caption, "Datei existiert bereits");
    return false;
  };
  form.actSave->trigger();
  EXPECT_EQ(asked, 1);
  std::ifstream in(file, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), "[Tools]\r\nT00_Name=old\r\n");
  // With the answer changed to yes, the same action replaces the file. Finding an entry for T02
  // shows that the third tool was written too.
  form.Question = [](const QString&, const QString&) { return true; };
  form.actSave->trigger();
  std::ifstream again(file);
  std::stringstream written;
  written << again.rdbuf();
  EXPECT_NE(written.str().find("T02_Flags=0"), std::string::npos);
}

// Fails only in the return value of OpenTools. The dialog counts as accepted and every cell has
// text, so an import that ignored the return value would fill the grid with "x".
class FailingPreview : public ToolHeaderPreview {
public:
  int OpenTools(const std::string&) override { return 1; }
  bool ShowModalAccepted() override { return true; }
  std::string Cell(int, int) const override { return "x"; }
};

TEST_F(ToolDialogsTest, AnUnreadableHeaderLeavesTheGridAndSaysSo) {
  TfrmTools form;
  form.PreviewFactory = [] { return std::make_unique<FailingPreview>(); };
  // The import action starts disabled and is enabled here, after the factory has been set.
  form.UpdateImportActions();
  EXPECT_TRUE(form.actImport->isEnabled());
  form.InitToolDef(&params);
  form.AskImportFileName = [] { return QString("drill.drl"); };
  form.actImport->trigger();
  EXPECT_EQ(form.Memo1->toPlainText(), "Failure on reading Tool definition");
  EXPECT_EQ(Text(form.ToolStringGrid, 1, 1), "Mill 0");
}

TEST_F(ToolDialogsTest, PickerSelectsTheCurrentToolAndEnterAccepts) {
  TdlgToolSel dlg;
  params.SetCurrentTool(2);
  dlg.LoadTools(0, params);
  EXPECT_EQ(dlg.cbTools->topLevelItemCount(), 3);
  EXPECT_EQ(dlg.cbTools->topLevelItem(0)->text(2), "6.000");
  EXPECT_EQ(dlg.SelectedRow(), 2);
  Screenshot(dlg, "dlgToolSel.png");
  QTest::keyClick(&dlg, Qt::Key_Return);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // With -1 as the current tool no row may stay selected, not even row 2 from the load before.
  params.SetCurrentTool(-1);
  dlg.LoadTools(0, params);
  EXPECT_EQ(dlg.SelectedRow(), -1);
}

}  // namespace
}  // namespace nelvo::panels
