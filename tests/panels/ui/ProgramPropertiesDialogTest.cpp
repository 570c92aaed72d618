/*
 * Drives the program properties dialog through its own widgets and checks what reaches the
 * parameters, driver, view and panel behind it. Open connects these objects to the dialog and then
 * loads the fields, so a test that needs special start values sets them before it calls Open.
 * Boxes, colour picking and program starts go through replaceable callbacks, which lets a test
 * record them or answer for the user.
 */
#include <QTest>

#include "panels/ui/frmProgramProperties.h"
#include "tests/panels/PropertiesFixture.h"
#include "tests/panels/ui/DialogTestBase.h"

namespace nelvo::panels {
namespace {

class ProgramPropertiesDialogTest : public DialogTest, public PropertiesFixture {
protected:
  void Open() {
    form.Properties.CncParams = &params;
    form.Properties.AC = &driver;
    form.Properties.View = &view;
    form.Properties.Panel = &panel;
    form.Properties.OnParamChanged = [this] { ++changed; };
    form.MessageBox = [this](const QString& caption, const QString& text) {
      boxes.push_back((caption + ": " + text).toStdString());
    };
    // Loading comes last, when the objects the fields are filled from are in place.
    form.LoadFields();
  }
  // The port lister is passed in, so the tests see COM1 and COM3 whatever ports the machine has.
  TfrmProgramProperties form{nullptr, [] { return std::vector<std::string>{"COM1", "COM3"}; }};
  std::vector<std::string> boxes;
};

TEST_F(ProgramPropertiesDialogTest, EscapeEmptiedFieldStopsApplyInsideTheDialog) {
  Open();
  form.ShowPage(ppMachineCoordinates);
  const QImage shot = Screenshot(form, "frmProgramProperties.png");
  EXPECT_EQ(form.size(), QSize(773, 527));
  EXPECT_FALSE(form.Pages->widget(ppMenu)->isEnabled());
  // Field 0 gets a good value and field 3 is emptied by Escape, so Apply meets both. The good -5
  // still reaches view.min, the empty text is reported, and the change notice comes once.
  form.edViewSpace[0]->setText("-5");
  form.edViewSpace[3]->setFocus();
  QTest::keyClick(form.edViewSpace[3], Qt::Key_Escape);
  EXPECT_EQ(form.edViewSpace[3]->text(), "");
  EXPECT_TRUE(form.isVisible());
  // Counting restarts here so that only notices raised by Apply are seen.
  changed = 0;
  form.btnApply->click();
  EXPECT_EQ(reports, std::vector<std::string>{"'' is not a valid floating point value"});
  EXPECT_DOUBLE_EQ(view.min.x(), -5);
  EXPECT_DOUBLE_EQ(view.max.y(), 350);
  EXPECT_EQ(changed, 1);
  EXPECT_TRUE(form.btnApply->isEnabled());
  EXPECT_TRUE(form.edViewSpace[3]->hasFocus());

  // The field drops a letter. A plus typed at the end of "-5" replaces the sign in front instead
  // of being inserted, which gives "+5".
  QTest::keyClicks(form.edViewSpace[0], "x");
  EXPECT_EQ(form.edViewSpace[0]->text(), "-5");
  form.edViewSpace[0]->setCursorPosition(2);
  QTest::keyClick(form.edViewSpace[0], '+');
  EXPECT_EQ(form.edViewSpace[0]->text(), "+5");
}

TEST_F(ProgramPropertiesDialogTest, CloseFlagOpensAsSetAndSimulatorPageHidesApply) {
  params.SetCloseAfterCompilation(true);
  params.SimulatorInfo().Port = "COM3";
  Open();
  EXPECT_TRUE(form.chkCloseCamDialogAfterProcessing->isChecked());
  form.btnApply->click();
  EXPECT_TRUE(params.CloseAfterCompilation());
  EXPECT_FALSE(form.btnApply->isEnabled());

  // Top-level tree items stand in page order, so the page constant also serves as the item's
  // index.
  form.TreeView6->setCurrentItem(form.TreeView6->topLevelItem(ppSimulator));
  EXPECT_EQ(form.CurrentPage(), ppSimulator);
  EXPECT_TRUE(form.btnApply->isHidden());
  EXPECT_EQ(form.cbComPorts->currentText(), "COM3");
  EXPECT_EQ(form.cbComPortsNelvoDesk->currentText(), "COM1");
  // A folder that does not exist makes the start fail, which must end in exactly one box.
  form.ProgramDir = "/no/such/folder/";
  form.btnStartSimulator->click();
  EXPECT_EQ(boxes, std::vector<std::string>{"Error: Error on starting Nelvo simulator"});
  form.ShowPage(ppJog);
  EXPECT_FALSE(form.btnApply->isHidden());
}

// While connected both configured ports are open, so the lister leaves them
// out; the page still shows them, starts the simulator on its own and
// closes with both as they were.
TEST_F(ProgramPropertiesDialogTest, TheSimulatorPageKeepsPortsThatAreInUse) {
  params.SimulatorInfo().Port = "COM5";
  params.ComSettings().ComPort = "COM2";
  std::vector<std::string> started;
  // Replaces the real process start and keeps the arguments for the check below.
  form.Start = [&started](const platform::ProcessOptions& options) {
    started = options.Arguments;
    return platform::ProcessResult{};
  };
  Open();
  form.ShowPage(ppSimulator);
  // The first pass checks the page as loaded, the second after a refresh. The count of 3 is COM1
  // and COM3 from the lister plus the configured COM5.
  for (int refreshed = 0; refreshed < 2; ++refreshed) {
    EXPECT_EQ(form.cbComPorts->currentText().toStdString(), "COM5") << refreshed;
    EXPECT_EQ(form.cbComPortsNelvoDesk->currentText().toStdString(), "COM2") << refreshed;
    EXPECT_EQ(form.cbComPorts->count(), 3) << refreshed;
    form.btnRefresh->click();
  }
  form.btnStartSimulator->click();
  EXPECT_EQ(started, std::vector<std::string>{"-cCOM5"});
  form.btnClose->click();
  EXPECT_EQ(params.SimulatorInfo().Port, "COM5");
  EXPECT_EQ(params.ComSettings().ComPort, "COM2");
}

TEST_F(ProgramPropertiesDialogTest, JogSummaryFollowsTheEdits) {
  // With 0.005 mm per step, the entries 1, 10 and 100 come out as 0.005, 0.05 and 0.5 mm in the
  // summary.
  driver.ControllerInfo().SetResolution(0, 0.005);
  Open();
  form.ShowPage(ppJog);
  form.show();
  Settle();
  form.edJog[0][0]->setText("1");
  form.edJog[0][1]->setText("10");
  form.edJog[0][2]->clear();
  QTest::keyClicks(form.edJog[0][2], "100");
  EXPECT_EQ(form.lblJogStepVal[0]->text().toStdString(),
            "minimum: 0.0050 mm medium: 0.0500 mm maximum: 0.5000 mm");
  form.btnSetDefaultClick();
  EXPECT_EQ(form.edJogTxt[0]->text(), "Jog min");
}

TEST_F(ProgramPropertiesDialogTest, SwatchTakesThePickedColourAndApplyWritesThePanel) {
  Open();
  form.ShowPage(ppColors);
  form.PickColor = [](view::TColor& color) {
    // TColor holds red in its lowest byte, so 0x0000FF matches QColor(255, 0, 0) below.
    color = 0x0000FF;  // red
    return true;
  };
  form.show();
  Settle();
  // Switched off by hand, so that finding it enabled afterwards proves the pick did it.
  form.btnApply->setEnabled(false);
  QTest::mouseClick(form.shpPanel[0], Qt::LeftButton);
  EXPECT_TRUE(form.btnApply->isEnabled());
  const QImage shot = form.grab().toImage();
  // The picture is of the whole form, so the swatch's centre has to be mapped to form coordinates.
  const QPoint centre = form.shpPanel[0]->mapTo(&form, form.shpPanel[0]->rect().center());
  EXPECT_EQ(shot.pixelColor(centre), QColor(255, 0, 0));
  form.btnApply->click();
  EXPECT_EQ(panel.colors[0], 0x0000FFu);
}

}  // namespace
}  // namespace nelvo::panels
