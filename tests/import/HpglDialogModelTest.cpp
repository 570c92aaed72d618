/*
 * Drives the plot conversion dialog without a window: a scripted chooser supplies file names, the
 * model scans pens, converts and logs, and the tests read back its lists, the files on disk and
 * the stored settings. The usual path is choosing an input, changing options or pens, Convert,
 * then Finish, which stores the settings for the next model. Models share one settings file, so a
 * test that reopens the dialog ends the first model's scope before it builds the second. Plot
 * units are 1/40 mm at scale 1, so 400,200 means 10 mm by 5 mm.
 */
#include "import/HpglDialogModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/AppDataDir.h"
#include "platform/IniFile.h"
#include "tests/import/HpglTestSupport.h"
#include "tests/machine/settings/ReportRecorder.h"

namespace nelvo::import {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class HpglDialogModelTest : public ::testing::Test {
protected:
  // A new model reads the stored settings, so leftovers from another test would change its names,
  // pens and options.
  void SetUp() override { test::RemoveHpglSettings(); }
  void TearDown() override {
    test::RemoveHpglSettings();
    std::error_code error;
    // The fallback output lands in this directory. The error code form keeps the clean-up from
    // throwing when removal fails.
    fs::remove_all(core::AppDataDir() + "Examples", error);
  }

  // A dialog whose input is a fresh plot file.
  std::string choose(THpglDialogModel& model, const std::string& text,
                     const std::string& name = "plot.plt") {
    const std::string file = test::WriteFile(dir / name, text);
    // The answer has to be queued before ChooseInput, which asks the chooser for it.
    chooser.answers.push_back(file);
    model.ChooseInput(chooser);
    return file;
  }

