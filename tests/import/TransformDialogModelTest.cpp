/*
 * Drives the transform dialog's model without a window, from stored settings or a scripted file
 * choice through a run to the written program. A test puts a program into a temporary folder, may
 * name it in the settings file before the model is built, and then reads the two memos, the info
 * lines and the files on disk. Wherever numbers are checked the shift is added first and the sum
 * is turned: right gives (y, -x), half a turn (-x, -y). The settings file lies outside the
 * temporary folder and is shared by the tests, so the fixture deletes it before and after each
 * one.
 */
#include "import/TransformDialogModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/AppDataDir.h"
#include "platform/Clock.h"
#include "platform/FloatText.h"
#include "platform/IniFile.h"
#include "tests/import/HpglTestSupport.h"
#include "tests/import/ImportTestSupport.h"
#include "tests/support/TempDir.h"

namespace nelvo::import {
namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;

class TransformDialogModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The separator and the clock are process-wide, so they are set again for each test. Without
    // the removal the next model would start from whatever settings the previous test left.
    platform::SetDecimalSeparator('.');
    platform::SetCurrentClock(&clock);
    fs::remove(TTransformDialogModel::SettingsFileName());
  }
  void TearDown() override {
    // The clock is a member of the fixture and dies with it, so the global pointer has to be
    // dropped first.
    platform::SetCurrentClock(nullptr);
    fs::remove(TTransformDialogModel::SettingsFileName());
  }

  // Settings naming a stored input, as an earlier dialog left them.
  void storeSettings(const std::string& input, int rotation = 1) {
    // Must run before the model is built, because the tests expect a new model to hold these
    // values already. Rotation is stored as a number: 0 is right, 1 left, 2 half a turn. The X
    // shift of 10 is there to be recognised after loading; tests that want plain numbers set the
    // offsets back to zero.
    platform::IniFile ini(TTransformDialogModel::SettingsFileName());
    ini.WriteInteger("Settings", "Rotation", rotation);
    ini.WriteString("Settings", "Inputfilename", input);
    ini.WriteString("Settings", "OutputFilename", (dir / "part.CNC").string());
    ini.WriteFloat("Settings", "Shiftx", 10);
    ini.UpdateFile();
  }

  std::string program(const std::string& name, const std::string& text) {
    nelvo::test::WriteText(dir / name, text);
    return (dir / name).string();
  }

  platform::ManualClock clock;
  nelvo::test::TempDir dir;
  test::ScriptedFileChooser chooser;
  nelvo::test::ErrorRecorder boxes;
};

// With no settings file there is no stored name to load, so neither a box nor an info line may
// appear. An empty name counts as accepted, which is why clearing the field adds no second error.
TEST_F(TransformDialogModelTest, AFirstOpeningLoadsAndReportsNothing) {
  TTransformDialogModel model;
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_TRUE(model.Info().empty());
  EXPECT_EQ(model.InFileName(), "");
  EXPECT_EQ(model.OutFileName(), "");
  EXPECT_EQ(model.Rotation(), TRotation::rtRight);
  // A typed name that is no file is reported; clearing it again is not.
  EXPECT_FALSE(model.SetInFileName("gone.cnc"));
  EXPECT_TRUE(model.SetInFileName(""));
  EXPECT_EQ(boxes.texts, V{"Error on loading gone.cnc"});
}

// While the dialog opens, a failed load goes to the info memo and not to an error box. Both names
// end up empty, although the settings did hold an output name.
TEST_F(TransformDialogModelTest, AStoredInputThatIsGoneIsNamedOnceInTheMemo) {
  const std::string gone = (dir / "gone.cnc").string();
  storeSettings(gone);
  TTransformDialogModel model;
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_EQ(model.Info(), V{"Error on loading " + gone});
  EXPECT_EQ(model.InFileName(), "");
  EXPECT_EQ(model.OutFileName(), "");
}

TEST_F(TransformDialogModelTest, TheStoredInputFillsTheDialog) {
  const std::string input = program("part.cnc", "G01 X10 Y5\n");
  storeSettings(input);
  TTransformDialogModel model;
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_EQ(model.InFileName(), input);
  EXPECT_EQ(model.InFile(), V{"G01 X10 Y5"});
  EXPECT_EQ(model.Offsets().x(), 10);
  EXPECT_EQ(model.Rotation(), TRotation::rtLeft);
  model.PickRotation(TRotation::rtLeft);
  EXPECT_EQ(model.Info().back(), "selected: rtLeft");
  // Offsets are limited when they are set: 20000 for A is cut to kOffsetAMax.
  model.SetOffsets(core::TCVector(0, 0, 0, 20000));
  EXPECT_EQ(model.Offsets().a(), kOffsetAMax);
}

