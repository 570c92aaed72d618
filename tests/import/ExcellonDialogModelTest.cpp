/*
 * Works the Excellon dialog without a window: options are filled in, an input is chosen and a
 * conversion writes both the program and a tool table beside it. Creating a model loads the stored
 * settings and puts their decimal separator in force; destroying it stores settings and gives the
 * old separator back. Tests therefore put models in blocks of their own and look at the effect
 * after the block or through a second model.
 */
#include "import/ExcellonDialogModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/AppDataDir.h"
#include "import/ExcellonSettings.h"
#include "platform/FloatText.h"
#include "platform/IniFile.h"
#include "tests/import/HpglTestSupport.h"
#include "tests/import/ImportTestSupport.h"
#include "tests/support/TempDir.h"

namespace nelvo::import {
namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;

// Settings and snippets live in the application data folder shared by the tests, so a leftover
// file would replace the defaults expected by the next one.
void RemoveSettings() {
  for (const char* name :
       {"DOZConverter.ini", "DOZConverter_TxtStartup.txt", "DOZConverter_TxtBeforeT.txt",
        "DOZConverter_TxtAfterT.txt", "DOZConverter_TxtEnd.txt"}) {
    nelvo::test::RemoveAppDataFile(name);
  }
}

// With two whole and three decimal digits and leading zeroes left out, X10500 is 10.5 and Y5000 is
// 5.
const V cMetricBoard = {"M48", "METRIC", "T1C0.800", "%", "T1", "X10500Y5000", "M30"};

class ExcellonDialogModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::SetDecimalSeparator('.');
    RemoveSettings();
  }
  void TearDown() override {
    RemoveSettings();
    platform::SetDecimalSeparator('.');
    std::error_code error;
    // A conversion that cannot write beside its input saves under Examples, which the temporary
    // folder does not clean up.
    fs::remove_all(core::AppDataDir() + "Examples", error);
  }
  // The options of the board tests, handed over as the fields would.
  static void prepare(TExcellonDialogModel& model) {
    TExcellonOptions& o = model.Options();
    o.leftDigits = 2;
    o.rightDigits = 3;
    o.dataFormat = TExcellonFileReader::tzLeadingZeroesSupressed;
    o.zUp = 3;
    o.zDown = -1;
    // Setting fields alone leaves the reader as it was; this passes them on before an input is
    // chosen.
    model.HandOver();
  }
  std::string choose(TExcellonDialogModel& model, const V& lines,
                     const std::string& name = "board.drl") {
    const fs::path file = dir / name;
    nelvo::test::WriteText(file, nelvo::test::Joined(lines));
    // The answer must be queued before ChooseInput asks for it.
    chooser.answers.push_back(file.string());
    model.ChooseInput(chooser);
    return file.string();
  }
  static bool has(const V& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  nelvo::test::TempDir dir;
  test::ScriptedFileChooser chooser;
  nelvo::test::ErrorRecorder errors;
};

TEST_F(ExcellonDialogModelTest, AFirstOpeningShowsTheReaderDefaults) {
  TExcellonDialogModel model;
  const TExcellonOptions& o = model.Options();
  // Loading without a settings file gives 0 here, although a reader that has loaded nothing starts
  // with a zUp of 3.
  EXPECT_EQ(o.zUp, 0);
  EXPECT_EQ(o.zDown, 0);
  EXPECT_EQ(o.txtStartup, V{"; Insert G-code for startup here"});
  EXPECT_EQ(o.txtEnd, V{"; Insert G-code for end of file here"});
  EXPECT_FALSE(o.loadToolFileAfterConversion);
  EXPECT_EQ(model.DecimalPoints(), (V{",", "."}));
  EXPECT_EQ(model.DecimalPointIdx(), 0);
  EXPECT_TRUE(model.InFileName().empty());
  EXPECT_TRUE(errors.texts.empty());
}

