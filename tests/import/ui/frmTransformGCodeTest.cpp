/*
 * Drives the G-code transform dialog through its widgets and checks what it leaves on disk. The
 * tests write small programs into a temporary folder, set names, rotation and offsets as an
 * operator would, run or cancel, and read back the output, the .BAK copy and the settings file.
 * The settings file is shared by all tests and read when a dialog opens, so the fixture removes it
 * before and after a test, and stored values must be written before the dialog is built. File
 * choices come from a scripted queue and box texts go to a recorder, so nothing waits for a user.
 */
#include "import/ui/frmTransformGCode.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

#include "core/AppDataDir.h"
#include "panels/ui/controls/FloatEdit.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "tests/import/HpglTestSupport.h"
#include "tests/import/ImportTestSupport.h"
#include "tests/import/ui/DialogTestSupport.h"
#include "tests/support/TempDir.h"

namespace nelvo::import {
namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;

// Widgets are looked up by object name, so renaming one in the dialog breaks these tests even when
// the dialog looks the same.
class FrmTransformGCodeTest : public test::DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The current clock is a process-wide pointer to a member of this fixture, so TearDown has to
    // reset it before the member dies.
    platform::SetCurrentClock(&clock);
    // A settings file left by an aborted run would fill in names and rotation when the next dialog
    // opens.
    fs::remove(TTransformDialogModel::SettingsFileName());
  }
  void TearDown() override {
    fs::remove(TTransformDialogModel::SettingsFileName());
    platform::SetCurrentClock(nullptr);
    DialogTest::TearDown();
  }

  // Writes text as a file in the temporary folder and returns its full path, the form in which the
  // name fields take it.
  std::string program(const std::string& name, const std::string& text) {
    nelvo::test::WriteText(dir / name, text);
    return (dir / name).string();
  }
  // Settings as an earlier dialog left them, naming input as the input.
  std::string storeSettings(const std::string& input) {
    platform::IniFile ini(TTransformDialogModel::SettingsFileName());
    ini.WriteInteger("Settings", "Rotation", 0);
    ini.WriteString("Settings", "Inputfilename", input);
    ini.WriteString("Settings", "OutputFilename", (dir / "part.CNC").string());
    ini.WriteFloat("Settings", "Shiftx", 0);
    ini.UpdateFile();
    // The exact text on disk. Tests compare it again after a failed run or a cancel, so even a
    // rewrite with equal values in another form would show.
    return nelvo::test::ReadText(TTransformDialogModel::SettingsFileName());
  }
  static panels::TFloatEdit* Offset(const QWidget& dialog, const char* name) {
    return Child<panels::TFloatEdit>(dialog, name);
  }
  static QPlainTextEdit* Memo(const QWidget& dialog, const char* name) {
    return Child<QPlainTextEdit>(dialog, name);
  }

  platform::ManualClock clock;
  nelvo::test::TempDir dir;
  // Hands out the queued answers and records the filters it was given. An answer has to be queued
  // before the click that opens the chooser.
  test::ScriptedFileChooser chooser;
  // Collects the error texts in order. Some tests clear it before the step they judge, so that
  // earlier reports do not count.
  nelvo::test::ErrorRecorder boxes;
};

