/*
 * Feeds small drill files to the reader and compares the CNC program and messages it produces.
 * Loading a file first reads the header for unit, coordinate type and tools, then turns the body
 * into numbered lines behind a fixed header; the result is 0 on success and 1 on failure. Options
 * stay in the reader from one conversion to the next, while unit, coordinate type and line numbers
 * start over. The chosen decimal separator is process-wide, so tests set it back. The last tests
 * cover storing and loading the settings.
 */
#include "import/ExcellonFileReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "import/ExcellonSettings.h"
#include "platform/Exceptions.h"
#include "platform/FloatText.h"
#include "platform/IniFile.h"
#include "tests/import/ImportTestSupport.h"
#include "tests/support/TempDir.h"

namespace nelvo::import {
namespace {

using test::Joined;
using V = std::vector<std::string>;

// Length of the fixed comment block at the top of each program; the helpers cut it off so that
// expected programs begin with the startup snippet.
constexpr size_t cHeaderLines = 8;

void RemoveSettings() {
  for (const char* name :
       {"DOZConverter.ini", "DOZConverter_TxtStartup.txt", "DOZConverter_TxtBeforeT.txt",
        "DOZConverter_TxtAfterT.txt", "DOZConverter_TxtEnd.txt"}) {
    test::RemoveAppDataFile(name);
  }
}

// With the fixture's 2:3 digits and leading zeroes left out, X10000 is 10.000 and Y5000 is 5.000.
// The "TZ" after the comma comes out as a header comment of its own.
const V cBoard = {"M48", "METRIC,TZ", "T1C0.800", "%", "T1", "X10000Y5000", "M30"};

// What the board file gives after the fixed header with the standard options.
const V cBoardProgram = {"N00000 ; Insert G-code for startup here",
                         "; TZ   ; Tool-definition",
                         "; T1  C0.800   ; Tool-definition",
                         "; % End of header definition",
                         "",
                         "N00020 ; Insert G-code before tool change here",
                         "N00030 T1",
                         "N00040 ; Insert G-code after tool change here",
                         "N00050 G00 X10 Y5 Z0",
                         "N00060 G01 Z-1",
                         "N00070 G00 Z3",
                         "N00080 ; Insert G-code for end of file here",
                         "N00090 M30",
                         "N00100 ; Insert G-code for end of file here"};

class ExcellonFileReaderTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::SetDecimalSeparator('.');
    RemoveSettings();
    // Loading comes before the setters because it overwrites the options, and with no settings
    // file it also puts the comma in force; the next line switches back to the point.
    reader.LoadSettings();
    reader.SetDecimalPointIdx(1);
    reader.SetLeftDigits(2);
    reader.SetRightDigits(3);
    reader.SetDataFormat(TExcellonFileReader::tzLeadingZeroesSupressed);
    reader.SetzUp(3);
    reader.SetzDown(-1);
    reader.SetZOffsett(0);
    reader.SetDebug(&info);
  }
  void TearDown() override {
    RemoveSettings();
    platform::SetDecimalSeparator('.');
  }