// Traces one line through a whole run. Turned right without a shift, (10, 5) becomes (5, -10), and
// the new coordinates are written with one decimal. A one-line program still reports both 0.0% and
// 100.0%.
TEST_F(TransformDialogModelTest, TransformWritesAndReportsEachStep) {
  const std::string input = program("part.cnc", "G01 X10 Y5\n");
  storeSettings(input, 0);
  TTransformDialogModel model;
  model.SetOffsets(core::TCVector(0, 0, 0, 0));
  EXPECT_EQ(model.Transform(), TRunResult::Saved);
  EXPECT_EQ(model.Info(), (V{"Count 3", "Position 0.0%", "Position 100.0%",
                             "update output code, please wait",
                             "Save output file to " + (dir / "part.CNC").string(),
                             "Conversion successfully done.."}));
  EXPECT_EQ(model.OutFile(), V{"G01 X5.0 Y-10.0"});
  EXPECT_EQ(nelvo::test::ReadText(dir / "part.CNC"), "G01 X5.0 Y-10.0\n");
}

TEST_F(TransformDialogModelTest, MovesLeftUnturnedAreWarnedAndTheEndLineCountsThem) {
  std::string manyWords = "G01 X1 Y1";
  for (int i = 0; i < 25; ++i)
    manyWords += " F1";
  const std::string longComment = "G01 X1 Y1 ;" + std::string(300, 'c');
  storeSettings(program("part.cnc", "G01 X1 Y1\n" + manyWords + "\n" + longComment + "\n"), 0);
  TTransformDialogModel model;
  model.SetOffsets(core::TCVector(10, 20, 0, 0));
  EXPECT_EQ(model.Transform(), TRunResult::Saved);
  // Only the first line is turned: (1, 1) plus the shift (10, 20) is (11, 21), which turned right
  // is (21, -11).
  EXPECT_EQ(model.OutFile(), (V{"G01 X21.0 Y-11.0", manyWords, longComment}));
  EXPECT_EQ(
      model.Info(),
      (V{"Count 3", "Position 0.0%", "Position 100.0%",
         "Warning in line 2: move left unturned, the line has more than 20 words",
         "Warning in line 3: move left unturned, the line is longer than 255 characters",
         "update output code, please wait", "Save output file to " + (dir / "part.CNC").string(),
         "Conversion done, moves left unturned: 2"}));
}

// With 2500 lines the steps fall at 1000 / 2500 = 40% and 2000 / 2500 = 80%, between the fixed
// first and last reports. "Count 3" is the same here as for a one-line program, so it does not
// follow the number of lines.
TEST_F(TransformDialogModelTest, ProgressLinesComeEveryThousandLines) {
  std::string text;
  for (int i = 0; i < 2500; ++i)
    text += "G01 X1\n";
  storeSettings(program("long.cnc", text), 0);
  TTransformDialogModel model;
  model.Transform();
  const V& info = model.Info();
  EXPECT_EQ(V(info.begin(), info.begin() + 5),
            (V{"Count 3", "Position 0.0%", "Position 40.0%", "Position 80.0%", "Position 100.0%"}));
}

// A run with nothing loaded must not replace a good output with an empty one, nor store the failed
// name in the settings. The false result is what keeps the dialog open.
TEST_F(TransformDialogModelTest, AnUnreadableInputWritesNothingAndKeepsTheDialogOpen) {
  const std::string input = program("part.cnc", "G01 X10 Y5\n");
  storeSettings(input, 0);
  const std::string settings = nelvo::test::ReadText(TTransformDialogModel::SettingsFileName());
  TTransformDialogModel model;
  // Written after the model is built, so that only the steps below could change it.
  nelvo::test::WriteText(dir / "part.CNC", "old output\n");
  const std::string gone = (dir / "gone.cnc").string();
  EXPECT_FALSE(model.SetInFileName(gone));
  EXPECT_TRUE(model.InFile().empty());
  EXPECT_FALSE(model.TransformAndClose());
  // One error only: the failed load is reported when the name is set, and the run adds its own
  // lines to the memo without another box.
  EXPECT_EQ(boxes.texts, V{"Error on loading " + gone});
  EXPECT_EQ(model.Info().back(), "no data saved..");
  EXPECT_EQ(model.Info()[model.Info().size() - 2], "Output file empty...");
  EXPECT_EQ(nelvo::test::ReadText(dir / "part.CNC"), "old output\n");
  EXPECT_EQ(nelvo::test::ReadText(TTransformDialogModel::SettingsFileName()), settings);
}

