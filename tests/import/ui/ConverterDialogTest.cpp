/*
 * Runs the same two tests against three converter dialogs, for HPGL, ISEL and Excellon input. A
 * small struct for each format supplies the dialog type, a sample input, a text its output must
 * contain and the removal of its settings files; the fixture template takes everything that
 * differs from there. The tests work the real widgets by key presses, clicks and menu actions,
 * then look at the fields, the info memo and the files on disk.
 */
#include "import/ui/ConverterDialog.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/AppDataDir.h"
#include "import/ui/frmDOZ.h"
#include "import/ui/frmHTC.h"
#include "import/ui/frmISEL.h"
#include "tests/import/HpglTestSupport.h"
#include "tests/import/ImportTestSupport.h"
#include "tests/import/ui/DialogTestSupport.h"
#include "tests/support/TempDir.h"

namespace nelvo::import {
namespace {

namespace fs = std::filesystem;

// One converter dialog with an input it converts and the settings files it
// leaves behind.
struct Hpgl {
  using Dialog = TfrmHTC;
  static constexpr const char* extension = ".plt";
  // HPGL counts 40 units to the millimetre, so the pen-down move to 400,200 has to come out as X10
  // Y5.
  static constexpr const char* input = "IN;SP1;PU0,0;PD400,200;PU;\n";
  static constexpr const char* converted = "G01 X10 Y5";
  static void RemoveSettings() { test::RemoveHpglSettings(); }
};
struct Isel {
  using Dialog = TfrmISEL;
  static constexpr const char* extension = ".ncp";
  static constexpr const char* input = "FASTABS X10000\nPROGEND\n";
  static constexpr const char* converted = "M30";
  static void RemoveSettings() { nelvo::test::RemoveAppDataFile("IselFileReader.ini"); }
};
// The Excellon dialog leaves five files behind: its settings and four separate text files. A
// leftover one would change what the next dialog starts with.
struct Excellon {
  using Dialog = TfrmDOZ;
  static constexpr const char* extension = ".drl";
  static constexpr const char* input = "M48\nMETRIC\nT1C0.800\n%\nT1\nX10500Y5000\nM30\n";
  static constexpr const char* converted = "M30";
  static void RemoveSettings() {
    for (const char* name :
         {"DOZConverter.ini", "DOZConverter_TxtStartup.txt", "DOZConverter_TxtBeforeT.txt",
          "DOZConverter_TxtAfterT.txt", "DOZConverter_TxtEnd.txt"}) {
      nelvo::test::RemoveAppDataFile(name);
    }
  }
};

// Settings are removed on both sides of each test, since they live in the application's data
// folder and not in the temporary one.
template <typename Converter>
class ConverterDialogTest : public test::DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    Converter::RemoveSettings();
  }
  void TearDown() override {
    Converter::RemoveSettings();
    // The overload with an error code does not throw for a failed removal, so the base class is
    // still torn down.
    std::error_code error;
    fs::remove_all(core::AppDataDir() + "Examples", error);
    DialogTest::TearDown();
  }
  std::string input(const std::string& base) {
    return test::WriteFile(dir / (base + Converter::extension), Converter::input);
  }
  // Keys typed into a name field over what it held.
  static void type(QLineEdit& field, const std::string& text) {
    field.setFocus();
    // With the old text selected, the first key replaces it.
    field.selectAll();
    QTest::keyClicks(&field, QString::fromStdString(text));
  }
  static QStringList info(const QWidget& dialog) {
    return Child<QPlainTextEdit>(dialog, "meInfo")->toPlainText().split('\n');
  }

  nelvo::test::TempDir dir;
  test::ScriptedFileChooser chooser;
  nelvo::test::ErrorRecorder errors;
};

using Converters = ::testing::Types<Hpgl, Isel, Excellon>;
// Adding a struct to the type list runs both tests for another dialog, provided it has the same
// members as the others.
TYPED_TEST_SUITE(ConverterDialogTest, Converters);

// Leaving the field after typing must do what choosing a file does: propose the .CNC name beside
// the input, move an existing output to .BAK and show the input in its memo.
TYPED_TEST(ConverterDialogTest, ATypedInputProposesItsOutputAsAChosenOneDoes) {
  const std::string board = this->input("board");
  test::WriteFile(this->dir / "board.CNC", "old output\n");
  typename TypeParam::Dialog dialog(&this->chooser);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  // Focus changes reach the field only in an active window; without this wait the Tab key might
  // not end the edit.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  this->type(*dialog.meInFileName(), board);
  QTest::keyClick(dialog.meInFileName(), Qt::Key_Tab);
  EXPECT_EQ(dialog.meOutfilename()->text().toStdString(), (this->dir / "board.CNC").string());
  EXPECT_EQ(test::ReadFile(this->dir / "board.BAK"), "old output\n");
  // The memo's plain text lacks the line break that ends the sample, so it is added before
  // comparing.
  EXPECT_EQ(
      this->template Child<QPlainTextEdit>(dialog, "meInFile")->toPlainText().toStdString() + "\n",
      TypeParam::input);
  this->Click(dialog, "btnConvert");
  EXPECT_TRUE(this->info(dialog).contains("Conversion successfully done.."))
      << this->info(dialog).join('\n').toStdString();
  EXPECT_NE(test::ReadFile(this->dir / "board.CNC").find(TypeParam::converted), std::string::npos);
  // Typed and converted from the menu while the field keeps the focus.
  const std::string plate = this->input("plate");
  this->type(*dialog.meInFileName(), plate);
  // Triggering the action takes no focus from the field, so no leaving of the field announces the
  // new name. The conversion itself has to pick up the typed text, or it would run on board again.
  this->Trigger(dialog, "Convert1");
  EXPECT_EQ(dialog.meOutfilename()->text().toStdString(), (this->dir / "plate.CNC").string());
  EXPECT_NE(test::ReadFile(this->dir / "plate.CNC").find(TypeParam::converted), std::string::npos);
  EXPECT_TRUE(this->errors.texts.empty());
}

// Makes both places for the output fail. The typed path lies below file.txt, a regular file, so it
// cannot be created; the fallback keeps the name x.CNC but moves to the Examples folder, whose
// place is taken by a file as well.
TYPED_TEST(ConverterDialogTest, ATypedOutputWinsAndAFailedRunSaysSoInItsLastLine) {
  const std::string board = this->input("board");
  const std::string examples = core::AppDataDir() + "Examples";
  std::error_code error;
  fs::remove_all(examples, error);
  test::WriteFile(examples, "in the way\n");
  test::WriteFile(this->dir / "file.txt", "a regular file\n");
  typename TypeParam::Dialog dialog(&this->chooser);
  this->type(*dialog.meInFileName(), board);
  this->type(*dialog.meOutfilename(), (this->dir / "file.txt" / "x.CNC").string());
  this->Click(dialog, "btnConvert");
  // The blocking file lies in the shared data folder, so it goes as soon as the run is over.
  fs::remove(examples);
  // Exactly one error may be shown, and it names the fallback path that was tried last, as do the
  // last info line and the output field.
  EXPECT_EQ(this->errors.texts, std::vector<std::string>{"Error on saving " + examples + "/x.CNC"});
  EXPECT_EQ(this->info(dialog).back().toStdString(), "Error on saving " + examples + "/x.CNC");
  EXPECT_EQ(dialog.meOutfilename()->text().toStdString(), examples + "/x.CNC");
}

}  // namespace
}  // namespace nelvo::import
