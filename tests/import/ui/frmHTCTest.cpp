/*
 * Checks the HPGL import dialog from choosing a plot to the written program, with the file chooser
 * scripted and error messages recorded. Plots are written to a temporary folder, converted by
 * button clicks and compared with the text shown in the dialog or stored on disk. Several tests
 * open a second dialog to see which settings and pens survive the first. The help window and the
 * translation of file filters for Qt are covered here as well.
 */
#include "import/ui/frmHTC.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "import/HpglSettings.h"
#include "import/ui/QtFileChooser.h"
#include "import/ui/dlgParams.h"
#include "import/ui/frmHelp.h"
#include "panels/ui/controls/FloatEdit.h"
#include "panels/ui/controls/LongEdit.h"
#include "tests/import/HpglTestSupport.h"
#include "tests/import/ImportTestSupport.h"
#include "tests/import/ui/DialogTestSupport.h"
#include "tests/support/TempDir.h"

namespace nelvo::import {
namespace {

namespace fs = std::filesystem;

class FrmHtcTest : public test::DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    test::RemoveHpglSettings();
  }
  void TearDown() override {
    // The test's dialogs are already destroyed at this point, so settings written when they went
    // away are removed with the rest.
    test::RemoveHpglSettings();
    DialogTest::TearDown();
  }
  // Writes the plot and opens it through the menu, as an operator would. The returned path lets a
  // test check afterwards that the input was left unchanged. A second call overwrites the same
  // plot.plt.
  std::string choose(TfrmHTC& dialog, const std::string& plot) {
    const std::string file = test::WriteFile(dir / "plot.plt", plot);
    chooser.answers.push_back(file);
    Trigger(dialog, "OpenExcellonfile1");
    return file;
  }
  static QString out(const TfrmHTC& dialog) {
    return Child<QPlainTextEdit>(dialog, "meOutfile")->toPlainText();
  }
  // Collects the image index of the pens in tree order. The index sits in a data role of column 0,
  // so the tests can tell a pen's state without looking at pixels.
  static std::vector<int> images(const TfrmHTC& dialog) {
    std::vector<int> result;
    auto* tree = Child<QTreeWidget>(dialog, "trPens");
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
      result.push_back(tree->topLevelItem(i)->data(0, Qt::UserRole + 1).toInt());
    }
    return result;
  }
  // Replays the event sequence of a real double click on the viewport, since item views take their
  // mouse events there. The row must be laid out, so the dialog has to be shown first. The
  // assertion ends this helper but not the calling test.
  static void doubleClick(QTreeWidget& tree, int row) {
    const QRect at = tree.visualItemRect(tree.topLevelItem(row));
    ASSERT_TRUE(at.isValid());
    QWidget* viewport = tree.viewport();
    const QPointF point(at.center());
    for (QEvent::Type type :
         {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
          QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
      // A release reports no button as held any more, while a press and a double click report the
      // left one.
      const Qt::MouseButtons held =
          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
      QMouseEvent event(type, point, viewport->mapToGlobal(point), Qt::LeftButton, held,
                        Qt::NoModifier);
      QApplication::sendEvent(viewport, &event);
    }
  }

  nelvo::test::TempDir dir;
  test::ScriptedFileChooser chooser;
  nelvo::test::ErrorRecorder errors;
};

TEST_F(FrmHtcTest, ConvertsAndShowsTheWorkPieceSizeWithoutTouchingThePlot) {
  TfrmHTC dialog(&chooser);
  EXPECT_EQ(dialog.windowTitle(), "Nelvo HPGL import");
  EXPECT_EQ(dialog.size(), QSize(900, 697));
  // Equal minimum and maximum sizes mean that the window cannot be resized.
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  EXPECT_FALSE(Child<QAction>(dialog, "ShowParameters1")->isVisible());
  EXPECT_FALSE(Child(dialog, "chkCreateOptimizedPathVersion")->isVisibleTo(&dialog));
  const std::string plot = "SP1;PD0,0;PD400,200;\n";
  const std::string file = choose(dialog, plot);
  EXPECT_EQ(chooser.filters.back(), kHpglOpenFilter);
  Click(dialog, "btnConvert");
  // The second run must end with the same two messages, and the check of the plot's bytes below
  // shows that neither run wrote to the input.
  Click(dialog, "btnConvert");
  const QStringList info = Child<QPlainTextEdit>(dialog, "meInfo")->toPlainText().split('\n');
  ASSERT_GE(info.size(), 2);
  EXPECT_EQ(info[info.size() - 2], "Conversion successfully done..");
  // 400 plotter units become 10 mm and 200 become 5 mm, which is 40 units to the millimetre.
  EXPECT_EQ(info.back(), "Work piece lenght: 10 [mm], height: 5 [mm]");
  EXPECT_EQ(test::ReadFile(file), plot);
  Screenshot(dialog, "import_hpgl.png");
  Click(dialog, "btnCloseAndOpen");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.meOutfilename()->text().toStdString(), (dir / "plot.CNC").string());
}

TEST_F(FrmHtcTest, ATypedInputIsTheOneConverted) {
  const std::string plot = test::WriteFile(dir / "typed.plt", "IN;SP1;PU0,0;PD400,200;PU;\n");
  TfrmHTC dialog(&chooser);
  // The names are put straight into the fields and the chooser is not used, so the conversion
  // itself has to load the plot, fill the pen tree and write to the typed output name.
  dialog.meInFileName()->setText(QString::fromStdString(plot));
  dialog.meOutfilename()->setText(QString::fromStdString((dir / "typed.CNC").string()));
  Click(dialog, "btnConvert");
  EXPECT_TRUE(out(dialog).contains("G01 X10 Y5")) << out(dialog).toStdString();
  EXPECT_EQ(Child<QPlainTextEdit>(dialog, "meInFile")->toPlainText(), "IN;SP1;PU0,0;PD400,200;PU;");
  EXPECT_EQ(images(dialog), std::vector<int>{2});
  const QStringList info = Child<QPlainTextEdit>(dialog, "meInfo")->toPlainText().split('\n');
  EXPECT_EQ(info.back(), "Work piece lenght: 10 [mm], height: 5 [mm]");
  EXPECT_TRUE(test::ReadFile(dir / "typed.CNC").find("G01 X10 Y5") != std::string::npos);
}

