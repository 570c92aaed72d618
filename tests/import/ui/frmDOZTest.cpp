/*
 * Drives the drill import dialog through its child widgets and checks what the operator would see,
 * what the reader model holds and what is kept for the next opening. The fixture starts without
 * stored settings; a test then fills the number fields, feeds a small board file through a
 * scripted file chooser and converts it. Dialogs are built in the test bodies, so one built after
 * another is gone shows what was stored. The decimal separator of the process is shared state,
 * which a dialog changes while it lives.
 */
#include "import/ui/frmDOZ.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

#include "import/ExcellonSettings.h"
#include "import/ui/dlgParams.h"
#include "panels/ui/controls/FloatEdit.h"
#include "panels/ui/controls/LongEdit.h"
#include "tests/import/HpglTestSupport.h"
#include "tests/import/ImportTestSupport.h"
#include "tests/import/ui/DialogTestSupport.h"
#include "tests/support/TempDir.h"

namespace nelvo::import {
namespace {

namespace fs = std::filesystem;

// The ini file and the text snippets are separate files, so a leftover of one would change the
// values that a later dialog opens with.
void RemoveSettings() {
  for (const char* name :
       {"DOZConverter.ini", "DOZConverter_TxtStartup.txt", "DOZConverter_TxtBeforeT.txt",
        "DOZConverter_TxtAfterT.txt", "DOZConverter_TxtEnd.txt"}) {
    nelvo::test::RemoveAppDataFile(name);
  }
}

class FrmDozTest : public test::DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    RemoveSettings();
  }
  void TearDown() override {
    // The dialogs are locals of the test bodies and are gone by now, so whatever they stored while
    // closing is removed too.
    RemoveSettings();
    DialogTest::TearDown();
  }
  // Digits 2:3, leading zeroes suppressed, zUp 3, zDown -1, as typed.
  static void prepare(TfrmDOZ& dialog) {
    Child<panels::TLongEdit>(dialog, "edLeftDigits")->setText("2");
    Child<panels::TLongEdit>(dialog, "edRightDigits")->setText("3");
    // The button is picked by its place among the dialog's children, so adding or moving a radio
    // button in the form can make this click a different one.
    dialog.findChildren<QRadioButton*>()[1]->click();
    Child<panels::TFloatEdit>(dialog, "edZUp")->setText("3");
    Child<panels::TFloatEdit>(dialog, "edzDown")->setText("-1");
  }
  // With the digits set by prepare, X10500 has three digits after the point and reads as 10.5, and
  // Y5000 as 5; the expected output lines rest on these numbers. The answer is queued before the
  // menu entry is triggered, because the chooser is asked during the trigger.
  void choose(TfrmDOZ& dialog) {
    const fs::path file = dir / "board.drl";
    nelvo::test::WriteText(file, "M48\nMETRIC\nT1C0.800\n%\nT1\nX10500Y5000\nM30\n");
    chooser.answers.push_back(file.string());
    Trigger(dialog, "OpenExcellonfile1");
  }
  // Prepared, with the board chosen, shown and active for typed keys.
  bool showPrepared(TfrmDOZ& dialog) {
    prepare(dialog);
    choose(dialog);
    dialog.show();
    dialog.activateWindow();
    // Keyboard focus needs an active window, so callers assert this result before they type.
    return QTest::qWaitForWindowActive(&dialog);
  }
  // Keys typed over the whole text of an edit that has the focus.
  static void typeOver(QLineEdit& edit, const char* keys) {
    edit.setFocus();
    // The selection makes the first key replace the old text; without it the keys would be mixed
    // into the number already there.
    edit.selectAll();
    QTest::keyClicks(&edit, keys);
  }
  static QString out(const TfrmDOZ& dialog) {
    return Child<QPlainTextEdit>(dialog, "meOutfile")->toPlainText();
  }

  nelvo::test::TempDir dir;
  test::ScriptedFileChooser chooser;
  nelvo::test::ErrorRecorder errors;
};