  bool hasLine(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  nelvo::test::TempDir dir;
  test::ScriptedFileChooser chooser;
  // Collects the error reports made during a test, so that their texts can be compared.
  nelvo::test::ReportRecorder errors;
};

TEST_F(HpglDialogModelTest, AConversionShowsItsResultAndTheWorkPieceSize) {
  THpglDialogModel model;
  const std::string file = choose(model, "SP1;PD0,0;PD400,200;\n");
  EXPECT_EQ(model.OutFileName(), (dir / "plot.CNC").string());
  ASSERT_EQ(model.Convert(), TRunResult::Saved);
  const Lines& info = model.Info();
  ASSERT_GE(info.size(), 3u);
  EXPECT_EQ(info[0], "Start conversion, please wait..");
  // The success message is the last line but one, because the work piece size is logged after it.
  EXPECT_EQ(info[info.size() - 2], "Conversion successfully done..");
  EXPECT_EQ(info.back(), "Work piece lenght: 10 [mm], height: 5 [mm]");
  EXPECT_TRUE(hasLine(model.OutFile(), "N00080 G01 X10 Y5"));
  EXPECT_EQ(test::ReadFile(dir / "plot.CNC").size() > 0, true);
  // A second run starts with an empty line.
  model.Convert();
  EXPECT_TRUE(hasLine(model.Info(), ""));
  EXPECT_EQ(model.Reader().InfileName(), file);
}

TEST_F(HpglDialogModelTest, ATypedInputIsScannedAndConverted) {
  THpglDialogModel model;
  const std::string typed = test::WriteFile(dir / "typed.plt", "IN;SP1;PU0,0;PD400,200;PU;\n");
  // The names are set past ChooseInput, so no pen scan has happened yet and Convert has to do it.
  // Without the scan SP1 would be an unknown pen and its drawing would be dropped.
  model.Flow().SetInFileName(typed);
  model.Flow().SetOutFileName((dir / "typed.CNC").string());
  ASSERT_EQ(model.Convert(), TRunResult::Saved);
  EXPECT_TRUE(hasLine(model.OutFile(), "N00090 G01 X10 Y5"));
  EXPECT_EQ(model.InFile(), Lines{"IN;SP1;PU0,0;PD400,200;PU;"});
  EXPECT_EQ(model.Info().back(), "Work piece lenght: 10 [mm], height: 5 [mm]");
  ASSERT_EQ(model.PenRows().size(), 1u);
  // Converting again keeps the pens as the operator set them.
  model.TogglePen(0);
  // The plot's single pen is now off, so no move is left and the run fails. Image 1 in the next
  // check shows that Convert did not scan again and switch the pen back on.
  EXPECT_EQ(model.Convert(), TRunResult::ConverterFailed);
  EXPECT_EQ(model.PenRows()[0].image, 1);
}

TEST_F(HpglDialogModelTest, APlotUnreadableOrWithoutAMoveWritesNothingAndNamesTheFile) {
  THpglDialogModel model;
  const std::string output = (dir / "plot.CNC").string();
  const auto run = [&](const std::string& input) {
    model.Flow().SetInFileName(input);
    model.Flow().SetOutFileName(output);
    // The output is filled anew before each run, so finding "older" afterwards proves that the
    // failed conversion left the existing file alone.
    test::WriteFile(output, "older\n");
    EXPECT_EQ(model.Convert(), TRunResult::ConverterFailed) << input;
    EXPECT_EQ(test::ReadFile(output), "older\n") << input;
    const Lines& info = model.Info();
    EXPECT_FALSE(hasLine(info, "Conversion successfully done..")) << input;
    EXPECT_EQ(info[info.size() - 2], "Error on processing Excellon file") << input;
    return info.back();
  };
  const std::string missing = (dir / "missing.plt").string();
  EXPECT_EQ(run(missing), "Error on reading import file " + missing);
  int n = 0;
  // An empty plot, a pen lift without coordinates and an arc with the pen up all convert without
  // an error but give no move.
  for (const char* plot : {"", "IN;SP1;PU;", "IN;SP1;AA0,0,90;"}) {
    const std::string file = test::WriteFile(dir / (std::to_string(++n) + ".plt"), plot);
    EXPECT_EQ(run(file), "No move in file " + file + ", nothing written") << plot;
  }
}

TEST_F(HpglDialogModelTest, TheTypedScaleReachesTheConverter) {
  THpglDialogModel model;
  choose(model, "SP1;PD400,200;\n");
  model.Options().scale = 2;
  model.Options().addLineNumber = false;
  ASSERT_EQ(model.Convert(), TRunResult::Saved);
  // 400 units are 10 mm, and scale 2 makes them 20; likewise 200 units become 10.
  EXPECT_TRUE(hasLine(model.OutFile(), "G01 X20 Y10"));
  model.Finish();
  EXPECT_EQ(platform::IniFile(HpglSettingsFileName()).ReadFloat("Settings", "Scale", 0), 2);
}

TEST_F(HpglDialogModelTest, WithoutUserFeedTheFeedEditsAreOffAndNoFeedIsWritten) {
  THpglDialogModel model;
  EXPECT_TRUE(model.FeedEditsEnabled());
  choose(model, "SP1;PU;PD400,200;\n");
  model.SetUserFeed(false);
  EXPECT_FALSE(model.FeedEditsEnabled());
  ASSERT_EQ(model.Convert(), TRunResult::Saved);
  for (const std::string& line : model.OutFile()) {
    // The search is for a blank and a capital F, so the word "file" in the header comments does
    // not match.
    EXPECT_EQ(line.find(" F"), std::string::npos) << line;
  }
}

TEST_F(HpglDialogModelTest, AReopenedDialogShowsTheStoredPensAndAChosenFileItsOwn) {
  std::string file;
  {
    THpglDialogModel model;
    file = choose(model, "SP1;PD1,1;\nSP2;PD2,2;\nSP3;PD3,3;\n");
    ASSERT_EQ(model.PenRows().size(), 3u);
    // Rows run from the last pen to the first. With three pens, row 1 is Pen2 counted from either
    // end.
    EXPECT_EQ(model.PenRows()[0].name, "Pen3");
    model.TogglePen(1);
    EXPECT_EQ(model.PenRows()[1].image, 1);
    model.TogglePen(1);
    EXPECT_EQ(model.PenRows()[1].image, 2);
    // The third toggle leaves Pen2 off: its image went 2, 1, 2 and is now 1. The conversion must
    // then lack both T2 and Pen2's move to 2,2, which is 2/40 = 0.05 mm.
    model.TogglePen(1);
    ASSERT_EQ(model.Convert(), TRunResult::Saved);
    for (const std::string& line : model.OutFile()) {
      EXPECT_FALSE(line.ends_with(" T2") || line.ends_with("X0.05 Y0.05")) << line;
    }
    EXPECT_TRUE(hasLine(model.OutFile(), "N00100 T3"));
    model.Finish();
  }
  // The file now has four pens, but the reopened dialog still shows the three stored ones with
  // Pen2 off. Choosing the file again scans it, which gives four rows, all on, so the stored state
  // is not carried over.
  test::WriteFile(file, "SP1;\nSP2;\nSP3;\nSP4;\n");
  THpglDialogModel reopened;
  EXPECT_EQ(reopened.InFileName(), file);
  EXPECT_EQ(reopened.OutFileName(), (dir / "plot.CNC").string());
  ASSERT_EQ(reopened.PenRows().size(), 3u);
  EXPECT_EQ(reopened.PenRows()[1].name, "Pen2");
  EXPECT_EQ(reopened.PenRows()[1].image, 1);
  chooser.answers.push_back(file);
  reopened.ChooseInput(chooser);
  ASSERT_EQ(reopened.PenRows().size(), 4u);
  for (const THpglPenRow& row : reopened.PenRows()) {
    EXPECT_EQ(row.image, 2);
  }
}

TEST_F(HpglDialogModelTest, ThePlotIsWrittenBackOnlyAfterAnEdit) {
  THpglDialogModel model;
  const std::string file = choose(model, "SP1;PD0,0;\r\nPD400,200;\r\n");
  EXPECT_FALSE(model.Changed());
  model.Convert();
  model.Convert();
  // The CR LF ends are still there after two runs, which shows that the plot was not rewritten.
  // The edited text further down is saved with plain LF.
  EXPECT_EQ(test::ReadFile(file), "SP1;PD0,0;\r\nPD400,200;\r\n");
  model.EditInput({"SP1;PD0,0;", "PD800,200;"});
  EXPECT_TRUE(model.Changed());
  ASSERT_EQ(model.Convert(), TRunResult::Saved);
  EXPECT_FALSE(model.Changed());
  EXPECT_EQ(test::ReadFile(file), "SP1;PD0,0;\nPD800,200;\n");
  EXPECT_EQ(model.Info().back(), "Work piece lenght: 20 [mm], height: 5 [mm]");
}

TEST_F(HpglDialogModelTest, LeavingWithoutOkStillStoresTheSettings) {
  {
    THpglDialogModel model;
    choose(model, "SP1;PD400,200;\n");
    model.Options().zUp = 7.5;
    // The increment is limited to 10000 by the time it is stored, as the check below shows.
    model.Options().lineNumberIncrement = 20000;
    model.Options().txtEnd = {"M30"};
    model.Convert();
    model.Finish();
  }
  const platform::IniFile ini(HpglSettingsFileName());
  EXPECT_EQ(ini.ReadFloat("Settings", "zUp", 0), 7.5);
  EXPECT_EQ(ini.ReadInteger("Settings", "mLineNumberIncrement", 0), 10000);
  EXPECT_EQ(ini.ReadString("Settings", "LastInFile", ""), (dir / "plot.plt").string());
  THpglDialogModel reopened;
  EXPECT_EQ(reopened.Options().txtEnd, Lines{"M30"});
  EXPECT_EQ(reopened.Options().zUp, 7.5);
}

TEST_F(HpglDialogModelTest, AnUnreadableNumberEndsTheRunWithNothingWritten) {
  THpglDialogModel model;
  // The minus sign inside 4-0 makes the number unreadable. The run ends with an exception result
  // and one report, and no output file is created.
  const std::string file = choose(model, "SP1;PD4-0,0;\n");
  EXPECT_EQ(model.Convert(), TRunResult::Exception);
  EXPECT_EQ(errors.texts(), Lines{"Error on loading " + file});
  EXPECT_FALSE(fs::exists(dir / "plot.CNC"));
  EXPECT_TRUE(model.OutFile().empty());
}

TEST_F(HpglDialogModelTest, AFailedChoiceIsReportedAndKeepsThePens) {
  THpglDialogModel model;
  choose(model, "SP1;\nSP2;\n");
  ASSERT_EQ(model.PenRows().size(), 2u);
  chooser.answers.push_back((dir / "missing.plt").string());
  model.ChooseInput(chooser);
  ASSERT_EQ(errors.texts().size(), 1u);
  // rfind with position 0 tests for a prefix, so the rest of the message may vary with the system.
  EXPECT_EQ(errors.texts()[0].rfind("NELVO detected an error  = ", 0), 0u);
  EXPECT_EQ(model.Info().back(), "Can not open file, file is used by other process");
  EXPECT_EQ(model.PenRows().size(), 2u);
  // An empty answer stands for a cancelled dialog; the input name is then the placeholder text.
  chooser.answers.push_back(std::nullopt);
  model.ChooseInput(chooser);
  EXPECT_EQ(model.InFileName(), "specify File to Convert");
}

TEST_F(HpglDialogModelTest, CloseAndOpenHandsTheFallbackPath) {
  THpglDialogModel model;
  choose(model, "SP1;PD400,200;\n");
  // A regular file stands where the output path needs a directory, so out.CNC can't be created
  // there and the run saves to the fallback path, which CloseAndOpen then returns.
  test::WriteFile(dir / "file.txt", "regular\n");
  chooser.answers.push_back((dir / "file.txt" / "out.CNC").string());
  model.ChooseOutput(chooser);
  ASSERT_EQ(model.Convert(), TRunResult::Saved);
  const std::string fallback = core::AppDataDir() + "Examples/out.CNC";
  EXPECT_TRUE(hasLine(model.Info(), "Save output file to " + fallback));
  EXPECT_EQ(model.CloseAndOpen(), fallback);
  EXPECT_TRUE(fs::exists(HpglSettingsFileName()));
}

TEST_F(HpglDialogModelTest, AMissingLastInputEmptiesBothNames) {
  {
    THpglDialogModel model;
    choose(model, "SP1;PD400,200;\n", "gone.plt");
    model.Convert();
    model.Finish();
  }
  // The settings still name this plot. The next model finds it gone and starts with empty names
  // and no pens.
  fs::remove(dir / "gone.plt");
  THpglDialogModel reopened;
  EXPECT_EQ(reopened.InFileName(), "");
  EXPECT_EQ(reopened.OutFileName(), "");
  EXPECT_TRUE(reopened.PenRows().empty());
}

}  // namespace
}  // namespace nelvo::import
