/*
 * Tests the turret tree, the editor for the tools' sequence files and the sliders for the counts.
 * Tools are numbered straight through all turrets, and each has files for Home, Store, Select and
 * Get under the sequence numbers 0 to 3. Selecting such a node loads its file into the memo and
 * Apply writes it back, so the tests compare memo and files on disk. Setup has to run before a
 * test touches the tree.
 */
#include <filesystem>
#include <fstream>

#include "core/AppDataDir.h"
#include "core/CToolList.h"
#include "machine/settings/CncParams.h"
#include "panels/ui/frmTurretConfiguration.h"
#include "platform/ErrorReport.h"
#include "tests/panels/ui/DialogTestBase.h"

namespace nelvo::panels {
namespace {

class TurretConfigurationTest : public DialogTest {
protected:
  TurretConfigurationTest() : tools(&log) {
    params.SetToolList(&tools);
    // Reports go into the fixture's own list, so the destructor has to put the earlier handler
    // back.
    previous =
        platform::SetErrorReportHandler([this](const std::string& t) { reports.push_back(t); });
  }
  ~TurretConfigurationTest() override { platform::SetErrorReportHandler(previous); }
  // Takes one tool count per turret. The tool table is resized to fit before the form gets the
  // parameters and builds its tree from them.
  void Setup(std::vector<int> counts) {
    params.mSetTurretCount(static_cast<int>(counts.size()));
    for (size_t n = 0; n < counts.size(); ++n) {
      params.Turret[n].ToolCount = counts[n];
    }
    ResizeToolTable(params);
    form.SetCncParams(&params);
    form.Update();
  }
  // Finds the first node with this text anywhere in the tree or, if a parent is given, directly
  // below that one. The parent is needed for names like "Store", which every tool has.
  QTreeWidgetItem* Find(const QString& text, QTreeWidgetItem* under = nullptr) {
    const auto found = form.TreeView1->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    for (QTreeWidgetItem* item : found) {
      if (under == nullptr || item->parent() == under) {
        return item;
      }
    }
    return nullptr;
  }
  static void Write(const std::string& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
  }

  core::TMessageLogger log;
  core::TCToolList tools;
  machine::TCncParams params;
  TfrmTurretConfiguration form;
  std::vector<std::string> reports;
  platform::ErrorReportHandler previous;
};

TEST_F(TurretConfigurationTest, ToolNodesCountOnAcrossTurretsAndLoadTheirOwnFiles) {
  // The first turret holds tools 0 to 2, so the second goes on with 3 and 4.
  Setup({3, 2});
  ASSERT_EQ(form.TreeView1->topLevelItemCount(), 2);
  EXPECT_EQ(form.TreeView1->topLevelItem(0)->child(2)->text(0), "Tool 2");
  EXPECT_EQ(form.TreeView1->topLevelItem(1)->child(1)->text(0), "Tool 4");
  Write(tools.Get(4)->SequenceFile(1), "G00 X4\n");
  QTreeWidgetItem* store = Find("Store", Find("Tool 4"));
  ASSERT_NE(store, nullptr);
  form.TreeView1->setCurrentItem(store);
  EXPECT_NE(tools.Get(4)->SequenceFile(1).find("TT0_Tool4_Store.txt"), std::string::npos);
  EXPECT_EQ(form.Memo2->toPlainText(), "G00 X4\n");
  EXPECT_EQ(form.PageControl1->currentIndex(), 1);
  EXPECT_FALSE(form.mCodeChanged);
  Screenshot(form, "frmTurretConfiguration.png");

  // A node moved in the tree still names its own tool.
  QTreeWidgetItem* tool4 = Find("Tool 4");
  // Taking a node out does not delete it; the pointer stays good and the new parent takes it over.
  tool4->parent()->removeChild(tool4);
  Find("Tool 1")->addChild(tool4);
  // Another node is selected in between, so that going back to Store is a real change and loads
  // the file again.
  form.TreeView1->setCurrentItem(Find("Home"));
  form.TreeView1->setCurrentItem(Find("Store", tool4));
  EXPECT_EQ(form.Memo2->toPlainText(), "G00 X4\n");
  form.Memo2->setPlainText("G00 X44");
  EXPECT_TRUE(form.btnApply->isEnabled());
  form.btnApply->click();
  std::ifstream in(tools.Get(4)->SequenceFile(1));
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "G00 X44");
  EXPECT_FALSE(form.btnApply->isEnabled());
}

TEST_F(TurretConfigurationTest, FourTurretsAndTheTableCountsEveryTurret) {
  Setup({2, 3, 4, 1});
  // The turrets before this one hold 2 + 3 + 4 = 9 tools, so its first tool has the number 9.
  QTreeWidgetItem* get = form.TreeView1->topLevelItem(3)->child(0)->child(3);
  EXPECT_EQ(get->text(0), "Get");
  const TTurretNode node = TfrmTurretConfiguration::NodeOf(get);
  EXPECT_EQ(node.Tool, 9);
  EXPECT_EQ(node.Sequence, 3);
  form.Button1->click();
  EXPECT_EQ(tools.Count(), 10);
  // Fewer turrets shorten the tree but not the table, which keeps its 10 tools.
  form.tcbTurretCount->setValue(1);
  EXPECT_EQ(params.TurretCount(), 1);
  EXPECT_EQ(form.TreeView1->topLevelItemCount(), 1);
  EXPECT_EQ(tools.Count(), 10);
  EXPECT_EQ(form.lblTurretCount->text(), "1 turrets");
  // Setting the first turret from 2 tools to 0 leaves 0 + 3 + 4 + 1 = 8, so the turrets no longer
  // shown still count.
  form.tcbTurretToolCount[0]->setValue(0);
  EXPECT_EQ(form.TreeView1->topLevelItem(0)->childCount(), 0);
  EXPECT_EQ(tools.Count(), 8);
  EXPECT_EQ(form.lblTurretToolCount[0]->text(), "0 tools");
}

TEST_F(TurretConfigurationTest, ApplyToAllToolsPopupAndAnUnreadableFile) {
  Setup({4});
  form.TreeView1->setCurrentItem(Find("Home", Find("Tool 2")));
  form.Memo2->setPlainText("G00 Z50");
  // One click writes the text to the Home file of all four tools, not only of the selected one.
  form.btnApplyAll->click();
  for (int i = 0; i < 4; ++i) {
    std::ifstream in(tools.Get(i)->SequenceFile(0));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "G00 Z50") << i;
  }
  form.show();
  Settle();
  ASSERT_TRUE(form.TreeView1ContextPopup(form.TreeView1->visualItemRect(Find("Tool 3")).center()));
  EXPECT_EQ(form.mnuDoit1->text(), "Do For Item: Tool 3");
  // A point at the bottom of the view lies below the last node, and no menu may open there.
  EXPECT_FALSE(form.TreeView1ContextPopup(QPoint(5, form.TreeView1->viewport()->height() - 2)));

  const std::string file = tools.Get(1)->SequenceFile(2);
  // A directory under the file's name makes opening it for reading fail. The memo must then be
  // empty and not keep the text of the node before.
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  form.TreeView1->setCurrentItem(Find("Select", Find("Tool 1")));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "tool definition error, can not create File reader");
  EXPECT_EQ(form.Memo2->toPlainText(), "");
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace nelvo::panels