// An input that cannot be loaded at opening is reported in the info memo alone. A box appears only
// when the name is changed later, as the next test shows.
TEST_F(FrmTransformGCodeTest, AnOpeningShowsNoBoxBeforeAnInputIsChosen) {
  {
    // A stored input that is gone is named in the memo only.
    storeSettings((dir / "gone.cnc").string());
    TfrmTransformGCode reopened(&chooser);
    EXPECT_EQ(Memo(reopened, "meInfo")->toPlainText().toStdString(),
              "Error on loading " + (dir / "gone.cnc").string());
    // Without this the second dialog would open with gone.cnc again, and the checks for empty
    // fields below would fail.
    fs::remove(TTransformDialogModel::SettingsFileName());
  }
  TfrmTransformGCode dialog(&chooser);
  EXPECT_EQ(dialog.windowTitle(), "Transform G-Code-File");
  // Covers both openings, since the recorder was not cleared in between.
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_EQ(Memo(dialog, "meInfo")->toPlainText(), "");
  EXPECT_EQ(dialog.meInFileName()->text(), "");
  EXPECT_EQ(dialog.meOutfilename()->text(), "");
  EXPECT_TRUE(Child<QRadioButton>(dialog, "rbRotation0")->isChecked());
  EXPECT_EQ(Child<QRadioButton>(dialog, "rbRotation1")->text(), "-90°");
  EXPECT_EQ(Offset(dialog, "edOffsetA")->MaxValue(), 10000);
  EXPECT_EQ(Offset(dialog, "edOffsetA")->MinValue(), -10000);
  EXPECT_EQ(Offset(dialog, "edOffsetX")->MaxValue(), 0);  // no range
  QStringList captions;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) {
    captions << label->text();
  }
  EXPECT_TRUE(captions.contains("Input G-G-Code file"));
  EXPECT_TRUE(captions.contains("OffsettA"));
  QStringList items;
  for (const QAction* item : dialog.findChildren<QAction*>()) {
    // Hidden actions are passed over, so the check on C&onvert below holds whether that action is
    // absent or merely invisible.
    if (item->isVisible() && !item->text().isEmpty()) {
      items << item->text();
    }
  }
  EXPECT_TRUE(items.contains("Save output file wi"));
  EXPECT_FALSE(items.contains("C&onvert"));
}

// No button is needed: setting the text of the name field is enough to read the file, replace the
// input memo and clear the output memo.
TEST_F(FrmTransformGCodeTest, EveryChangeOfTheInputNameReloadsTheInput) {
  const std::string first = program("a.cnc", "G01 X1\n");
  const std::string second = program("b.cnc", "G01 X2\nG01 Y3\n");
  TfrmTransformGCode dialog(&chooser);
  boxes.texts.clear();
  dialog.meInFileName()->setText(QString::fromStdString(first));
  EXPECT_EQ(Memo(dialog, "meInFile")->toPlainText(), "G01 X1");
  // Put in by hand, so that the empty memo after the next change proves that the change cleared
  // it.
  Memo(dialog, "meOutfile")->setPlainText("stale");
  dialog.meInFileName()->setText(QString::fromStdString(second));
  EXPECT_EQ(Memo(dialog, "meInFile")->toPlainText(), "G01 X2\nG01 Y3");
  EXPECT_EQ(Memo(dialog, "meOutfile")->toPlainText(), "");
  // A failed load empties the input memo as well, so the text of the previous file does not stay
  // under the new name.
  dialog.meInFileName()->setText("gone.cnc");
  EXPECT_EQ(Memo(dialog, "meInFile")->toPlainText(), "");
  EXPECT_EQ(boxes.texts, V{"Error on loading gone.cnc"});
}

