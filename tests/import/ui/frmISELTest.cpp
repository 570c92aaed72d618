/*
 * Checks the ISEL import dialog with small NCP texts written to a temporary folder and chosen
 * through a scripted chooser. The tests cover settings stored before the opening, the decimal
 * point during and after a conversion, and a backup that cannot be made. The ini file is removed
 * around the tests, because dialogs read it when they open.
 */
#include "import/ui/frmISEL.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <filesystem>

#include "import/IselSettings.h"
#include "panels/ui/controls/LongEdit.h"
#include "platform/IniFile.h"
#include "tests/import/HpglTestSupport.h"
#include "tests/import/ImportTestSupport.h"
#include "tests/import/ui/DialogTestSupport.h"
#include "tests/support/TempDir.h"

namespace nelvo::import {
namespace {

namespace fs = std::filesystem;

class FrmIselTest : public test::DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    nelvo::test::RemoveAppDataFile("IselFileReader.ini");
  }
  void TearDown() override {
    nelvo::test::RemoveAppDataFile("IselFileReader.ini");
    DialogTest::TearDown();
  }
  void choose(TfrmISEL& dialog, const std::string& text) {
    const fs::path file = dir / "part.ncp";
    nelvo::test::WriteText(file, text);
    chooser.answers.push_back(file.string());
    Trigger(dialog, "OpenExcellonfile1");
  }

  nelvo::test::TempDir dir;
  test::ScriptedFileChooser chooser;
  nelvo::test::ErrorRecorder errors;
};

TEST_F(FrmIselTest, StoredNumberingOpensAsStoredAndNumbersNothing) {
  {
    platform::IniFile ini(IselSettingsFile());
    // The settings are written before the dialog exists, because it takes them over while it is
    // built; UpdateFile puts them on disk in time for that.
    ini.WriteBool(cIselSettingsSection, "AddLineNumber", false);
    ini.WriteInteger(cIselSettingsSection, "LineNumberIncrement", 5);
    ini.UpdateFile();
  }
  TfrmISEL dialog(&chooser);
  EXPECT_EQ(dialog.windowTitle(), "Nelvo ISEL file import");
  EXPECT_FALSE(Child<QCheckBox>(dialog, "chkAddLineNumber")->isChecked());
  EXPECT_EQ(Child<panels::TLongEdit>(dialog, "edLineNumberIncrement")->Value(), 5);
  EXPECT_EQ(Child<QComboBox>(dialog, "cbDecimalPoint")->currentText(), ".");
  EXPECT_FALSE(Child(dialog, "chkMirrorX")->isVisibleTo(&dialog));
  EXPECT_FALSE(Child(dialog, "btnInfo")->isVisibleTo(&dialog));
  choose(dialog, "FASTABS X10000\nPROGEND\n");
  EXPECT_EQ(chooser.filters.back(), kDrillOpenFilter);
  EXPECT_EQ(dialog.meOutfilename()->text().toStdString(), (dir / "part.CNC").string());
  Click(dialog, "btnConvert");
  const QString out = Child<QPlainTextEdit>(dialog, "meOutfile")->toPlainText();
  // X10000 becomes 10.0, so a thousand units make one millimetre. The line break directly before
  // G00 shows that no line number was added.
  EXPECT_TRUE(out.contains("\nG00 X10.0 Y0.0\nM30")) << out.toStdString();
  EXPECT_EQ(LastLine(Child<QPlainTextEdit>(dialog, "meInfo")), "Conversion successfully done..");
  Screenshot(dialog, "import_isel.png");
}

// Unlike the drill dialog, which holds the comma while it is open, this one gives the point back
// as soon as the conversion ends.
TEST_F(FrmIselTest, TheCommaHoldsOnlyForTheConversion) {
  platform::SetDecimalSeparator('.');
  {
    TfrmISEL dialog(&chooser);
    choose(dialog, "FASTABS X10000\n");
    // Entry 1 is the comma in this list, whereas the drill dialog has the comma at entry 0.
    Child<QComboBox>(dialog, "cbDecimalPoint")->setCurrentIndex(1);
    Trigger(dialog, "Convert1");
    EXPECT_TRUE(Child<QPlainTextEdit>(dialog, "meOutfile")->toPlainText().contains("X10,0"));
    EXPECT_EQ(platform::DecimalSeparator(), '.');
    Click(dialog, "btnCloseAndOpen");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  EXPECT_EQ(platform::DecimalSeparator(), '.');
  TfrmISEL next(&chooser);
  // The choice of the comma is not kept for the next opening, but the name of the input file is.
  EXPECT_EQ(Child<QComboBox>(next, "cbDecimalPoint")->currentIndex(), 0);
  EXPECT_EQ(next.meInFileName()->text().toStdString(), (dir / "part.ncp").string());
  EXPECT_TRUE(errors.texts.empty());
}

}  // namespace
}  // namespace nelvo::import

namespace nelvo::import {
namespace {

TEST_F(FrmIselTest, AFailedBackupIsReportedAndNothingLeavesTheHandler) {
  // A folder with content occupies the backup's name, so a backup file cannot take its place.
  // Together with the existing part.CNC this forces the failure.
  fs::create_directories(dir / "part.BAK" / "held");
  nelvo::test::WriteText(dir / "part.CNC", "old\n");
  TfrmISEL dialog(&chooser);
  EXPECT_NO_THROW(choose(dialog, "PROGEND\n"));
  EXPECT_EQ(errors.texts, std::vector<std::string>{
                              "Unable to create backup file. Specify also output file name"});
  // After the failure the output field holds the bare name without its folder, and the old program
  // is still intact.
  EXPECT_EQ(dialog.meOutfilename()->text(), "part.CNC");
  EXPECT_EQ(nelvo::test::ReadText(dir / "part.CNC"), "old\n");
}

}  // namespace
}  // namespace nelvo::import