TEST_F(FrmHtcTest, ScaleFeedAndCancelAfterARun) {
  {
    TfrmHTC dialog(&chooser);
    choose(dialog, "SP1;PU;PD400,200;\n");
    // Without line numbers a command begins right after the line break, so the searches for
    // "\nG01" and "\nF" below look at line starts.
    Child<QCheckBox>(dialog, "chkAddLineNumber")->setChecked(false);
    Child<panels::TFloatEdit>(dialog, "edScale")->setText("2");
    auto* userFeed = Child<QCheckBox>(dialog, "chkUserFeed");
    userFeed->click();
    EXPECT_FALSE(Child(dialog, "edFeedXY")->isEnabled());
    EXPECT_FALSE(Child(dialog, "edFeedzDown")->isEnabled());
    Click(dialog, "btnConvert");
    // The plot's 400,200 is 10 by 5 mm, and the scale of 2 doubles it to X20 Y10.
    EXPECT_TRUE(out(dialog).contains("\nG01 X20 Y10")) << out(dialog).toStdString();
    EXPECT_FALSE(out(dialog).contains("\nF"));
    // The conversion alone stores nothing. The file appears once the dialog is left and destroyed,
    // even though it was left with a rejected result.
    EXPECT_FALSE(fs::exists(HpglSettingsFileName()));
    Click(dialog, "btnLoadFile");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  ASSERT_TRUE(fs::exists(HpglSettingsFileName()));
  TfrmHTC next(&chooser);
  EXPECT_EQ(Child<panels::TFloatEdit>(next, "edScale")->Value(), 2);
  EXPECT_FALSE(Child<QCheckBox>(next, "chkUserFeed")->isChecked());
}

TEST_F(FrmHtcTest, PensComeFromTheSettingsOnOpeningAndFromTheFileWhenChosen) {
  const std::string plot = "SP1;PD400,0;\nSP2;PD800,0;\nSP3;PD0,0;\n";
  {
    TfrmHTC dialog(&chooser);
    choose(dialog, plot);
    EXPECT_EQ(images(dialog), (std::vector<int>{2, 2, 2}));
    dialog.show();
    Settle();
    // Row 1 is the second pen. The double click switches its image from 2 to 1, and the conversion
    // then leaves its tool change T2 out.
    doubleClick(*Child<QTreeWidget>(dialog, "trPens"), 1);
    EXPECT_EQ(images(dialog), (std::vector<int>{2, 1, 2}));
    // The converted input is the one the next opening shows.
    Click(dialog, "btnConvert");
    EXPECT_FALSE(out(dialog).contains("T2"));
    Click(dialog, "btnCloseAndOpen");
  }
  TfrmHTC dialog(&chooser);
  EXPECT_EQ(images(dialog), (std::vector<int>{2, 1, 2}));
  choose(dialog, plot);
  // Choosing the file again rebuilds the pens from its content, so the stored choice for the
  // second pen is given up although the plot is the same.
  EXPECT_EQ(images(dialog), (std::vector<int>{2, 2, 2}));
  EXPECT_TRUE(errors.texts.empty());
}

// Qt expects the filters joined by two semicolons, with the patterns in parentheses and separated
// by spaces. No window is needed for this, so the test does without the fixture.
TEST(FileChooserFilterTest, TheFormsFiltersBecomeFileDialogFilters) {
  EXPECT_EQ(QtFilter(kHpglOpenFilter), "HPGL-file (*.plt *.txt *.hpgl);;all (*.*)");
  EXPECT_EQ(QtFilter(kDrillOpenFilter), "Drill-file (*.drl *.txt *.drd);;all (*.*)");
  EXPECT_EQ(QtFilter(kDrillSaveFilter), "Drill-file (*.drl *.txt);;all (*.*)");
  EXPECT_EQ(QtFilter(kCncFileFilter), "CNC-file (*.txt *.cnc *.nc);;all (*.*)");
}

TEST_F(FrmHtcTest, TheHelpWindowHoldsItsTextAndCloses) {
  TfrmHelp help;
  EXPECT_EQ(help.windowTitle(), "Excellon to G-Code-converter help");
  EXPECT_EQ(help.size(), QSize(640, 587));
  auto* memo = Child<QPlainTextEdit>(help, "Memo1");
  EXPECT_FALSE(memo->isEnabled());
  const QStringList lines = memo->toPlainText().split('\n');
  ASSERT_EQ(lines.size(), 11);
  EXPECT_EQ(lines[0], "Excellon to G-Code Converter help");
  EXPECT_EQ(lines[4], "Assumption: Data format 2:3,  e.g. 12,345");
  // In the 2:3 format the last three digits are decimals, so 1230 stands for 1.230.
  EXPECT_EQ(lines[10], "X-1230  =>  Output: G01 X-1.230");
  Screenshot(help, "import_help.png");
  Click(help, "btnClose");
  EXPECT_EQ(help.result(), QDialog::Rejected);
  EXPECT_FALSE(help.isVisible());
}

}  // namespace
}  // namespace nelvo::import