TEST_F(TransformDialogModelTest, TransformAndCloseStoresTheSettings) {
  const std::string input = program("part.cnc", "G01 X10 Y5\n");
  storeSettings(input, 0);
  {
    TTransformDialogModel model;
    model.SetOffsets(core::TCVector(1, 2, 3, 4));
    model.PickRotation(TRotation::rt180);
    EXPECT_TRUE(model.TransformAndClose());
  }
  // Read back after the model is gone, so the values come from the file. Half a turn is stored as
  // 2, and the shift of (1, 2) makes (10, 5) first (11, 7) and then (-11, -7).
  const platform::IniFile ini(TTransformDialogModel::SettingsFileName());
  EXPECT_EQ(ini.ReadInteger("Settings", "Rotation", -1), 2);
  EXPECT_EQ(ini.ReadString("Settings", "Inputfilename", ""), input);
  EXPECT_EQ(ini.ReadString("Settings", "OutputFilename", ""), (dir / "part.CNC").string());
  EXPECT_EQ(ini.ReadFloat("Settings", "Shifty", 0), 2);
  EXPECT_EQ(ini.ReadFloat("Settings", "Shifta", 0), 4);
  EXPECT_EQ(nelvo::test::ReadText(dir / "part.CNC"), "G01 X-11.0 Y-7.0\n");
}

// The proposed output for part.CNC is part.CNC itself, so a run overwrites its own input. The
// original text must then survive as part.BAK.
TEST_F(TransformDialogModelTest, ChoosingTheOutputItselfKeepsTheOriginalAsBackup) {
  TTransformDialogModel model;
  const std::string input = program("part.CNC", "G01 X10 Y5\n");
  chooser.answers.push_back(input);
  model.ChooseInput(chooser);
  EXPECT_EQ(chooser.filters.back(), kCncFileFilter);
  EXPECT_EQ(model.InFile(), V{"G01 X10 Y5"});
  EXPECT_EQ(model.OutFileName(), input);
  model.SetOffsets(core::TCVector(0, 0, 0, 0));
  EXPECT_EQ(model.Transform(), TRunResult::Saved);
  EXPECT_EQ(nelvo::test::ReadText(dir / "part.BAK"), "G01 X10 Y5\n");
  EXPECT_EQ(nelvo::test::ReadText(dir / "part.CNC"), "G01 X5.0 Y-10.0\n");
}