TEST_F(FrmDozTest, AFirstOpeningShowsTheDefaults) {
  TfrmDOZ dialog(&chooser);
  EXPECT_EQ(dialog.windowTitle(), "Nelvo Excellon file import");
  EXPECT_EQ(Child<panels::TFloatEdit>(dialog, "edZUp")->Value(), 0);
  EXPECT_EQ(Child<panels::TFloatEdit>(dialog, "edzDown")->Value(), 0);
  EXPECT_EQ(Child<QPlainTextEdit>(dialog, "meTxtStartup")->toPlainText(),
            "; Insert G-code for startup here");
  EXPECT_EQ(Child<QComboBox>(dialog, "cbDecimalPoint")->currentText(), ",");
  EXPECT_EQ(Child<panels::TLongEdit>(dialog, "edLineNumberIncrement")->Value(), 10);
  // The dialog is not shown here, so isVisible would be false whatever the form does; isVisibleTo
  // tells whether the control itself is hidden.
  EXPECT_FALSE(Child(dialog, "Edit1")->isVisibleTo(&dialog));
  EXPECT_TRUE(dialog.meInFileName()->text().isEmpty());
  EXPECT_TRUE(errors.texts.empty());
}

TEST_F(FrmDozTest, ConvertsWithTheCommaAndNamesTheToolTable) {
  // Starting from the point makes both changes observable: the comma while the dialog lives, and
  // the point again once the block has ended.
  platform::SetDecimalSeparator('.');
  {
    TfrmDOZ dialog(&chooser);
    EXPECT_EQ(platform::DecimalSeparator(), ',');
    prepare(dialog);
    choose(dialog);
    Click(dialog, "btnConvert");
    EXPECT_TRUE(out(dialog).contains("G00 X10,5 Y5 Z0")) << out(dialog).toStdString();
    const QStringList info = Child<QPlainTextEdit>(dialog, "meInfo")->toPlainText().split('\n');
    // The line before the last is read by index below, so a shorter text must stop the test here.
    ASSERT_GE(info.size(), 2);
    const std::string tools = (dir / "board_ToolList.txt").string();
    EXPECT_EQ(info[info.size() - 2].toStdString(), "Save tools to file " + tools);
    EXPECT_EQ(info.back(), "Conversion successfully done..");
    EXPECT_TRUE(fs::exists(tools));
    dialog.chkLoadToolFileAfterConversion()->setChecked(true);
    Click(dialog, "btnCloseAndOpen");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ToolListFileName(dialog.meOutfilename()->text().toStdString()), tools);
  }
  // Leaving the block destroyed the dialog, which gives the separator back. The next dialog is
  // built after that, so its values come from storage.
  EXPECT_EQ(platform::DecimalSeparator(), '.');
  EXPECT_TRUE(ReadLoadToolFileAfterConversion());
  TfrmDOZ next(&chooser);
  EXPECT_TRUE(next.chkLoadToolFileAfterConversion()->isChecked());
  EXPECT_EQ(next.meInFileName()->text().toStdString(), (dir / "board.drl").string());
}

TEST_F(FrmDozTest, TheMenuConvertTakesTheFieldStillBeingTyped) {
  TfrmDOZ dialog(&chooser);
  ASSERT_TRUE(showPrepared(dialog));
  auto* zDown = Child<panels::TFloatEdit>(dialog, "edzDown");
  typeOver(*zDown, "-2");
  // Triggering the action leaves the focus in the field, so no focus loss finishes the edit. The
  // conversion has to take the typed -2 itself; otherwise the output would still carry the -1 from
  // prepare.
  Trigger(dialog, "Convert1");
  EXPECT_TRUE(zDown->hasFocus());
  EXPECT_TRUE(out(dialog).contains("G01 Z-2")) << out(dialog).toStdString();
}