TEST_F(FrmTransformGCodeTest, TransformingTheChosenOutputKeepsTheOriginalAsBackup) {
  const std::string input = program("part.CNC", "G01 X10 Y5\n");
  TfrmTransformGCode dialog(&chooser);
  chooser.answers.push_back(input);
  QTest::mouseClick(Child<QLabel>(dialog, "Image1"), Qt::LeftButton);
  EXPECT_EQ(chooser.filters.back(), kCncFileFilter);
  EXPECT_EQ(chooser.filters.back(), "CNC-file|*.txt; *.cnc;*.nc|all|*.*");
  EXPECT_EQ(dialog.meInFileName()->text().toStdString(), input);
  EXPECT_EQ(dialog.meOutfilename()->text().toStdString(), input);
  EXPECT_EQ(Memo(dialog, "meInFile")->toPlainText(), "G01 X10 Y5");
  Click(dialog, "btnTransform");
  EXPECT_EQ(nelvo::test::ReadText(dir / "part.BAK"), "G01 X10 Y5\n");
  EXPECT_EQ(nelvo::test::ReadText(dir / "part.CNC"), "G01 X5.0 Y-10.0\n");
  EXPECT_EQ(Memo(dialog, "meOutfile")->toPlainText(), "G01 X5.0 Y-10.0");
  EXPECT_EQ(LastLine(Memo(dialog, "meInfo")), "Conversion successfully done..");
  // A second run and a second choice keep the input as first read in the backup; an
  // edit of the input memo is what the next run turns.
  Click(dialog, "btnTransform");
  // Unchanged, because the run starts from the input memo, which still holds X10 Y5. Starting from
  // the file would have given X-10.0 Y-5.0.
  EXPECT_EQ(nelvo::test::ReadText(dir / "part.CNC"), "G01 X5.0 Y-10.0\n");
  chooser.answers.push_back(input);
  QTest::mouseClick(Child<QLabel>(dialog, "Image1"), Qt::LeftButton);
  // Choosing the file again reads the turned program, which now counts as input but must not
  // replace the backup.
  EXPECT_EQ(Memo(dialog, "meInFile")->toPlainText(), "G01 X5.0 Y-10.0");
  EXPECT_EQ(nelvo::test::ReadText(dir / "part.BAK"), "G01 X10 Y5\n");
  Memo(dialog, "meInFile")->setPlainText("G01 X1 Y2");
  Click(dialog, "btnTransform");
  // The edited X1 Y2 gives X2.0 Y-1.0, although the file held X5.0 Y-10.0 before the run.
  EXPECT_EQ(nelvo::test::ReadText(dir / "part.CNC"), "G01 X2.0 Y-1.0\n");
  EXPECT_EQ(nelvo::test::ReadText(dir / "part.BAK"), "G01 X10 Y5\n");
  EXPECT_FALSE(dialog.isVisible() && dialog.result() == QDialog::Accepted);
  Screenshot(dialog, "import_transform.png");
}

// part.CNC is its own proposed output, the usual case. Whatever the operator
// does, in one opening or the next, its first text stays beside it.
TEST_F(FrmTransformGCodeTest, TheInputsFirstTextSurvivesRunsSavesTypedNamesAndNewOpenings) {
  const std::string original = "G01 X10 Y5\n";
  const std::string input = program("part.CNC", original);
  // What the main window keeps for all its openings.
  TWrittenOutputs outputs;
  // Picks part.CNC through the chooser, which reads it from disk again and empties the output
  // memo.
  const auto choose = [&](TfrmTransformGCode& dialog) {
    chooser.answers.push_back(input);
    QTest::mouseClick(Child<QLabel>(dialog, "Image1"), Qt::LeftButton);
  };
  const auto backup = [&] { return nelvo::test::ReadText(dir / "part.BAK"); };
  {
    // The record outlives each dialog, so a later opening can tell that part.CNC is a program the
    // dialog wrote itself and leave part.BAK alone.
    TfrmTransformGCode dialog(&chooser, nullptr, &outputs);
    choose(dialog);
    Child<QRadioButton>(dialog, "rbRotation0")->click();
    Click(dialog, "btnTransformAndClose");
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(nelvo::test::ReadText(dir / "part.CNC"), "G01 X5.0 Y-10.0\n");
    EXPECT_EQ(backup(), original);
  }
  {
    // Opened again: part.CNC now holds the first opening's output.
    TfrmTransformGCode dialog(&chooser, nullptr, &outputs);
    choose(dialog);
    EXPECT_EQ(backup(), original);
    Click(dialog, "btnTransform");
    // This turn starts from the first opening's output: X5 Y-10 becomes X-10.0 Y-5.0.
    EXPECT_EQ(nelvo::test::ReadText(dir / "part.CNC"), "G01 X-10.0 Y-5.0\n");
    // One more turn, from X-10 Y-5 to X-5.0 Y10.0, the text that must still be there after the
    // refused save below.
    choose(dialog);
    Click(dialog, "btnTransform");
    EXPECT_EQ(backup(), original);
    // Chosen again after a run: the output memo is empty, and saving it
    // writes nothing over the turned program.
    choose(dialog);
    EXPECT_EQ(Memo(dialog, "meOutfile")->toPlainText(), "");
    Trigger(dialog, "mnuSaveOutputFile");
    EXPECT_EQ(nelvo::test::ReadText(dir / "part.CNC"), "G01 X-5.0 Y10.0\n");
    EXPECT_EQ(LastLine(Memo(dialog, "meInfo")), "no data saved..");
    EXPECT_EQ(backup(), original);
  }
  {
    // The output typed as the input's own name: the input is kept first.
    const std::string part2 = program("part2.nc", original);
    TfrmTransformGCode dialog(&chooser, nullptr, &outputs);
    // Typed names pass by the chooser, so this covers a backup that does not depend on the file
    // having been picked.
    dialog.meInFileName()->setText(QString::fromStdString(part2));
    dialog.meOutfilename()->setText(QString::fromStdString(part2));
    Click(dialog, "btnTransform");
    EXPECT_EQ(nelvo::test::ReadText(dir / "part2.nc"), "G01 X5.0 Y-10.0\n");
    EXPECT_EQ(nelvo::test::ReadText(dir / "part2.BAK"), original);
    EXPECT_TRUE(Memo(dialog, "meInfo")
                    ->toPlainText()
                    .contains(QString::fromStdString("Input file kept as " +
                                                     (dir / "part2.BAK").string())));
    // The second run finds its own output under the input's name and must not copy that into
    // part2.BAK.
    Click(dialog, "btnTransform");
    EXPECT_EQ(nelvo::test::ReadText(dir / "part2.BAK"), original);
  }
  EXPECT_TRUE(boxes.texts.empty());
}