TEST_F(TransformDialogModelTest, ARunTurnsTheMemoAndTheBackupKeepsTheOriginal) {
  TTransformDialogModel model;
  const std::string input = program("part.CNC", "G01 X10 Y5\n");
  // The scripted chooser needs one answer queued for each call, so both are done together.
  const auto choose = [&] {
    chooser.answers.push_back(input);
    model.ChooseInput(chooser);
  };
  choose();
  model.SetOffsets(core::TCVector(0, 0, 0, 0));
  ASSERT_EQ(model.Transform(), TRunResult::Saved);
  EXPECT_EQ(nelvo::test::ReadText(dir / "part.CNC"), "G01 X5.0 Y-10.0\n");
  // The second run turns what the memo shows, not the file it wrote.
  EXPECT_EQ(model.InFile(), V{"G01 X10 Y5"});
  // Turning the written file would have given X-10.0 Y-5.0; the unchanged result shows that the
  // memo was the source.
  ASSERT_EQ(model.Transform(), TRunResult::Saved);
  EXPECT_EQ(nelvo::test::ReadText(dir / "part.CNC"), "G01 X5.0 Y-10.0\n");
  // Choosing the input again shows the file as it is now, and saving the
  // output proposes again: neither backs up the dialog's own output.
  choose();
  EXPECT_EQ(model.InFile(), V{"G01 X5.0 Y-10.0"});
  EXPECT_EQ(nelvo::test::ReadText(dir / "part.BAK"), "G01 X10 Y5\n");
  model.EditOutFile({"G00 X1"});
  EXPECT_TRUE(model.SaveOutputFile());
  EXPECT_EQ(nelvo::test::ReadText(dir / "part.BAK"), "G01 X10 Y5\n");
  EXPECT_EQ(nelvo::test::ReadText(dir / "part.CNC"), "G00 X1\n");
  EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(TransformDialogModelTest, AnEditedInputMemoIsWhatARunTurns) {
  storeSettings(program("part.cnc", "G01 X10 Y5\n"), 0);
  TTransformDialogModel model;
  model.SetOffsets(core::TCVector(0, 0, 0, 0));
  // The file still holds X10 Y5, which would give X5.0 Y-10.0. The edited (1, 2) gives (2, -1).
  model.EditInFile({"G01 X1 Y2"});
  ASSERT_EQ(model.Transform(), TRunResult::Saved);
  EXPECT_EQ(model.OutFile(), V{"G01 X2.0 Y-1.0"});
}

// An empty answer stands for a cancelled choice. The placeholder text lands in the name field and
// is then loaded like any other name, hence the error that quotes it.
TEST_F(TransformDialogModelTest, ACancelledChoiceShowsItsTextAndItsLoadingError) {
  TTransformDialogModel model;
  boxes.texts.clear();
  chooser.answers.push_back(std::nullopt);
  model.ChooseInput(chooser);
  EXPECT_EQ(model.InFileName(), "specify file to convert");
  EXPECT_EQ(boxes.texts, V{"Error on loading specify file to convert"});
}

// Saving proposes the output name from the input again, so a name set by hand before is replaced:
// elsewhere.cnc gives way to part.CNC in the folder of the input.
TEST_F(TransformDialogModelTest, SaveOutputFileWritesTheEditedMemo) {
  const std::string input = program("part.cnc", "G01 X10 Y5\n");
  storeSettings(input, 0);
  TTransformDialogModel model;
  model.SetOutFileName((dir / "elsewhere.cnc").string());
  model.EditOutFile({"G00 X1", "M30"});
  EXPECT_TRUE(model.SaveOutputFile());
  EXPECT_EQ(model.OutFileName(), (dir / "part.CNC").string());
  EXPECT_EQ(nelvo::test::ReadText(dir / "part.CNC"), "G00 X1\nM30\n");
  // An input whose folder is gone: nothing can be written beside it. The
  // new name emptied the memos, so the operator types the output again.
  model.SetInFileName((dir / "gone" / "part.cnc").string());
  model.EditOutFile({"G00 X1"});
  EXPECT_FALSE(model.SaveOutputFile());
  EXPECT_EQ(boxes.texts.back(), "Error on saving " + (dir / "gone" / "part.CNC").string());
}

// Even a finished run leaves the settings alone; dropping the model without one of the closing
// calls has to leave the file identical to the byte.
TEST_F(TransformDialogModelTest, CancelLeavesTheSettingsAsTheyWere) {
  storeSettings(program("part.cnc", "G01 X10 Y5\n"));
  const std::string settings = nelvo::test::ReadText(TTransformDialogModel::SettingsFileName());
  {
    TTransformDialogModel model;
    model.SetOffsets(core::TCVector(7, 7, 7, 7));
    model.PickRotation(TRotation::rt180);
    model.Transform();
  }
  EXPECT_EQ(nelvo::test::ReadText(TTransformDialogModel::SettingsFileName()), settings);
}

// The fixture removed the settings file, so the name read back can only have been stored by
// CloseAndOpen, which needs neither an input nor a run.
TEST_F(TransformDialogModelTest, CloseAndOpenStoresWhatTheFieldsHold) {
  TTransformDialogModel model;
  model.SetOutFileName("/tmp/out.cnc");
  EXPECT_EQ(model.CloseAndOpen(), "/tmp/out.cnc");
  const platform::IniFile ini(TTransformDialogModel::SettingsFileName());
  EXPECT_EQ(ini.ReadString("Settings", "OutputFilename", ""), "/tmp/out.cnc");
}

}  // namespace
}  // namespace nelvo::import