  int32_t Run(const V& lines) {
    test::WriteText(input(), Joined(lines));
    // The sink only collects, so it is emptied to let a test compare the messages of one
    // conversion.
    info.lines.clear();
    return reader.LoadFromFile(input().string());
  }
  // The program after the fixed header.
  V Convert(const V& lines) {
    // A function that returns a value cannot use ASSERT, so a failed run is noted here and the
    // output is handed on all the same.
    EXPECT_EQ(Run(lines), 0) << lines.front();
    const V& out = reader.Outfile();
    // After a failure the output may be shorter than the fixed header; cutting it then would form
    // an iterator past the end.
    return out.size() < cHeaderLines ? V{} : V(out.begin() + cHeaderLines, out.end());
  }
  bool Has(const V& lines, const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  std::filesystem::path input() const { return dir / "board.drl"; }

  test::TempDir dir;
  TExcellonFileReader reader;
  test::RecordingSink info;
};

TEST_F(ExcellonFileReaderTest, ConvertsABoardWithHeaderSnippetsAndHoles) {
  ASSERT_EQ(Run(cBoard), 0);
  const V& out = reader.Outfile();
  ASSERT_EQ(out.size(), cHeaderLines + cBoardProgram.size());
  EXPECT_EQ(out[0], "; NELVO CNC");
  EXPECT_EQ(out[1], "; Conversion of file: " + input().string() + " to CNC-code");
  EXPECT_EQ(out[6], "; " + std::string(46, '-'));
  EXPECT_EQ(out[7], ";");
  EXPECT_EQ(V(out.begin() + cHeaderLines, out.end()), cBoardProgram);
  EXPECT_EQ(info.lines, V{"Found 1 tools"});
  EXPECT_EQ(reader.Measure(), TExcellonFileReader::sfMETRIC);
  EXPECT_EQ(reader.HeaderFound(), 1);
  EXPECT_TRUE(reader.Tool(1).found);
  EXPECT_DOUBLE_EQ(reader.Tool(1).Diameter, 0.8);
  EXPECT_FALSE(reader.Tool(0).found);
  // A second conversion numbers from N00000 again.
  EXPECT_EQ(Convert(cBoard), cBoardProgram);
}

// With the cycle on, the startup part gains one G81 line holding depth -1, retract height 3, one
// hit and feed 50, and each hole needs a single G79 instead of three moves.
TEST_F(ExcellonFileReaderTest, TheCycleDrillsEachHoleWithOneCall) {
  reader.SetG81Enabled(true);
  const V program = Convert(cBoard);
  // N00010 belongs to the cycle line. Without the cycle the number is skipped, as the jump from
  // N00000 to N00020 in the board program shows, so the hole is N00050 either way.
  EXPECT_EQ(program[5], "N00010 G81 Z-1 B3 H1 F50");
  EXPECT_TRUE(Has(program, "N00050 G79 X10 Y5 Z0"));
  EXPECT_FALSE(Has(program, "N00060 G01 Z-1"));
}

TEST_F(ExcellonFileReaderTest, DigitFormatsMirrorScaleAndRelativeCoordinates) {
  struct Case {
    const char* what;
    std::function<void(TExcellonFileReader&)> options;
    V body;
    std::string hole;
  };
  // The same digits 1230 give 12.3 when counted from the left (two whole digits first) and 1.23
  // when counted from the right (last three are decimals). A number with its own point is taken as
  // written, whatever the digit format. No case defines or calls a tool; holes are drilled without
  // one.
  const std::vector<Case> cases = {
      {"trailing zeroes",
       [](auto& r) { r.SetDataFormat(TExcellonFileReader::tzTrailingZeroesSupressed); },
       {"X-1230"},
       "N00020 G00 X-12.3 Y0 Z0"},
      {"leading zeroes", [](auto&) {}, {"X-1230"}, "N00020 G00 X-1.23 Y0 Z0"},
      {"kept zeroes",
       [](auto& r) { r.SetDataFormat(TExcellonFileReader::tzKeepLeadingAndTrailingZeroes); },
       {"Y7500"},
       "N00020 G00 X0 Y7.5 Z0"},
      {"decimal point",
       [](auto& r) { r.SetRightDigits(0); },
       {"X105.41"},
       "N00020 G00 X105.41 Y0 Z0"},
      {"mirror",
       [](auto& r) {
         r.SetMirrorX(true);
         // Mirroring comes before the offset: -10 + 100 is 90, while the other order would give
         // -110.
         r.SetXOffsett(100);
       },
       {"X10000"},
       "N00020 G00 X90 Y0 Z0"},
      {"scale", [](auto& r) { r.SetScale(2); }, {"X10000"}, "N00020 G00 X20 Y0 Z0"},
      {"trailing blank", [](auto&) {}, {"X10000 "}, "N00020 G00 X10 Y0 Z0"},
  };
  for (const Case& c : cases) {
    // Running SetUp again loads the defaults, so mirror, offset or scale of one case does not
    // reach the next.
    SetUp();
    c.options(reader);
    V file = {"M48", "METRIC", "%"};
    file.insert(file.end(), c.body.begin(), c.body.end());
    EXPECT_TRUE(Has(Convert(file), c.hole)) << c.what;
  }
}

TEST_F(ExcellonFileReaderTest, ADigitFormatWarningComesOncePerConversion) {
  reader.SetDataFormat(TExcellonFileReader::tzTrailingZeroesSupressed);
  // Six digits do not fit the 2:3 format. The value is still used, with its last three digits as
  // decimals, and the second such line brings no further warning. Messages count lines from 0, so
  // the fourth line is reported as 3.
  const V program = Convert({"M48", "METRIC", "%", "X-123456", "X-123456"});
  EXPECT_TRUE(Has(program, "N00020 G00 X-123.456 Y0 Z0"));
  EXPECT_EQ(info.lines,
            (V{"Found 0 tools",
               "Warning in Line 3: Input data format exceeds your specified data format  2:3, "
               "input data: -123456",
               "please change input data format specification"}));
  // Three messages again, not one, show that the warning is armed anew for each conversion.
  Convert({"M48", "METRIC", "%", "X-123456"});
  EXPECT_EQ(info.lines.size(), 3u);
}

TEST_F(ExcellonFileReaderTest, UnitAndCoordinateTypeStartAfreshEachConversion) {
  const V relative = Convert({"M48", "METRIC", "G91", "%", "X1000", "X1000"});
  EXPECT_TRUE(Has(relative, "N00020 G00 X1 Y0 Z0"));
  // The two relative steps of 1 add up to 2, and Y is left out because the line does not name it.
  EXPECT_TRUE(Has(relative, "N00050 G00 X2 Z0"));
  EXPECT_TRUE(Has(info.lines, "Corrdinate type = relative corrdinates"));

  // Neither METRIC nor G91 here: inch and absolute, as in a first conversion.
  const V inch = Convert({"M48", "T01C0.0315", "%", "X1000", "X1000"});
  // Inches become millimetres: 0.0315 times 25.4 is 0.8001.
  EXPECT_DOUBLE_EQ(reader.Tool(1).Diameter, 0.8001);
  // One inch is 25.4. The second X1000 lands on the same value, not on 50.8, so coordinates are
  // absolute again.
  EXPECT_TRUE(Has(inch, "N00020 G00 X25.4 Y0 Z0"));
  EXPECT_TRUE(Has(inch, "N00050 G00 X25.4 Z0"));
}

// A coordinate word without a readable number spoils its whole line, even when the other axis is
// fine. Each line pairs the input with the word that the program must name as unknown.
TEST_F(ExcellonFileReaderTest, AMalformedCoordinateDrillsNothing) {
  const std::vector<std::pair<std::string, std::string>> lines = {
      {"X Y5000", "X"},      {"X-Y5000", "X-"},    {"X1.2.3Y5000", "X1.2.3"},
      {"X1-2Y5000", "X1-2"}, {"XY5000", "XY5000"}, {"Y5000X", "X"}};
  for (const auto& [line, word] : lines) {
    const V program = Convert({"M48", "METRIC", "%", "X10000", line});
    // The good hole before it takes N00020 to N00040, so the refused line comes at N00050.
    EXPECT_TRUE(Has(program, "N00050  ; unknown command " + word)) << line;
    // Only rapid moves in X or Y count, so the retracting "G00 Z3" does not make a hole count
    // twice.
    const size_t holes = std::count_if(program.begin(), program.end(), [](const std::string& l) {
      return l.find("G00 X") != std::string::npos || l.find("G00 Y") != std::string::npos;
    });
    EXPECT_EQ(holes, 1u) << line;
  }
  // The position stays where the last good hole left it.
  reader.SetCoordinateType(TExcellonFileReader::ctRelativeCoordinate);
  // The first X1000 leads to 1. Had the refused line moved the position, the last step of 1 would
  // not end at 2.
  const V program = Convert({"M48", "METRIC", "G91", "%", "X1000", "X1.2.3Y5", "X1000"});
  EXPECT_TRUE(Has(program, "N00060 G00 X2 Z0"));
}

// Drilling at a value cut down to some bound would put a hole in the wrong place, so the line is
// dropped, Y1 included, and the program carries only a comment.
TEST_F(ExcellonFileReaderTest, ACoordinateBeyondTheLimitDrillsNothingAndIsReported) {
  reader.SetDataFormat(TExcellonFileReader::tzTrailingZeroesSupressed);
  const V program = Convert({"M48", "METRIC,TZ", "%", "X99999999999999999999Y1", "X10Y20"});
  EXPECT_TRUE(Has(program, "N00020  ; unknown command X99999999999999999999")) << Joined(program);
  EXPECT_FALSE(std::any_of(program.begin(), program.end(), [](const std::string& line) {
    return line.find("X1000000") != std::string::npos;
  })) << Joined(program);
  // The refused line used up N00020. As it drilled nothing, this is still the first hole and names
  // both axes.
  EXPECT_TRUE(Has(program, "N00030 G00 X10 Y20 Z0")) << Joined(program);
  EXPECT_TRUE(Has(info.lines, "Error in line 3: coordinate out of range X99999999999999999999"))
      << Joined(info.lines);
  // What scale and offset make of a coordinate counts, too.
  reader.SetDataFormat(TExcellonFileReader::tzLeadingZeroesSupressed);
  // The coordinate itself is a harmless 2, but scaled by a million it becomes 2000000, so the
  // limit has to be applied to the computed value.
  reader.SetScale(1e6);
  const V scaled = Convert({"M48", "METRIC", "%", "X2000Y1000"});
  EXPECT_TRUE(Has(scaled, "N00020  ; unknown command X2000")) << Joined(scaled);
  EXPECT_FALSE(std::any_of(scaled.begin(), scaled.end(), [](const std::string& line) {
    // No rapid move at all may appear, since this line is the only one in the body.
    return line.find("G00 ") != std::string::npos;
  })) << Joined(scaled);
}

// The first hole names both axes, so its place does not depend on where the machine stands. The
// axis missing from the file counts as 0 plus its offset: Y7500 alone gives X0 Y9.5 with an offset
// of 2. Later holes name only the axes found in their line.
TEST_F(ExcellonFileReaderTest, TheFirstHoleNamesXAndY) {
  reader.SetYOffsett(2);
  const V program = Convert({"M48", "METRIC", "%", "Y7500", "Y5000", "X1000"});
  EXPECT_TRUE(Has(program, "N00020 G00 X0 Y9.5 Z0")) << Joined(program);
  EXPECT_TRUE(Has(program, "N00050 G00 Y7 Z0")) << Joined(program);
  EXPECT_TRUE(Has(program, "N00080 G00 X1 Z0")) << Joined(program);
  reader.SetG81Enabled(true);
  // The cycle call follows the same rule: Y is not in the file, and its offset of 2 is written
  // out.
  EXPECT_TRUE(Has(Convert({"M48", "METRIC", "%", "X1000"}), "N00020 G79 X1 Y2 Z0"));
}

TEST_F(ExcellonFileReaderTest, HeaderWords) {
  // M95 ends this header in place of "%". Words the converter has no use for are kept in the
  // program as comments, and a tool line is split into its words.
  const V program = Convert(
      {"M48", "METRIC", "M47", "VER,1", "FMAT,2", "G90", "T2C1.0F200S65H3", "M95", "X1000"});
  EXPECT_TRUE(Has(program, "N00020 ; M47 command not implemented in DOZ"));
  EXPECT_TRUE(Has(program, "; VER not implemented"));
  EXPECT_TRUE(Has(program, "; T2  C1.0  F200  S65  H3   ; Tool-definition"));
  EXPECT_TRUE(Has(program, "; H3 not implemented"));
  EXPECT_TRUE(Has(program, "; M95"));
  // The M47 comment has taken N00020, which moves the first hole on to N00030.
  EXPECT_TRUE(Has(program, "N00030 G00 X1 Y0 Z0"));
  EXPECT_EQ(reader.Tool(2).speed, 65);
  EXPECT_EQ(reader.Tool(2).feed, 200);
  EXPECT_TRUE(Has(info.lines, "Coordinate type absolute coordiantes (standard)"));

  // The later unit word wins: M72 overrides M71, so 0.1 is read as inches and gives 2.54.
  const V units = Convert({"M48", "M71", "M72", "T1C0.1", "%", "X1"});
  EXPECT_TRUE(Has(units, "; M71"));
  EXPECT_TRUE(Has(units, "; M72 Attention tool diameter indicated in inches"));
  EXPECT_DOUBLE_EQ(reader.Tool(1).Diameter, 2.54);
}

TEST_F(ExcellonFileReaderTest, AnErrorInAHeaderWordFailsTheConversion) {
  // Speed and feed must be whole numbers, and a tool number may be neither negative nor as high as
  // 200.
  for (const char* line : {"T1C0.8S12.5", "T-5C1", "T200C1", "T1F1.5"}) {
    // A new recorder for each line keeps the count at the two reports of one failure, class name
    // first and message second.
    test::ErrorRecorder boxes;
    EXPECT_EQ(Run({"M48", line, "%", "X1000"}), 1) << line;
    ASSERT_EQ(boxes.texts.size(), 2u) << line;
    EXPECT_TRUE(boxes.texts[0].starts_with("Exception class name = E")) << boxes.texts[0];
    EXPECT_TRUE(boxes.texts[1].starts_with("Exception message = ")) << boxes.texts[1];
    EXPECT_EQ(info.lines,
              (V{"Warning in Line 1: Parameter count out of bounds:  " + std::string(line),
                 "No Excellon header information found.."}));
  }
}

TEST_F(ExcellonFileReaderTest, ALineTheSplitterRefusesFailsTheConversion) {
  std::string twenty;
  for (int i = 0; i < 20; ++i)
    twenty += "X1 ";
  // Seven characters and 293 more make a line of 300, while the other refused line is short but
  // holds twenty words.
  const std::string longLine = "X1000 ;" + std::string(293, 'x');
  for (const std::string& line : {longLine, twenty}) {
    // In the body the conversion stops at the bad line, and the message quotes it in full with its
    // number counted from 0.
    EXPECT_EQ(Run({"M48", "METRIC", "%", "X1000", line, "X2000"}), 1);
    EXPECT_EQ(info.lines.back(), "Error in line 4 Line: " + line);
    // The same line inside the header gives another message, followed by the one for a missing
    // header.
    EXPECT_EQ(Run({"M48", line, "%", "X1000"}), 1);
    EXPECT_EQ(info.lines, (V{"Error on processing line 1 Line: " + line,
                             "No Excellon header information found.."}));
  }
}

// A missing file, an empty one and one that ends with its header all give result 1, so a caller
// need not inspect the output to notice them.
TEST_F(ExcellonFileReaderTest, FilesThatCannotBeConverted) {
  EXPECT_EQ(reader.LoadFromFile((dir / "missing.drl").string()), 1);
  EXPECT_EQ(info.lines, V{"Can not find file"});
  test::WriteText(input(), "");
  // LoadFromFile is called directly here, without the helper that empties the sink.
  info.lines.clear();
  EXPECT_EQ(reader.LoadFromFile(input().string()), 1);
  EXPECT_EQ(info.lines, V{"No Excellon header information found.."});
  // Nothing after the end of the header.
  EXPECT_EQ(Run({"M48", "T1C1", "%"}), 1);
}

TEST_F(ExcellonFileReaderTest, AFileNameWithALineBreakStaysInItsComment) {
  // A file name may contain a line break on Linux. Copied as it is, the rest of the name would
  // stand on a line of its own and be read as a move; a question mark takes its place.
  const auto odd = dir / "two\nG00 Z-50.drl";
  test::WriteText(odd, "M48\n%\nX1\n");
  ASSERT_EQ(reader.LoadFromFile(odd.string()), 0);
  EXPECT_EQ(reader.Outfile()[1],
            "; Conversion of file: " + dir.str() + "two?G00 Z-50.drl to CNC-code");
}

TEST_F(ExcellonFileReaderTest, BodyWords) {
  reader.SetAddLineNumber(false);
  // With numbering off, a line starts with its own text; an unknown command then begins with the
  // blank that otherwise follows the number.
  const V program = Convert({"M48", "METRIC", "%", "G05", "M47", "T02", "X1000", "M30"});
  EXPECT_TRUE(std::none_of(program.begin(), program.end(),
                           [](const std::string& l) { return l.starts_with("N"); }));
  EXPECT_TRUE(Has(program, " ; unknown command G05"));
  EXPECT_TRUE(Has(program, " ; unknown command M47"));
  EXPECT_TRUE(Has(program, "T02"));
  // The end snippet before M30 and once more at the end of the file.
  EXPECT_EQ(std::count(program.begin(), program.end(), "; Insert G-code for end of file here"), 2);
  EXPECT_EQ(program.back(), "; Insert G-code for end of file here");
}

// Without "%" or M95 the header pass runs to the end of the file, and the body pass then starts
// again at the top. So X1000 appears once as a header comment and once as a hole, and METRIC,
// understood in the first pass, is an unknown command in the second.
TEST_F(ExcellonFileReaderTest, AFileWithoutEndOfHeaderIsReadTwice) {
  const V program = Convert({"METRIC", "X1000", "Q1"});
  EXPECT_TRUE(Has(program, "; X1000 not implemented"));
  EXPECT_TRUE(Has(program, "; Q1 not implemented"));
  EXPECT_TRUE(Has(program, "N00020  ; unknown command METRIC"));
  // METRIC still took effect in the header pass: the hole is at 1, not at 25.4.
  EXPECT_TRUE(Has(program, "N00030 G00 X1 Y0 Z0"));
}

TEST_F(ExcellonFileReaderTest, TheToolTableHoldsTheFoundToolsWithPoints) {
  reader.SetDecimalPointIdx(0);
  ASSERT_EQ(Run({"M48", "METRIC", "T1C0.8F200S65", "T2F300", "T3C1.25", "%", "T1", "X1000"}), 0);
  EXPECT_EQ(platform::DecimalSeparator(), ',');
  const auto table = dir / "board_ToolList.txt";
  // The comma in force must neither reach the table nor be changed by writing it, hence the check
  // of the separator before and after.
  reader.SaveToolsToFile(table.string());
  EXPECT_EQ(platform::DecimalSeparator(), ',');
  // T2 has no diameter and is left out. T3 gives only its diameter, so feed 100, speed 5000 and
  // height 20 are filled in.
  EXPECT_EQ(test::ReadText(table),
            "[Tools]\n"
            "T01_Name=Tool1\nT01_Diameter=0.8\nT01_Height=20\nT01_Feed=200\nT01_Speed=65\n"
            "T01_KorrX=0.00\nT01_KorrY=0.00\nT01_Flags=0\n"
            "T03_Name=Tool3\nT03_Diameter=1.25\nT03_Height=20\nT03_Feed=100\nT03_Speed=5000\n"
            "T03_KorrX=0.00\nT03_KorrY=0.00\nT03_Flags=0\n\n");
  // A file that cannot be written raises for the dialog to report.
  EXPECT_THROW(reader.SaveToolsToFile((dir / "no" / "such.txt").string()), platform::EIniFileError);
}

TEST_F(ExcellonFileReaderTest, TheSeparatorInForceFormsTheNumbers) {
  reader.SetDecimalPointIdx(0);
  // A depth with a fraction shows that options, like coordinates, are written with the comma.
  reader.SetzDown(-1.5);
  const V program = Convert({"M48", "METRIC", "%", "X10500Y5000"});
  EXPECT_TRUE(Has(program, "N00020 G00 X10,5 Y5 Z0"));
  EXPECT_TRUE(Has(program, "N00030 G01 Z-1,5"));
}

TEST(ExcellonSettingsTest, StoresAndLoadsSettingsAndSnippets) {
  RemoveSettings();
  platform::SetDecimalSeparator('.');
  {
    TExcellonFileReader fresh;
    fresh.LoadSettings();
    EXPECT_DOUBLE_EQ(fresh.zUp(), 0);
    EXPECT_DOUBLE_EQ(fresh.zDown(), 0);
    EXPECT_EQ(fresh.RightDigits(), 2);
    EXPECT_EQ(fresh.DrillFeed(), 50);
    EXPECT_EQ(fresh.TxtStartup(), V{"; Insert G-code for startup here"});
    EXPECT_EQ(fresh.TxtAfterToolChange(), V{"; Insert G-code after tool change here"});
    // Index 0 is the comma.
    EXPECT_EQ(platform::DecimalSeparator(), ',');
  }
  // Written to the same settings file before the reader stores its own values; the checks below
  // make sure that storing keeps it.
  WriteLoadToolFileAfterConversion(true);
  TExcellonFileReader reader;
  reader.SetXOffsett(1.5);
  reader.SetzDown(-2);
  reader.SetRightDigits(4);
  reader.SetDataFormat(TExcellonFileReader::tzTrailingZeroesSupressed);
  reader.SetHitCount(3);
  reader.SetInfileName("/jobs/board.drl");
  reader.SetDecimalPointIdx(1);
  const V empty;
  const V start = {"G17", "; warm up"};
  // Both the empty list and the null pointer for the end snippet read back as empty below, not as
  // the default text.
  reader.SaveCodeSnippets(&start, nullptr, &empty, nullptr);
  reader.StoreSettings();
  const std::string text = test::ReadText(ExcellonSettingsFile());
  EXPECT_LT(text.find("LoadToolFileAfterConversion=1"), text.find("XOffsett=1.5"));
  EXPECT_LT(text.find("ZeroesDataFormat=2"), text.find("DrillFeed="));
  EXPECT_LT(text.find("LastInFile=/jobs/board.drl"), text.find("DecimalPointIdx=1"));

  // The stored index 1 must leave the point in force after loading, where the first block's
  // default of 0 gave the comma.
  platform::SetDecimalSeparator('.');
  TExcellonFileReader next;
  next.LoadSettings();
  EXPECT_DOUBLE_EQ(next.XOffsett(), 1.5);
  EXPECT_DOUBLE_EQ(next.zDown(), -2);
  EXPECT_EQ(next.RightDigits(), 4);
  EXPECT_EQ(next.DataFormat(), TExcellonFileReader::tzTrailingZeroesSupressed);
  EXPECT_EQ(next.HitCount(), 3);
  // The cycle line is built from the loaded values: depth -2 and three hits. F0 comes from a
  // reader that stored without ever loading; loading with no file would have given a feed of 50.
  EXPECT_TRUE(next.G81Str().ends_with(" G81 Z-2 B3 H3 F0")) << next.G81Str();
  EXPECT_EQ(next.InfileName(), "/jobs/board.drl");
  EXPECT_EQ(next.TxtStartup(), start);
  EXPECT_EQ(next.TxtAfterToolChange(), empty);
  EXPECT_EQ(next.TxtEnd(), V{});
  EXPECT_EQ(platform::DecimalSeparator(), '.');
  EXPECT_TRUE(ReadLoadToolFileAfterConversion());
  // These tests have no fixture to clean up after them, so files and separator are put back here.
  RemoveSettings();
  platform::SetDecimalSeparator('.');
}

TEST(ExcellonSettingsTest, AnUnreadableSettingsFileIsReportedAndChangesNothing) {
  RemoveSettings();
  // A folder in the place of the settings file makes both reading and writing it fail.
  std::filesystem::create_directory(ExcellonSettingsFile());
  test::ErrorRecorder boxes;
  TExcellonFileReader reader;
  reader.LoadSettings();
  // The height of 3 is the one the reader was constructed with; a load that went through without a
  // file would have set it to 0.
  EXPECT_DOUBLE_EQ(reader.zUp(), 3);
  reader.StoreSettings();
  // Loading and storing each report twice, a class name and a message, and neither lets the
  // exception out.
  EXPECT_EQ(boxes.texts.size(), 4u);
  EXPECT_EQ(boxes.texts[0], "Exception class name = EIniFileError");
  std::filesystem::remove(ExcellonSettingsFile());
  RemoveSettings();
}

}  // namespace
}  // namespace nelvo::import