// A run without a readable input ends before it writes: the old output, the stored settings and
// the open dialog all stay as they were.
TEST_F(FrmTransformGCodeTest, TransformAndCloseWithAnUnreadableInputWritesNothingAndStaysOpen) {
  const std::string input = program("part.cnc", "G01 X10 Y5\n");
  const std::string settings = storeSettings(input);
  TfrmTransformGCode dialog(&chooser);
  // The check of isVisible below can tell an open dialog from a closed one only if the dialog was
  // shown first.
  dialog.show();
  // This is the output name from the stored settings. Known text is put there so that a run that
  // emptied or rewrote the file would show.
  nelvo::test::WriteText(dir / "part.CNC", "old output\n");
  boxes.texts.clear();
  const std::string gone = (dir / "gone.cnc").string();
  dialog.meInFileName()->setText(QString::fromStdString(gone));
  Click(dialog, "btnTransformAndClose");
  EXPECT_EQ(boxes.texts, V{"Error on loading " + gone});
  EXPECT_EQ(LastLine(Memo(dialog, "meInfo")), "no data saved..");
  EXPECT_EQ(nelvo::test::ReadText(dir / "part.CNC"), "old output\n");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(nelvo::test::ReadText(TTransformDialogModel::SettingsFileName()), settings);
}

// Both places the output could go are blocked. The named path lies below a regular file and cannot
// be created, and the Examples folder, which the save then tries, is blocked by a file of that
// name.
TEST_F(FrmTransformGCodeTest, TransformAndCloseThatCannotWriteStaysOpen) {
  const std::string input = program("part.cnc", "G01 X10 Y5\n");
  const std::string settings = storeSettings(input);
  const std::string examples = core::AppDataDir() + "Examples";
  std::error_code error;
  fs::remove_all(examples, error);
  nelvo::test::WriteText(examples, "in the way\n");
  TfrmTransformGCode dialog(&chooser);
  dialog.show();
  const std::string out = (dir / "part.cnc" / "part.CNC").string();
  dialog.meOutfilename()->setText(QString::fromStdString(out));
  Click(dialog, "btnTransformAndClose");
  // Removed before the checks, so the blocking file does not stay behind for other users of the
  // data folder.
  fs::remove(examples);
  // The box names the path in Examples, with only the file name carried over, so it is the second
  // attempt that is reported.
  EXPECT_EQ(boxes.texts, V{"Error on saving " + examples + "/part.CNC"});
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(nelvo::test::ReadText(TTransformDialogModel::SettingsFileName()), settings);
}

