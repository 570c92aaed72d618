/*
 * Converts small Isel programs with TIselReader and compares the G-code, the log entries and the
 * stored settings with exact texts. Input goes through a file, LoadFromFile does the whole
 * conversion, and the result is read from OutFile, where five header lines come before the
 * program. A test may convert several times with one reader, which also shows that position, line
 * number and output start afresh. The last two tests have no fixture and deal with the settings
 * file alone, so they remove it themselves.
 */
#include "import/IselReader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "import/IselSettings.h"
#include "platform/Exceptions.h"
#include "platform/FloatText.h"
#include "tests/import/ImportTestSupport.h"
#include "tests/support/TempDir.h"

namespace nelvo::import {
namespace {

using test::Joined;

// Header lines are indexes 0 to 4, the last being the dashed rule; the program starts at index 5.
constexpr size_t cHeaderLines = 5;

class IselReaderTest : public ::testing::Test {
protected:
  // The program lines after the header.
  std::vector<std::string> Convert(const std::vector<std::string>& lines) {
    // The same file and the same reader serve every call in a test, so anything carried over from
    // an earlier conversion would show up in the later result.
    test::WriteText(input(), Joined(lines));
    // A fatal assertion needs a function returning void, so a failure here is recorded and the
    // helper goes on.
    EXPECT_EQ(reader.LoadFromFile(input().string()), 0);
    const auto& out = reader.OutFile();
    // Without this check an empty output would put the start of the range behind its end.
    if (out.size() < cHeaderLines) {
      return {};
    }
    return {out.begin() + cHeaderLines, out.end()};
  }
  std::filesystem::path input() const { return dir / "part.ncp"; }

