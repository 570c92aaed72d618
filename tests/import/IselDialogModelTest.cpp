/*
 * Runs TIselDialogModel through dialog sessions: a scripted chooser hands it an input, Convert
 * writes a .CNC file beside it, and the tests check output, log, errors and settings. The settings
 * file and the decimal separator outlive a single model, so the fixture resets both before and
 * after a test. Stored settings are on a model as soon as it is constructed, so tests write the
 * file first or build a second model later.
 */
#include "import/IselDialogModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "import/IselSettings.h"
#include "platform/FloatText.h"
#include "platform/IniFile.h"
#include "tests/import/HpglTestSupport.h"
#include "tests/import/ImportTestSupport.h"
#include "tests/support/TempDir.h"

namespace nelvo::import {
namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;

class IselDialogModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::SetDecimalSeparator('.');
    nelvo::test::RemoveAppDataFile("IselFileReader.ini");
  }
  void TearDown() override {
    nelvo::test::RemoveAppDataFile("IselFileReader.ini");
    platform::SetDecimalSeparator('.');
  }
  // Writes to the same part.ncp at every call, so a second choice replaces the input. The answer
  // must be queued before ChooseInput asks for it.
  std::string choose(TIselDialogModel& model, const V& lines) {
    const fs::path file = dir / "part.ncp";
    nelvo::test::WriteText(file, nelvo::test::Joined(lines));
    chooser.answers.push_back(file.string());
    model.ChooseInput(chooser);
    return file.string();
  }
  // Drops the five header lines; a shorter output gives an empty list instead of an iterator past
  // the end.
  static V program(const V& out) { return out.size() < 5 ? V{} : V(out.begin() + 5, out.end()); }
  static bool has(const V& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  nelvo::test::TempDir dir;
  test::ScriptedFileChooser chooser;
  nelvo::test::ErrorRecorder errors;
};

TEST_F(IselDialogModelTest, StoredNumberingOptionsAreShownAndUsed) {
  {
    platform::IniFile ini(IselSettingsFile());
    ini.WriteBool(cIselSettingsSection, "AddLineNumber", false);
    ini.WriteInteger(cIselSettingsSection, "LineNumberIncrement", 5);
    ini.UpdateFile();
  }
  TIselDialogModel model;
  EXPECT_FALSE(model.AddLineNumber());
  EXPECT_EQ(model.LineNumberIncrement(), 5);
  EXPECT_EQ(model.DecimalPoints(), (V{".", ","}));
  EXPECT_EQ(model.DecimalPointIdx(), 0);
  choose(model, {"FASTABS X10000 Y-2500", "PROGEND"});
  EXPECT_EQ(model.OutFileName(), (dir / "part.CNC").string());
  ASSERT_EQ(model.Convert(), TRunResult::Saved);
  // Lengths are divided by 1000, so X10000 becomes 10.0. With numbering off there is no N prefix
  // and the stored increment of 5 does not show.
  EXPECT_EQ(program(model.OutFile()), (V{"G00 X10.0 Y-2.5", "M30"}));
  EXPECT_EQ(model.Info()[0], "");
  EXPECT_EQ(model.Info()[1], "Start conversion, please wait..");
  EXPECT_EQ(model.Info().back(), "Conversion successfully done..");
  EXPECT_TRUE(fs::exists(dir / "part.CNC"));
}

TEST_F(IselDialogModelTest, TheChosenSeparatorHoldsOnlyWhileConverting) {
  platform::SetDecimalSeparator('.');
  {
    TIselDialogModel model;
    const std::string file = choose(model, {"FASTABS X10000", "PROGEND"});
    model.SetDecimalPointIdx(1);
    ASSERT_EQ(model.Convert(), TRunResult::Saved);
    EXPECT_EQ(program(model.OutFile())[0], "N00010 G00 X10,0 Y0,0");
    EXPECT_EQ(platform::DecimalSeparator(), '.');
    // An input gone by now: reported, nothing written, the separator kept.
    fs::remove(file);
    // The output of the first run has to go, or the check that the failed run wrote nothing would
    // find the old file.
    fs::remove(dir / "part.CNC");
    EXPECT_EQ(model.Convert(), TRunResult::Exception);
    EXPECT_EQ(errors.texts, V{"Error on loading " + file});
    EXPECT_FALSE(fs::exists(dir / "part.CNC"));
    EXPECT_EQ(platform::DecimalSeparator(), '.');
    // Set by someone else while the dialog is open: put back at closing.
    platform::SetDecimalSeparator(',');
  }
  EXPECT_EQ(platform::DecimalSeparator(), '.');
  // The choice is not kept.
  TIselDialogModel next;
  EXPECT_EQ(next.DecimalPointIdx(), 0);
}

TEST_F(IselDialogModelTest, EveryConversionStartsAtTheOriginAndShowsTheLog) {
  TIselDialogModel model;
  // A relative move reveals a leftover position: X500 gives 0.5 from the origin but would give 1.0
  // from the end of the first run.
  choose(model, {"MOVEREL X500", "PROGEND"});
  ASSERT_EQ(model.Convert(), TRunResult::Saved);
  const V first = model.OutFile();
  ASSERT_EQ(model.Convert(), TRunResult::Saved);
  EXPECT_EQ(model.OutFile(), first);

  const std::string longLine(300, 'X');
  choose(model, {"FASTABS X0", "MOVEABS X1000", longLine});
  ASSERT_EQ(model.Convert(), TRunResult::Saved);
  // The log names the last number handed out, N 20, and the source line, 3; the refused line takes
  // no number itself.
  EXPECT_TRUE(has(model.Info(),
                  "Error in line N 20, line 3: Command " + longLine + " mal formded G-Code line"));
}

TEST_F(IselDialogModelTest, CloseAndOpenWritesTheSettingsInOrder) {
  std::string file;
  {
    TIselDialogModel model;
    file = choose(model, {"PROGEND"});
    model.SetAddLineNumber(false);
    // 5000 is above the highest increment and is expected as 1000, both in the file and in the
    // next model.
    model.SetLineNumberIncrement(5000);
    EXPECT_EQ(model.CloseAndOpen(), (dir / "part.CNC").string());
    const std::string text = nelvo::test::ReadText(IselSettingsFile());
    size_t at = 0;
    for (const char* key : {"InFilename=", "OutFilename=", "DecimalSeparator=",
                            "LineNumberIncrement=1000", "AddLineNumber="}) {
      // Searching on from the previous hit makes a key in the wrong order fail like a missing one.
      const size_t found = text.find(key, at);
      ASSERT_NE(found, std::string::npos) << key << "\n" << text;
      at = found;
    }
  }
  TIselDialogModel next;
  EXPECT_EQ(next.InFileName(), file);
  EXPECT_FALSE(next.AddLineNumber());
  EXPECT_EQ(next.LineNumberIncrement(), 1000);
  // The new model has loaded the stored input without a call to ChooseInput; the assertion guards
  // the index below.
  ASSERT_FALSE(next.InFile().empty());
  EXPECT_EQ(next.InFile()[0], "PROGEND");
}

TEST_F(IselDialogModelTest, ACancelledChoiceAsksForAFileAgain) {
  TIselDialogModel model;
  model.ChooseInput(chooser);
  EXPECT_EQ(model.InFileName(), "specify file to convert");
  EXPECT_TRUE(errors.texts.empty());
}

}  // namespace
}  // namespace nelvo::import