// Keys typed into the float edits: whichever decimal point the operator
// types, the field holds the number typed, shown with the chosen point, and
// the program is written with the chosen point.
TEST_F(FrmDozTest, ATypedNumberKeepsItsValueWhicheverDecimalPointIsTyped) {
  using Getter = double (TExcellonFileReader::*)() const;
  struct Typed {
    const char* field;
    const char* keys;
    double value;
    const char* shown;
    Getter reader;
  };
  struct Phase {
    int point;  // index in "Decimal point:", "," first
    std::vector<Typed> typed;
    std::vector<const char*> written;
  };
  // Both phases run on one dialog, so values carry over. 10.5 plus the X offset 2.5 gives X13 in
  // both, the Y offset 0.5 turns 5 into 5.5 in the second, and the zUp typed in the first phase
  // returns there as Z0.5.
  const Phase phases[] = {
      {0,
       {{"edzDown", "-1.5", -1.5, "-1,5", &TExcellonFileReader::zDown},
        {"edOffsettX", "2.5", 2.5, "2,5", &TExcellonFileReader::XOffsett},
        {"edZUp", "0,5", 0.5, "0,5", &TExcellonFileReader::zUp}},
       {"G00 X13 Y5 Z0", "G01 Z-1,5", "G00 Z0,5"}},
      {1,
       {{"edzDown", "-1,25", -1.25, "-1.25", &TExcellonFileReader::zDown},
        {"edOffsettY", "0.5", 0.5, "0.5", &TExcellonFileReader::YOffsett}},
       {"G00 X13 Y5.5 Z0", "G01 Z-1.25", "G00 Z0.5"}},
  };
  TfrmDOZ dialog(&chooser);
  ASSERT_TRUE(showPrepared(dialog));
  for (const Phase& phase : phases) {
    Child<QComboBox>(dialog, "cbDecimalPoint")->setCurrentIndex(phase.point);
    for (const Typed& t : phase.typed) {
      SCOPED_TRACE(std::string(t.field) + " " + t.keys);
      auto* edit = Child<panels::TFloatEdit>(dialog, t.field);
      typeOver(*edit, t.keys);
      // Tab leaves the field, which finishes the edit; the text is then expected with the chosen
      // point, whatever was typed.
      QTest::keyClick(edit, Qt::Key_Tab);
      EXPECT_EQ(edit->text().toStdString(), t.shown);
      // The values in the table have exact binary forms, so comparing doubles for equality is
      // sound here.
      EXPECT_EQ(edit->Value(), t.value);
      EXPECT_EQ((dialog.Model().Reader().*t.reader)(), t.value);
    }
    Click(dialog, "btnConvert");
    for (const char* line : phase.written) {
      EXPECT_TRUE(out(dialog).contains(line)) << line << "\n" << out(dialog).toStdString();
    }
  }
}

// A cleared snippet is dropped by Cancel when nothing was converted. After a conversion it is
// stored as empty, and the next opening must not put the default text back in its place.
TEST_F(FrmDozTest, AnEmptiedStartSnippetIsStoredOnlyAfterAConversion) {
  {
    TfrmDOZ dialog(&chooser);
    Child<QPlainTextEdit>(dialog, "meTxtStartup")->clear();
    Click(dialog, "btnCancel");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  {
    TfrmDOZ dialog(&chooser);
    auto* startup = Child<QPlainTextEdit>(dialog, "meTxtStartup");
    EXPECT_EQ(startup->toPlainText(), "; Insert G-code for startup here");
    prepare(dialog);
    choose(dialog);
    startup->clear();
    Click(dialog, "btnConvert");
    EXPECT_FALSE(out(dialog).isEmpty());
    EXPECT_FALSE(out(dialog).contains("Insert G-code for startup"));
  }
  TfrmDOZ next(&chooser);
  EXPECT_TRUE(Child<QPlainTextEdit>(next, "meTxtStartup")->toPlainText().isEmpty());
}

TEST_F(FrmDozTest, InfoTogglesTheParameterPictureAndTheScreenshotsLookRight) {
  TfrmDOZ dialog(&chooser);
  prepare(dialog);
  choose(dialog);
  Click(dialog, "btnConvert");
  Screenshot(dialog, "import_excellon.png");
  TdlgParams* params = dialog.ParameterPicture();
  ASSERT_NE(params, nullptr);
  EXPECT_FALSE(params->isVisible());
  Click(dialog, "btnInfo");
  EXPECT_TRUE(params->isVisible());
  // The picture does not block the dialog, so the operator can keep it open while typing
  // parameters, and the menu entry can hide it again.
  EXPECT_FALSE(params->isModal());
  EXPECT_EQ(params->windowTitle(), "Parameter information");
  Screenshot(*params, "import_parameters.png");
  Trigger(dialog, "ShowParameters1");
  EXPECT_FALSE(params->isVisible());
  // A hit count moved shows in its label and the cycle.
  Child<QCheckBox>(dialog, "chkEnableG81")->click();
  Child<QSlider>(dialog, "tbHitCount")->setValue(4);
  EXPECT_EQ(Child<QLabel>(dialog, "lblHitCount")->text(), "Hit count: 4");
  EXPECT_EQ(dialog.Model().Reader().HitCount(), 4);
}

}  // namespace
}  // namespace nelvo::import