  test::TempDir dir;
  TIselReader reader;
  test::RecordingSink info;
};

TEST_F(IselReaderTest, ConvertsAProgramWithHeaderAndNumbers) {
  // MOVEREL adds to the position before: 10.0 + 0.5 gives X10.5. VEL is divided by 60 and rounded
  // to a whole number: 1000 / 60 = 16.67 gives F17.
  test::WriteText(input(), Joined({"FASTABS X10000 Y-2500", "MOVEREL X500", "VEL 1000",
                                   "SPINDLE CW RPM12000", "SPINDLE OFF", "COOLANT ON", "PROGEND"}));
  ASSERT_EQ(reader.LoadFromFile(input().string()), 0);
  const std::vector<std::string>& out = reader.OutFile();
  ASSERT_EQ(out.size(), cHeaderLines + 7);
  EXPECT_EQ(out[0], "; NELVO CNC system");
  EXPECT_EQ(out[1], "; CAM-Source: part.ncp");
  EXPECT_EQ(out[4], "; -------------------------------------");
  const std::vector<std::string> program(out.begin() + cHeaderLines, out.end());
  EXPECT_EQ(program, (std::vector<std::string>{"N00010 G00 X10.0 Y-2.5", "N00020 G01 X10.5",
                                               "N00030 F17", "N00040 S12000 M03", "N00050 M05",
                                               "N00060 M08", "N00070 M30"}));
  // The last number handed out, not the next one: seven lines in steps of 10 end at 70.
  EXPECT_EQ(reader.CurrentN(), 70);
}

TEST_F(IselReaderTest, OneLineConversions) {
  // Input lines and the complete program expected from them, header left out.
  struct Case {
    std::vector<std::string> input;
    std::vector<std::string> program;
  };
  // Arc centres come out relative to the start of the arc. CWABS gives an absolute centre, so from
  // X10 a centre at I5000 becomes 5 - 10 = -5.0, while CWREL and CCWREL give it relative already
  // and I5000 stays 5.0. A number in the input, as N50, is kept. PLANE XY writes nothing but uses
  // up a number, so the move after it is N00020; comments, blank lines and unknown commands use
  // none.
  const std::vector<Case> cases = {
      {{"IMF_PBL_V1.0", "FASTABS X0"},
       {";  Unknown or not supported command: IMF_PBL_V1.0", "N00010 G00 X0.0 Y0.0"}},
      {{"N50 FASTABS X0"}, {"N50 G00 X0.0 Y0.0"}},
      {{"CWABS I5000 J0 X10000 Y0"}, {"N00010 G02 I5.0 J0.0 X10.0 Y0.0"}},
      {{"FASTABS X10000", "CWABS X0 Y0 I5000 J0"},
       {"N00010 G00 X10.0 Y0.0", "N00020 G02 X0.0 Y0.0 I-5.0 J0.0"}},
      {{"FASTABS X10000", "CCWREL X-10000 Y10000 I-10000 J0"},
       {"N00010 G00 X10.0 Y0.0", "N00020 G03 X0.0 Y10.0 I-10.0 J0.0"}},
      {{"FASTABS X10000", "CWREL X10000 Y0 I5000 J0"},
       {"N00010 G00 X10.0 Y0.0", "N00020 G02 X20.0 Y0.0 I5.0 J0.0"}},
      {{"PLANE XZ"}, {"; Plane command not supported  ; PLANE XZ"}},
      {{"PLANE XY", "MOVEABS Z-1234"}, {"N00020 G01 Z-1.234"}},
      {{"SPINDLE CCW RPM8000", "COOLANT OFF", "GETTOOL 3"},
       {"N00010 S8000 M04", "N00020 M09", "N00030 T3"}},
      {{"; a comment", "", "   ", "FASTREL Z-500 ; down", "FASTABS"},
       {"N00010 G00 Z-0.5", "N00020 G00"}},
      {{"\tMOVEABS\tX1\tY2"}, {"N00010 G01 X0.001 Y0.002"}},
      // Only the first letter of a command folds to upper case.
      {{"moveabs x1500", "MOVEABS x1500"},
       {";  Unknown or not supported command: moveabs x1500", "N00010 G01 X1.5 Y0.0"}},
      // An unreadable number drops the command; the line becomes a comment.
      {{"FASTABS X1x0", "FASTABS X"},
       {";  Unknown or not supported command: FASTABS X1x0",
        ";  Unknown or not supported command: FASTABS X"}},
      {{"FASTABS X1000 WAIT 5"},
       {"N00010 G00 X1.0 Y0.0", ";  Unknown or not supported command: FASTABS X1000 WAIT 5"}},
      {{"@0 \"a text ; with a comment\" FASTABS X0"},
       {";  Unknown or not supported command: @0 \"a text ; with a comment\" FASTABS X0"}},
  };
  for (const Case& c : cases) {
    // All cases share one reader; the first input line in the message tells which one failed.
    EXPECT_EQ(Convert(c.input), c.program) << c.input.front();
  }
}

TEST_F(IselReaderTest, TheFirstMoveInThePlaneNamesXAndY) {
  // Z alone does not count as a move in the plane, so the Y move after it is the one that gets the
  // missing X0.0 appended. Later moves name just the axes they were given.
  EXPECT_EQ(Convert({"FASTREL Z5000", "FASTABS Y5000", "MOVEABS Y6000", "MOVEABS X1000"}),
            (std::vector<std::string>{"N00010 G00 Z5.0", "N00020 G00 Y5.0 X0.0", "N00030 G01 Y6.0",
                                      "N00040 G01 X1.0"}));
  EXPECT_EQ(Convert({"CWABS X1000 I500 J0"}),
            (std::vector<std::string>{"N00010 G02 X1.0 I0.5 J0.0 Y0.0"}));
}

TEST_F(IselReaderTest, EveryConversionStartsAtTheOrigin) {
  const std::vector<std::string> lines = {"MOVEREL X500 Y500", "CWABS X1000 Y0 I1000 J500"};
  const std::vector<std::string> first = Convert(lines);
  // The arc starts at 0.5, 0.5 and its absolute centre is 1.0, 0.5, which leaves I0.5 J0.0.
  EXPECT_EQ(first,
            (std::vector<std::string>{"N00010 G01 X0.5 Y0.5", "N00020 G02 X1.0 Y0.0 I0.5 J0.0"}));
  EXPECT_EQ(Convert(lines), first);
}

TEST_F(IselReaderTest, RefusedLinesAndBadIntegersGoToTheLog) {
  reader.SetDebug(&info);
  // 12 characters and 288 more make 300. The length is judged with the comment included, although
  // the command itself is short.
  const std::string longLine = "MOVEABS X1 ;" + std::string(288, 'x');
  ASSERT_EQ(longLine.size(), 300u);
  // The command and 20 parameters are 21 words, one more than a line may have.
  std::string manyWords = "MOVEABS";
  for (int i = 0; i < 20; ++i)
    manyWords += " X1";
  const auto program = Convert({"FASTABS X0", "MOVEABS X1000", longLine, manyWords, "VEL 12.5",
                                "SPINDLE CW RPMfast", "GETTOOL", "VEL 600"});
  // The two refused lines take no number, but the three with a bad integer use up N30, N40 and N50
  // without any output. That is why VEL 600 comes out as N00060.
  EXPECT_EQ(program,
            (std::vector<std::string>{"N00010 G00 X0.0 Y0.0", "N00020 G01 X1.0", "N00060 F10"}));
  ASSERT_EQ(info.lines.size(), 5u);
  EXPECT_EQ(info.lines[0],
            "Error in line N 20, line 3: Command " + longLine + " mal formded G-Code line");
  EXPECT_EQ(info.lines[1], "Warning 00323: Program line 00004: Command: " + manyWords +
                               " Parameter size exceeds allowed size");
  // The number is the one given last before the faulty line, so it is still 20 here, while the
  // source line has moved on to 5.
  EXPECT_EQ(info.lines[2],
            "Error in line N 20, line 5: Command VEL 12.5 Data mismatach of parameter for "
            "velocity");
  EXPECT_TRUE(
      info.lines[3].ends_with("SPINDLE CW RPMfast Data mismatach of parameter for velocity"));
  EXPECT_TRUE(info.lines[4].ends_with("GETTOOL Data mismatach of parameter for velocity"));
  // The next conversion shows only its own entries.
  info.lines.clear();
  Convert({"FASTABS X0"});
  EXPECT_TRUE(info.lines.empty());
}

TEST_F(IselReaderTest, ACoordinateBeyondTheLimitIsAnErrorOfItsLine) {
  reader.SetDebug(&info);
  // Exactly 1000000000 is still accepted and gives X1000000.0; one unit more by MOVEREL X1 is
  // refused. The refused first line neither takes a number nor counts as the first move, so the
  // next line is N00010 and still names Y0.0. An arc centre has to stay in range as well.
  const std::string huge = "FASTABS X99999999999999999999999 Y1";
  const auto program = Convert({huge, "MOVEABS X1000000000", "MOVEREL X1",
                                "CWABS X0 Y0 I-1000000000000 J0", "MOVEABS Y-1e400"});
  EXPECT_EQ(program,
            (std::vector<std::string>{
                ";  Unknown or not supported command: " + huge, "N00010 G01 X1000000.0 Y0.0",
                ";  Unknown or not supported command: MOVEREL X1",
                ";  Unknown or not supported command: CWABS X0 Y0 I-1000000000000 J0",
                ";  Unknown or not supported command: MOVEABS Y-1e400"}));
  // The number too big to be read at all stays an unreadable one.
  ASSERT_EQ(info.lines.size(), 3u);
  // N 0 because no line has been numbered yet.
  EXPECT_EQ(info.lines[0],
            "Error in line N 0, line 1: Command " + huge + " Coordinate out of range");
  EXPECT_TRUE(info.lines[1].ends_with("MOVEREL X1 Coordinate out of range"));
}

TEST_F(IselReaderTest, TheChosenSeparatorHoldsOnlyDuringAConversion) {
  platform::SetDecimalSeparator('.');
  reader.SetDecimalPointIdx(1);
  // The chosen separator is used for reading too: Y2,5 is 2.5, divided by 1000 is 0.0025, and
  // three decimals make it 0,003.
  EXPECT_EQ(Convert({"FASTABS X10000 Y2,5"}),
            (std::vector<std::string>{"N00010 G00 X10,0 Y0,003"}));
  EXPECT_EQ(platform::DecimalSeparator(), '.');

  // A failed read leaves neither the separator nor an earlier output behind.
  ASSERT_FALSE(reader.OutFile().empty());
  EXPECT_THROW(reader.LoadFromFile((dir / "missing.ncp").string()), platform::EStreamError);
  EXPECT_TRUE(reader.OutFile().empty());
  EXPECT_EQ(platform::DecimalSeparator(), '.');
}

TEST_F(IselReaderTest, AnEmptyFileGivesNoOutput) {
  test::WriteText(input(), "");
  EXPECT_EQ(reader.LoadFromFile(input().string()), 0);
  // Not even the header is written for an empty input, though the call still returns 0.
  EXPECT_TRUE(reader.OutFile().empty());
}

TEST_F(IselReaderTest, WithoutNumberingNoLineCarriesAPrefix) {
  reader.SetAddLineNumber(false);
  EXPECT_EQ(Convert({"FASTABS X1000", "VEL 90"}),
            (std::vector<std::string>{"G00 X1.0 Y0.0", "F2"}));
  EXPECT_EQ(reader.CurrentN(), 0);
}

TEST_F(IselReaderTest, AFileNameWithALineBreakStaysInItsComment) {
  // If the break were copied, the rest of the name would stand on a line of its own and read as a
  // G00 move.
  const auto odd = dir / "two\nG00 Z-50.ncp";
  test::WriteText(odd, "FASTABS X0\n");
  reader.LoadFromFile(odd.string());
  EXPECT_EQ(reader.OutFile()[1], "; CAM-Source: two?G00 Z-50.ncp");
}

TEST(IselSettingsTest, WritesItsKeysInOrderAndReadsThemBack) {
  test::RemoveAppDataFile("IselFileReader.ini");
  TIselReader reader;
  // A reader that has not read its settings shows this placeholder; after ReadIni without a file
  // the name is empty instead.
  EXPECT_EQ(reader.OutFilename(), "not specified");
  reader.SetInFilename("/jobs/part.ncp");
  reader.SetOutFilename("/jobs/part.CNC");
  reader.SetDecimalPointIdx(1);
  reader.SetLineNumberIncrement(5);
  reader.SetAddLineNumber(false);
  ASSERT_EQ(reader.WriteIni(), 0);
  // The whole text is compared, so key order, the 0 for false and the closing blank line all
  // count. The separator is written as its character, not as its index.
  EXPECT_EQ(test::ReadText(IselSettingsFile()),
            "[ISELFILEREADER]\nInFilename=/jobs/part.ncp\nOutFilename=/jobs/part.CNC\n"
            "DecimalSeparator=,\nLineNumberIncrement=5\nAddLineNumber=0\n\n");

  TIselReader next;
  ASSERT_EQ(next.ReadIni(), 0);
  EXPECT_EQ(next.InFilename(), "/jobs/part.ncp");
  EXPECT_EQ(next.LineNumberIncrement(), 5u);
  EXPECT_FALSE(next.AddLineNumber());
  // The separator is not kept from one opening to the next.
  EXPECT_EQ(next.DecimalPointIdx(), 0);
  test::RemoveAppDataFile("IselFileReader.ini");
}

TEST(IselSettingsTest, AMissingFileGivesTheDefaults) {
  test::RemoveAppDataFile("IselFileReader.ini");
  TIselReader reader;
  // A missing settings file is no failure: the call returns 0 and leaves step 10 with numbering
  // on.
  ASSERT_EQ(reader.ReadIni(), 0);
  EXPECT_EQ(reader.InFilename(), "");
  EXPECT_EQ(reader.OutFilename(), "");
  EXPECT_EQ(reader.LineNumberIncrement(), 10u);
  EXPECT_TRUE(reader.AddLineNumber());
}

}  // namespace
}  // namespace nelvo::import