// A finished run is not enough to store the settings: after Transform and then Cancel the file is
// still the same text.
TEST_F(FrmTransformGCodeTest, CancelAfterChangingTheOffsetsKeepsTheSettingsFile) {
  const std::string settings = storeSettings(program("part.cnc", "G01 X10 Y5\n"));
  {
    TfrmTransformGCode dialog(&chooser);
    Offset(dialog, "edOffsetX")->SetValue(7);
    Offset(dialog, "edOffsetA")->SetValue(3);
    Child<QRadioButton>(dialog, "rbRotation2")->click();
    Click(dialog, "btnTransform");
    Click(dialog, "btnCancel");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  EXPECT_EQ(nelvo::test::ReadText(TTransformDialogModel::SettingsFileName()), settings);
}

// Offsets are added before the turn. X10 Y5 with offsets 1 and 2 is (11, 7), and rbRotation1 maps
// (x, y) to (-y, x), so the output is X-7.0 Y11.0. Turning first would have given X-4.0 Y12.0.
TEST_F(FrmTransformGCodeTest, TransformAndCloseStoresTheSettingsAndHandsOverTheOutput) {
  const std::string input = program("part.cnc", "G01 X10 Y5\n");
  storeSettings(input);
  TfrmTransformGCode dialog(&chooser);
  Child<QRadioButton>(dialog, "rbRotation1")->click();
  EXPECT_EQ(LastLine(Memo(dialog, "meInfo")), "selected: rtLeft");
  Offset(dialog, "edOffsetX")->SetValue(1);
  Offset(dialog, "edOffsetY")->SetValue(2);
  Offset(dialog, "edOffsetZ")->SetValue(3);
  // Above the limit of 10000 for this field. The value is cut, and the cut value is what the
  // settings file gets.
  Offset(dialog, "edOffsetA")->SetValue(20000);
  Trigger(dialog, "mnuTransformAndClose");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(Offset(dialog, "edOffsetA")->Value(), 10000);
  EXPECT_EQ(dialog.OutputFileName(), (dir / "part.CNC").string());
  EXPECT_EQ(nelvo::test::ReadText(dir / "part.CNC"), "G01 X-7.0 Y11.0\n");
  const platform::IniFile ini(TTransformDialogModel::SettingsFileName());
  // The default differs from the expected 1, so a key that was not written fails the check.
  EXPECT_EQ(ini.ReadInteger("Settings", "Rotation", -1), 1);
  EXPECT_EQ(ini.ReadString("Settings", "Inputfilename", ""), input);
  EXPECT_EQ(ini.ReadString("Settings", "OutputFilename", ""), (dir / "part.CNC").string());
  EXPECT_EQ(ini.ReadFloat("Settings", "Shiftx", 0), 1);
  EXPECT_EQ(ini.ReadFloat("Settings", "Shifty", 0), 2);
  EXPECT_EQ(ini.ReadFloat("Settings", "Shiftz", 0), 3);
  EXPECT_EQ(ini.ReadFloat("Settings", "Shifta", 0), 10000);
}

// Saving writes the output memo as it was edited, to part.CNC beside the input. The typed
// elsewhere.cnc is dropped, and the name field changes to the file really written.
TEST_F(FrmTransformGCodeTest, SaveOutputFileWritesTheEditedOutputBesideTheInput) {
  const std::string input = program("part.cnc", "G01 X10 Y5\n");
  storeSettings(input);
  TfrmTransformGCode dialog(&chooser);
  dialog.meOutfilename()->setText(QString::fromStdString((dir / "elsewhere.cnc").string()));
  Memo(dialog, "meOutfile")->setPlainText("G00 X1\nM30");
  Trigger(dialog, "mnuSaveOutputFile");
  // The memo text has no line break at its end; the file gets one.
  EXPECT_EQ(nelvo::test::ReadText(dir / "part.CNC"), "G00 X1\nM30\n");
  EXPECT_EQ(dialog.meOutfilename()->text().toStdString(), (dir / "part.CNC").string());
  EXPECT_FALSE(fs::exists(dir / "elsewhere.cnc"));
  // Accepting stores the name that the save put in the field, not the typed one.
  Trigger(dialog, "mnuCloseAndOpen");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const platform::IniFile ini(TTransformDialogModel::SettingsFileName());
  EXPECT_EQ(ini.ReadString("Settings", "OutputFilename", ""), (dir / "part.CNC").string());
  EXPECT_TRUE(boxes.texts.empty());
}

}  // namespace
}  // namespace nelvo::import