TEST_F(ExcellonDialogModelTest, ConvertsWithTheCommaAndWritesTheToolTableBeside) {
  {
    TExcellonDialogModel model;
    // Index 0, the comma, is in force as soon as the model exists, before any conversion.
    EXPECT_EQ(platform::DecimalSeparator(), ',');
    prepare(model);
    const std::string file = choose(model, cMetricBoard);
    // Until a conversion has run, the name shown ends in _Tool.ini; the run changes it to the
    // _ToolList.txt it writes.
    EXPECT_EQ(model.ToolListFilename(), (dir / "board_Tool.ini").string());
    ASSERT_EQ(model.Convert(), TRunResult::Saved);
    EXPECT_TRUE(has(model.OutFile(), "N00050 G00 X10,5 Y5 Z0"));
    const std::string tools = (dir / "board_ToolList.txt").string();
    EXPECT_EQ(model.ToolListFilename(), tools);
    EXPECT_EQ(ToolListFileName(model.OutFileName()), tools);
    const V& info = model.Info();
    ASSERT_GE(info.size(), 3u);
    EXPECT_EQ(info[info.size() - 3], "Save output file to " + (dir / "board.CNC").string());
    EXPECT_EQ(info[info.size() - 2], "Save tools to file " + tools);
    EXPECT_EQ(info.back(), "Conversion successfully done..");
    // The table keeps the point in 0.8 although the program written in the same run has X10,5.
    EXPECT_EQ(platform::IniFile(tools).ReadString("Tools", "T01_Diameter", ""), "0.8");
    EXPECT_EQ(model.Reader().InfileName(), file);
    // Set after the conversion, so only the model's destruction can have stored it.
    model.Options().loadToolFileAfterConversion = true;
  }
  EXPECT_EQ(platform::DecimalSeparator(), '.');
  EXPECT_TRUE(ReadLoadToolFileAfterConversion());
  TExcellonDialogModel next;
  EXPECT_TRUE(next.Options().loadToolFileAfterConversion);
  EXPECT_EQ(next.InFileName(), (dir / "board.drl").string());
  EXPECT_EQ(next.OutFileName(), (dir / "board.CNC").string());
}

TEST_F(ExcellonDialogModelTest, EveryConversionHandsOverEveryField) {
  TExcellonDialogModel model;
  prepare(model);
  model.SetDecimalPointIdx(1);
  choose(model, cMetricBoard);
  // Typed, never left: the conversion takes it all the same.
  model.Options().zDown = -2;
  // HandOver is not called again after these changes, so Convert has to do it. The scale is capped
  // on its way to the reader: 20000 arrives as 10000.
  model.Options().scale = 20000;
  ASSERT_EQ(model.Convert(), TRunResult::Saved);
  EXPECT_TRUE(has(model.OutFile(), "N00060 G01 Z-2"));
  EXPECT_EQ(model.Reader().Scale(), 10000);
}

TEST_F(ExcellonDialogModelTest, AnEmptiedStartSnippetIsStoredOnlyAfterAConversion) {
  {
    TExcellonDialogModel model;
    // Destroying the model without a conversion does not store the cleared snippet, so the next
    // model shows the default text again.
    model.Options().txtStartup.clear();
  }
  TExcellonDialogModel kept;
  EXPECT_EQ(kept.Options().txtStartup, V{"; Insert G-code for startup here"});
  {
    TExcellonDialogModel model;
    prepare(model);
    choose(model, cMetricBoard);
    model.Options().txtStartup.clear();
    ASSERT_EQ(model.Convert(), TRunResult::Saved);
    EXPECT_FALSE(has(model.OutFile(), "N00000 ; Insert G-code for startup here"));
  }
  TExcellonDialogModel emptied;
  // A stored empty snippet must stay empty and not be taken for a missing one, which would bring
  // the default back.
  EXPECT_TRUE(emptied.Options().txtStartup.empty());
}

TEST_F(ExcellonDialogModelTest, AFailedToolTableWriteIsReportedWithoutSuccessLines) {
  TExcellonDialogModel model;
  prepare(model);
  choose(model, cMetricBoard);
  // A folder under the table's name makes only the second write fail. The program is saved by then
  // and stays, so the memo ends with its save line.
  fs::create_directory(dir / "board_ToolList.txt");
  EXPECT_EQ(model.Convert(), TRunResult::SaveFailed);
  EXPECT_EQ(errors.texts.size(), 1u);
  EXPECT_TRUE(fs::exists(dir / "board.CNC"));
  // Searching backwards from position 0 can match only at the start of the line.
  EXPECT_NE(model.Info().back().rfind("Save output file to ", 0), std::string::npos);
  EXPECT_FALSE(has(model.Info(), "Conversion successfully done.."));
}

TEST_F(ExcellonDialogModelTest, AFailedConversionWritesNothing) {
  TExcellonDialogModel model;
  prepare(model);
  // A negative tool number is refused while the header is read.
  choose(model, {"M48", "T-5C1", "%", "X1000Y1000"});
  // Counting starts here so that the two reports below come from Convert alone.
  errors.texts.clear();
  EXPECT_EQ(model.Convert(), TRunResult::ConverterFailed);
  EXPECT_EQ(errors.texts.size(), 2u);
  EXPECT_EQ(model.Info().back(), "Error on processing Excellon file");
  EXPECT_FALSE(fs::exists(dir / "board.CNC"));
  EXPECT_FALSE(fs::exists(dir / "board_ToolList.txt"));
}

}  // namespace
}  // namespace nelvo::import
