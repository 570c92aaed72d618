/*
 * Opens the small dialogs one at a time, works them by mouse, keys or direct calls, and checks
 * their widgets and results. Port lists and program starts are handed to the constructors as
 * functions, so the outcome does not depend on the machine's ports and no browser opens. Most
 * tests also save a screenshot on the way.
 */
#include <QKeyEvent>
#include <QTest>

#include "panels/ui/DlgHotkeys.h"
#include "panels/ui/dlgConcept.h"
#include "panels/ui/dlgController.h"
#include "panels/ui/dlgInfo.h"
#include "panels/ui/dlgNextCancel.h"
#include "panels/ui/dlgRS232Settings.h"
#include "panels/ui/frmCallWeb.h"
#include "panels/ui/frmXYZCorrection.h"
#include "tests/panels/ui/DialogTestBase.h"

namespace nelvo::panels {
namespace {

using SmallDialogsTest = DialogTest;

// Stands in for the process start where a dialog wants one but the test does not look at it.
platform::ProcessResult NoStart(const platform::ProcessOptions&) {
  return {};
}

TEST_F(SmallDialogsTest, ControllerPictureFollowsTheDeviceId) {
  TdlgController dlg;
  EXPECT_EQ(dlg.DeviceID(), "LPC");
  dlg.mSetDeviceID("AF");
  EXPECT_EQ(dlg.windowTitle(), "NELVO Vesko CNC controller");
  EXPECT_TRUE(dlg.Image1->isHidden());
  EXPECT_FALSE(dlg.Image2->isHidden());
  Screenshot(dlg, "dlgController.png");
  dlg.mSetDeviceID("LPC");
  EXPECT_EQ(dlg.windowTitle(), "NELVO ARM7 LPC CNC controller");
  EXPECT_FALSE(dlg.Image1->isHidden());
  EXPECT_TRUE(dlg.Image2->isHidden());
}

TEST_F(SmallDialogsTest, CorrectionEscapeCancelsEnterAccepts) {
  TfrmXYZCorrection dlg;
  EXPECT_EQ(dlg.DlgResult, "Cancel");
  EXPECT_EQ(dlg.WorkPieceNumber(), 0);
  // The number counts from 0, so 8 is the ninth system in the usual order from G54 to G59 and on
  // to G59.3.
  dlg.SetWorkPieceNumber(8);
  EXPECT_EQ(dlg.cbWorkPieceNumber->currentText(), "G59.3");
  dlg.edCorrectionFactor->setText("+00000");
  Screenshot(dlg, "frmXYZCorrection.png");
  dlg.edCorrectionFactor->setFocus();
  QTest::keyClick(dlg.edCorrectionFactor, Qt::Key_Return);
  EXPECT_EQ(dlg.DlgResult, "OK");
  EXPECT_EQ(dlg.result(), QDialog::Accepted);

  // The same dialog is used again after Return has left "OK" in it, so Escape has to set the
  // result back to "Cancel" and not just leave the initial value alone.
  dlg.show();
  Settle();
  dlg.edCorrectionFactor->setFocus();
  QTest::keyClick(dlg.edCorrectionFactor, Qt::Key_Escape);
  EXPECT_EQ(dlg.DlgResult, "Cancel");
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST_F(SmallDialogsTest, PortPickerSelectsAndKeepsItsChoiceOverARefresh) {
  TdlgRS232Settings dlg(nullptr, [] { return std::vector<std::string>{"COM1", "COM6"}; });
  // COM9 is not in the list, and the picker then stands on the first port.
  dlg.SelectCom("COM9");
  EXPECT_EQ(dlg.SelectedPort(), "COM1");
  // COM6 is not the first entry, so a refresh that fell back to the start of the list would show
  // up.
  dlg.cbComPorts->setCurrentIndex(1);
  dlg.btnRefreshClick();
  EXPECT_EQ(dlg.SelectedPort(), "COM6");
  EXPECT_EQ(dlg.cbComPorts->count(), 2);
  EXPECT_TRUE(dlg.OKBtn->isDefault());
  Screenshot(dlg, "dlgRS232Settings.png");

  // Without any ports neither selecting nor refreshing may fail, and the combo box has no current
  // entry, which Qt reports as -1.
  TdlgRS232Settings empty(nullptr, [] { return std::vector<std::string>{}; });
  empty.SelectCom("COM1");
  empty.btnRefreshClick();
  EXPECT_EQ(empty.cbComPorts->currentIndex(), -1);
}

TEST_F(SmallDialogsTest, AboutShowsProductAndVersionAndOpensTheSite) {
  std::vector<std::string> opened;
  TdlgInfo dlg(nullptr, [&](const platform::ProcessOptions& o) {
    // The address is expected as the first argument; at() throws if the dialog passes none.
    opened.push_back(o.Arguments.at(0));
    return platform::ProcessResult{};
  });
  EXPECT_EQ(dlg.lblVersion->text(), "Software version: 1.0.0.0");
  EXPECT_EQ(dlg.lblProgramName->text(), "NelvoDesk");
  Screenshot(dlg, "dlgInfo.png");
  QTest::mouseClick(dlg.lblProgramName, Qt::LeftButton);
  EXPECT_EQ(opened, std::vector<std::string>{kNelvoWebUrl});
}

TEST_F(SmallDialogsTest, HotkeyMemoHoldsTheKeyList) {
  TDlgHotkeys dlg(nullptr, NoStart);
  const QStringList lines = dlg.Memo1->toPlainText().split('\n');
  ASSERT_EQ(lines.size(), 22);
  EXPECT_EQ(lines[3], "ESC: Emergency stopp");
  EXPECT_EQ(lines[21], "PAGE DOWN: Spindle speed down");
  Screenshot(dlg, "DlgHotkeys.png");
}

TEST_F(SmallDialogsTest, ToolChangeConceptAndWebNoticeScreenshots) {
  TdlgNextCancel next;
  next.lblTool->setPlainText("Insert tool T03\nand press Next");
  EXPECT_TRUE(next.windowFlags() & Qt::WindowStaysOnTopHint);
  Screenshot(next, "dlgNextCancel.png");
  TdlgConcept diagram;
  Screenshot(diagram, "dlgConcept.png");
  int opens = 0;
  TfrmCallWeb web(nullptr, [&](const platform::ProcessOptions&) {
    ++opens;
    return platform::ProcessResult{};
  });
  web.lblHeader->setText("Can not find documentation of G-Codes");
  web.lblProgramName->setText("please download documentation here");
  Screenshot(web, "frmCallWeb.png");
  // A double click also delivers ordinary presses and releases, so a count of 1 shows that the
  // whole gesture opens the page once.
  QTest::mouseDClick(web.lblProgramName, Qt::LeftButton);
  EXPECT_EQ(opens, 1);
}

}  // namespace
}  // namespace nelvo::panels
