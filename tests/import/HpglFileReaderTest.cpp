/*
 * Converts plot text to CNC lines and checks them word for word, along with the pens, extents,
 * segments and settings the reader keeps. The reader needs its steps in order: SearchForTools
 * builds the pen list, pens may then be switched off, and LoadFromFile converts what the enabled
 * pens draw. State such as offsets and mirrors stays in the reader between conversions, so tests
 * build on earlier calls. Eight header lines come before the program body, and several tests skip
 * them to compare the body alone.
 */
#include "import/HpglFileReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/ConverterFlow.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "tests/import/HpglTestSupport.h"

namespace nelvo::import {
namespace {

using test::Convert;
using Lines = std::vector<std::string>;

class HpglFileReaderTest : public ::testing::Test {
protected:
  void SetUp() override { test::RemoveHpglSettings(); }
  void TearDown() override { test::RemoveHpglSettings(); }

  // The lines after "count" lines of the program body.
  Lines bareAfter(const std::string& plot, size_t count) {
    const Lines body = Convert(reader, dir, plot);
    // A non-fatal check, since an ASSERT can't be used in a function that returns a value. The min
    // below keeps the start iterator inside the list when the body is too short.
    EXPECT_GE(body.size(), count) << plot;
    return {body.begin() + std::min(count, body.size()), body.end()};
  }

  nelvo::test::TempDir dir;
  THpglFileReader reader;
};

TEST_F(HpglFileReaderTest, DefaultSettingsGiveTheHeaderMacrosAndNumberedMoves) {
  test::PrepareDefault(reader);
  const std::string file = test::WriteFile(dir / "one.plt", "IN;SP1;PU0,0;PD400,200;\n");
  // The scan must come first, because a selection of a pen that is not in the list switches the
  // output off.
  EXPECT_EQ(reader.SearchForTools(file), 1);
  ASSERT_EQ(reader.LoadFromFile(file), 0);
  // The eight header lines carry no number; the body counts from N00000 in steps of 10. The plunge
  // gets its own feed, F50, and the cut gets F100. PD400,200 becomes X10 Y5 at 40 units per
  // millimetre.
  const Lines expected = {
      "; NELVO CNC",
      "; Conversion of file: " + file + " to CNC-code",
      "; Conversion done by NelvoDesk",
      "; The file can be executed on a CNC-Machine",
      kMakerLines[0],
      kMakerLines[1],
      "; ----------------------------------------------",
      ";",
      "N00000 ; Insert G-code for startup here",
      "N00010 ; Insert G-code before tool change here",
      "N00020 T1",
      "N00030 ; Insert G-code after tool change here",
      "N00040 G00 Z2",
      "N00050 G00 X0 Y0",
      "N00060 F50",
      "N00070 G01 Z-1",
      "N00080 F100",
      "N00090 G01 X10 Y5",
      "N00100 ; Insert G-code for end of file here",
  };
  EXPECT_EQ(reader.OutFile(), expected);
  EXPECT_EQ(reader.InfileName(), file);
}

TEST_F(HpglFileReaderTest, ArcsFromTheCurrentPositionWithThePenDown) {
  test::PrepareBare(reader);
  struct Case {
    const char* plot;
    Lines lines;
  };
  // After "G00 X0 Y0", "G01 Z-1" and "G01 X10": the pen is down at (10 mm, 0).
  const Case cases[] = {
      {"SP1;PD400,0;AA0,0,90;", {"G03 X0 Y10 i-10 j0"}},
      {"SP1;PD400,0;AA0,0,-90;", {"G02 X0 Y-10 i-10 j0"}},
      {"SP1;PD400,0;AA0,0,360;", {"G03 X-10 Y0 i-10 j0", "G03 X10 Y0 i10 j0"}},
      {"SP1;PD400,0;AA0,0,0;", {}},
      {"SP1;PD400,0;AA0,0,0.0001;", {}},
      {"SP1;PD400,0;AA0,0,-360;", {"G02 X10 Y0 i-10 j0"}},
      {"SP1;PD400,0;AA0,0,90,5;", {"G03 X0 Y10 i-10 j0"}},
      {"SP1;PD400,0;AA0,0;", {}},
  };
  // The arc centre is 0,0 and the pen is at X10, so i is 0 - 10 = -10. A sweep of 90 ends at X0
  // Y10 and, being positive, gives G03. A sweep of 360 is written as two halves through X-10,
  // while -360 stays a single G02. A fourth parameter is ignored; a missing, zero or tiny sweep
  // writes nothing.
  for (const Case& c : cases) {
    EXPECT_EQ(bareAfter(c.plot, 3), c.lines) << c.plot;
  }
  // With the pen up nothing is written and the position stays.
  EXPECT_EQ(bareAfter("SP1;PU400,0;AA0,0,90;PD;PA400,400;", 2), (Lines{"G01 Z-1", "G01 Y10"}));
  // A zero sweep keeps the position too.
  EXPECT_EQ(bareAfter("SP1;PD400,0;AA0,0,0;PA400,400;", 3), (Lines{"G01 Y10"}));
}

TEST_F(HpglFileReaderTest, AMirroredArcTurnsTheOtherWay) {
  test::PrepareBare(reader);
  reader.mSetMirrorX(true);
  // Mirroring X puts the pen at X-10, so i is 0 - (-10) = 10 and the turn changes from G03 to G02.
  // The next conversion mirrors Y as well, and the two reversals cancel to G03.
  EXPECT_EQ(Convert(reader, dir, "SP1;PD400,0;AA0,0,90;"),
            (Lines{"G00 X0 Y0", "G01 Z-1", "G01 X-10", "G02 X0 Y10 i10 j0"}));
  reader.mSetMirrorY(true);
  EXPECT_EQ(Convert(reader, dir, "SP1;PD400,0;AA0,0,90;"),
            (Lines{"G00 X0 Y0", "G01 Z-1", "G01 X-10", "G03 X0 Y-10 i10 j0"}));
}

TEST_F(HpglFileReaderTest, EveryCoordinatePairIsAMoveOfItsOwn) {
  test::PrepareBare(reader);
  // The second pair keeps Y, which its line then leaves out.
  EXPECT_EQ(Convert(reader, dir, "SP1;PD400,400,800,400;"),
            (Lines{"G00 X0 Y0", "G01 Z-1", "G01 X10 Y10", "G01 X20"}));
  std::string twelve = "SP1;PD";
  for (int i = 1; i <= 12; ++i) {
    twelve += std::to_string(i * 40) + ",0" + (i < 12 ? "," : ";");
  }
  // Twelve pairs, 1 mm apart, give twelve cuts. With the positioning move and the plunge that
  // makes 14 lines.
  EXPECT_EQ(Convert(reader, dir, twelve).size(), 14u);
  // An odd last parameter is ignored.
  EXPECT_EQ(Convert(reader, dir, "SP1;PD400,0,800;"), (Lines{"G00 X0 Y0", "G01 Z-1", "G01 X10"}));
  // PA does not change the pen state, so after PU its moves are rapid ones. The first move names
  // both axes, the later ones just the axis that changes.
  EXPECT_EQ(Convert(reader, dir, "SP1;PU400,0,400,400;PA800,400,800,0;"),
            (Lines{"G00 Z2", "G00 X10 Y0", "G00 Y10", "G00 X20", "G00 Y0"}));
  EXPECT_EQ(Convert(reader, dir, "SP1;PU;PU;"), (Lines{"G00 Z2", "G00 Z2"}));
  // Lower case letters are not taken as a command, and PD400,0 lacks its closing semicolon, so
  // neither gives a line.
  EXPECT_EQ(Convert(reader, dir, "SP1;pd10,10;PD400,0"), Lines{});
  // The pen is already down: no plunge lines.
  EXPECT_EQ(Convert(reader, dir, "SP1;PD400,0;PD400,400;"),
            (Lines{"G00 X0 Y0", "G01 Z-1", "G01 X10", "G01 Y10"}));
}

TEST_F(HpglFileReaderTest, TheFirstPositioningMoveNamesXAndY) {
  test::PrepareBare(reader);
  // The pen's assumed start is no place the machine knows: the square is
  // cut from X0 Y0, not from wherever the tool change left the tool.
  EXPECT_EQ(Convert(reader, dir, "IN;SP1;PU0,0;PD400,0,400,400,0,400,0,0;PU;"),
            (Lines{"G00 Z2", "G00 X0 Y0", "G01 Z-1", "G01 X10", "G01 Y10", "G01 X0", "G01 Y0",
                   "G00 Z2"}));
  // A plunge before any move in the plane goes to the pen first.
  reader.SetXOffsett(5);
  // The offset applies to the assumed start as well: the pen goes to X5 Y0 before the plunge, and
  // the cut ends at 10 + 5 = 15.
  EXPECT_EQ(Convert(reader, dir, "SP1;PU;PD;PD400,0;"),
            (Lines{"G00 Z2", "G00 X5 Y0", "G01 Z-1", "G01 X15"}));
}

TEST_F(HpglFileReaderTest, RelativeAndAbsolutePenDownMovesCarryTheZWord) {
  test::PrepareBare(reader);
  test::RecordingMemo memo;
  reader.SetDebug(&memo);
  // In these combined commands the depth goes into the cutting line instead of a plunge line of
  // its own. PDPR moves relative to the last point: 0,400 adds 10 mm in Y. The last step of 0.1
  // units is 0.0025 mm, too little to change the written Y, so Z stands alone.
  EXPECT_EQ(Convert(reader, dir, "SP1;PAPD400,0;PDPR0,400;PDPR0,0.1;"),
            (Lines{"G00 X0 Y0", "G01 X10 Z-1", "G01 Y10 Z-1", "G01 Z-1"}));
  EXPECT_EQ(memo.lines, (Lines{"PAPD", "G01 ", "G01 "}));
  ASSERT_EQ(reader.GeoList().size(), 1u);
  EXPECT_EQ(reader.GeoList()[0].size(), 3u);
}

TEST_F(HpglFileReaderTest, OneLinePlotFindsEveryPenAndConvertsBoth) {
  test::PrepareBare(reader);
  reader.SetCreateToolCommand(true);
  // The pen stays down over the change to SP2, so no second plunge is written and the cut goes
  // straight on to X20.
  EXPECT_EQ(Convert(reader, dir, "SP1;PD400,0;SP2;PD800,0;"),
            (Lines{"T1", "G00 X0 Y0", "G01 Z-1", "G01 X10", "T2", "G01 X20"}));
  ASSERT_EQ(reader.LayerList().size(), 2u);
  EXPECT_EQ(reader.LayerList()[1]->CommandName(), "SP2;");
  EXPECT_EQ(reader.GeoList().size(), 2u);
}

TEST_F(HpglFileReaderTest, PensFromThePenScan) {
  const std::string file =
      test::WriteFile(dir / "pens.plt", "SP1;PD400,0;\r\nSP2;PD800,0;\r\nSP3;PD800,400;\r\n");
  EXPECT_EQ(reader.SearchForTools(file), 3);
  const auto& pens = reader.LayerList();
  ASSERT_EQ(pens.size(), 3u);
  EXPECT_EQ(pens[0]->Name(), "Pen1");
  EXPECT_EQ(pens[2]->Name(), "Pen3");
  EXPECT_EQ(pens[0]->Color(), view::RGB(0, 0, 255));
  EXPECT_EQ(pens[1]->Color(), view::RGB(0, 128, 0));
  EXPECT_EQ(pens[2]->Color(), view::RGB(0, 0, 128));
  EXPECT_TRUE(pens[1]->Enabled());
  EXPECT_TRUE(pens[1]->Visible());
  const auto rows = reader.FillPenTree();
  ASSERT_EQ(rows.size(), 3u);
  // Rows come in reverse order, so penIndex is needed to get back to the pen in LayerList: row 0
  // belongs to pen 2.
  EXPECT_EQ(rows[0].name, "Pen3");
  EXPECT_EQ(rows[0].penIndex, 2u);
  EXPECT_EQ(rows[0].image, 2);
  // A missing file changes nothing.
  EXPECT_EQ(reader.SearchForTools((dir / "missing.plt").string()), 0);
  EXPECT_EQ(reader.LayerList().size(), 3u);
}

TEST_F(HpglFileReaderTest, ALabelWithSpBeforeThePenEndsTheScanWithFehler) {
  test::RecordingMemo memo;
  reader.SetDebug(&memo);
  const std::string file =
      test::WriteFile(dir / "label.plt", "SP1;PD0,0;\nLBSPEED;SP2;PD1,1;\nSP3;\n");
  // The scan meets the SP inside LBSPEED before SP2 and finds no pen number after it. It stops
  // there, so neither SP2 nor SP3 is found, but SP1 stays in the list.
  EXPECT_EQ(reader.SearchForTools(file), 1);
  ASSERT_EQ(reader.LayerList().size(), 1u);
  EXPECT_EQ(reader.LayerList()[0]->Name(), "Pen1");
  EXPECT_EQ(memo.lines, Lines{"Fehler"});
}

TEST_F(HpglFileReaderTest, ADisabledPenDropsItsDrawingAndItsPenChange) {
  test::PrepareBare(reader);
  reader.SetCreateToolCommand(true);
  const std::string file =
      test::WriteFile(dir / "pens.plt", "SP1;PD400,0;\nSP2;PD800,0;\nSP3;PD800,400;\n");
  reader.SearchForTools(file);
  // The pen is switched off between scan and conversion, since the scan creates the pens and the
  // conversion reads their state. A disabled pen still exists in the list.
  reader.LayerList()[1]->SetEnabled(false);
  EXPECT_FALSE(reader.LayerEnabled("SP2;"));
  EXPECT_TRUE(reader.LayerExists("SP2;"));
  EXPECT_EQ(reader.FillPenTree()[1].image, 1);
  ASSERT_EQ(reader.LoadFromFile(file), 0);
  const Lines body(reader.OutFile().begin() + 8, reader.OutFile().end());
  // SP2's cut to X20 is dropped along with its T2, so the position is still X10 Y0 when SP3
  // starts, and its line names both X20 and Y10.
  EXPECT_EQ(body, (Lines{"T1", "G00 X0 Y0", "G01 Z-1", "G01 X10", "T3", "G01 X20 Y10"}));
}

TEST_F(HpglFileReaderTest, WithoutPensEverySelectionSwitchesCodeOff) {
  test::PrepareBare(reader);
  const std::string file = test::WriteFile(dir / "nopens.plt", "PD400,0;SP1;PD800,0;\n");
  // No scan has run, so the pen list is empty. Drawing before the first selection is converted,
  // but SP1 is then unknown and the cut to X20 is dropped.
  ASSERT_EQ(reader.LoadFromFile(file), 0);
  const Lines body(reader.OutFile().begin() + 8, reader.OutFile().end());
  EXPECT_EQ(body, (Lines{"G00 X0 Y0", "G01 Z-1", "G01 X10"}));
  EXPECT_TRUE(reader.GeoList().empty());
}

TEST_F(HpglFileReaderTest, OnlyAClosingPenSelectionOnTheLastLineIsDropped) {
  test::PrepareBare(reader);
  reader.SetCreateToolCommand(true);
  // The last line holds nothing but a pen selection, so no T0 is written. In the next case the
  // last line also draws, so its T2 stays.
  EXPECT_EQ(Convert(reader, dir, "SP1;PD400,0;\nSP0;\n"),
            (Lines{"T1", "G00 X0 Y0", "G01 Z-1", "G01 X10"}));
  EXPECT_EQ(Convert(reader, dir, "SP1;PD400,0;\nSP2;PD800,0;\n"),
            (Lines{"T1", "G00 X0 Y0", "G01 Z-1", "G01 X10", "T2", "G01 X20"}));
  EXPECT_EQ(Convert(reader, dir, "SP1;PD400,0;\n"),
            (Lines{"T1", "G00 X0 Y0", "G01 Z-1", "G01 X10"}));
  // In the middle of the file the same selection is converted.
  const std::string file = test::WriteFile(dir / "mid.plt", "SP1;\nSP0;\nPD400,0;\n");
  reader.SearchForTools(file);
  ASSERT_EQ(reader.LoadFromFile(file), 0);
  EXPECT_EQ(Lines(reader.OutFile().begin() + 8, reader.OutFile().end()),
            (Lines{"T1", "T0", "G00 X0 Y0", "G01 Z-1", "G01 X10"}));
}

TEST_F(HpglFileReaderTest, ExtentsAndSegmentsOfADrawing) {
  test::PrepareBare(reader);
  Convert(reader, dir, "SP1;PU400,0;PD400,0;PD400,200;PU800,800;");
  // The assumed start at 0,0 does not count, so the smallest X is 10, while the rapid move to
  // 800,800 does count and gives 20 for both maxima.
  EXPECT_EQ(reader.XMin(), 10);
  EXPECT_EQ(reader.XMax(), 20);
  EXPECT_EQ(reader.YMin(), 0);
  EXPECT_EQ(reader.YMax(), 20);
  ASSERT_EQ(reader.GeoList().size(), 1u);
  const auto& segments = reader.GeoList()[0];
  // One segment is left: the rapid moves draw nothing, and PD400,0 does not leave the point that
  // PU400,0 had reached. The segment runs from X10 Y0 to X10 Y5 at depth -1.
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_FLOAT_EQ(segments[0]->P1().x(), 10);
  EXPECT_FLOAT_EQ(segments[0]->P2().y(), 5);
  EXPECT_FLOAT_EQ(segments[0]->P2().z(), -1);
}

TEST_F(HpglFileReaderTest, ScaleOffsetsAndZOffsetShapeTheProgramText) {
  test::PrepareBare(reader);
  reader.SetScale(2);
  reader.SetXOffsett(1.5);
  reader.SetYOffsett(-1);
  reader.mSetzOffsett(0.5);
  // The scale acts before the offsets: 10 * 2 + 1.5 = 21.5 in X and 5 * 2 - 1 = 9 in Y. The Z
  // offset moves both heights, 2 to 2.5 and -1 to -0.5.
  EXPECT_EQ(Convert(reader, dir, "SP1;PU;PD400,200;"),
            (Lines{"G00 Z2.5", "G00 X1.5 Y-1", "G01 Z-0.5", "G01 X21.5 Y9"}));
}

TEST_F(HpglFileReaderTest, BadNumbersStopTheConversionWithTheLinesSoFar) {
  test::PrepareBare(reader);
  const std::string file = test::WriteFile(dir / "bad.plt", "SP1;PD400,0;PD4-0,0;PD800,0;\n");
  reader.SearchForTools(file);
  // The exception leaves the lines written before the bad number in place. The later PD800,0 is
  // not reached, so the list ends with X10.
  EXPECT_THROW(reader.LoadFromFile(file), platform::EConvertError);
  EXPECT_EQ(reader.OutFile().back(), "G01 X10");
  // Parameters are read from a fixed position, so a blank before the
  // letters puts a letter into the first one.
  const std::string blank = test::WriteFile(dir / "blank.plt", "SP1; PD400,0;\n");
  reader.SearchForTools(blank);
  EXPECT_THROW(reader.LoadFromFile(blank), platform::EConvertError);
  // Before a pen selection it makes the pen an unknown one.
  EXPECT_EQ(Convert(reader, dir, "SP1;PD400,0;\n SP1;PD800,0;\n"),
            (Lines{"G00 X0 Y0", "G01 Z-1", "G01 X10"}));
  // Letters inside a number make the command an unknown one.
  EXPECT_EQ(Convert(reader, dir, "SP1;PD4x0,0;PD1e999,0;PDnan,0;"), Lines{});
}

TEST_F(HpglFileReaderTest, UnreadableAndEmptyInputs) {
  test::PrepareDefault(reader);
  const std::string missing = (dir / "missing.plt").string();
  // The return value 1 reports an unreadable file without an exception. By then the header is
  // already in the output list, hence eight lines.
  EXPECT_EQ(reader.LoadFromFile(missing), 1);
  EXPECT_EQ(reader.OutFile().size(), 8u);
  EXPECT_EQ(reader.LogStack(), Lines{"Error on reading import file " + missing});
  EXPECT_EQ(Convert(reader, dir, ""), (Lines{"N00000 ; Insert G-code for startup here",
                                             "N00010 ; Insert G-code for end of file here"}));
}

TEST_F(HpglFileReaderTest, SettingsRoundTripInTheirOrder) {
  test::PrepareDefault(reader);
  reader.SetXOffsett(1.25);
  reader.SetScale(2);
  reader.SetLineNumberIncrement(5);
  reader.SetInfileName("/jobs/a.plt");
  reader.SetTxtStartup({"G90", "; start"});
  const std::string file = test::WriteFile(dir / "pens.plt", "SP1;\nSP2;\n");
  reader.SearchForTools(file);
  reader.LayerList()[0]->SetEnabled(false);
  reader.StoreSettings();

  // Opened after StoreSettings, so that it reads what was just written.
  platform::IniFile ini(HpglSettingsFileName());
  // Keys are compared with their order, so adding or moving one means changing the list below. The
  // startup and end texts are not among these keys, yet they come back in the round trip. Each pen
  // has a section of its own, PenItem0, PenItem1 and so on, counted by PenItemCount.
  const Lines keys = ini.ReadSection("Settings");
  const Lines expected = {"XOffsett",
                          "YOffsett",
                          "ZOffsett",
                          "zUp",
                          "zDown",
                          "Factor",
                          "MirrorX",
                          "MirrorY",
                          "FeedDown",
                          "FeedXY",
                          "CreateUserFeed",
                          "CreateToolCommand",
                          "CreateOptimizedVersion",
                          "Scale",
                          "AddLineNumber",
                          "mLineNumberIncrement",
                          "LastInFile",
                          "PenItemCount"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(ini.ReadString("PenItem0", "CommandName", ""), "SP1;");
  EXPECT_FALSE(ini.ReadBool("PenItem0", "Enabled", true));

  // A second reader starts without the first one's state, so the values checked below can have
  // come just from storage. The pen's off state is kept too, and so are the names and colours.
  THpglFileReader again;
  again.LoadSettings();
  EXPECT_EQ(again.Settings().XOffsett, 1.25);
  EXPECT_EQ(again.Settings().Scale, 2);
  EXPECT_EQ(again.Settings().LineNumberIncrement, 5);
  EXPECT_EQ(again.InfileName(), "/jobs/a.plt");
  EXPECT_EQ(again.Settings().TxtStartup, (Lines{"G90", "; start"}));
  ASSERT_EQ(again.LayerList().size(), 2u);
  EXPECT_FALSE(again.LayerList()[0]->Enabled());
  EXPECT_TRUE(again.LayerList()[1]->Enabled());
  EXPECT_EQ(again.LayerList()[1]->Name(), "Pen2");
  EXPECT_EQ(again.LayerList()[1]->Color(), view::RGB(0, 128, 0));
}

TEST_F(HpglFileReaderTest, MissingSettingsGiveTheFileDefaults) {
  // SetUp has removed the settings, so the load falls back to its defaults: lifted height 2, feed
  // 100, user feed on, the end macro text and an empty pen list.
  reader.LoadSettings();
  const THpglSettings& s = reader.Settings();
  EXPECT_EQ(s.zUp, 2);
  EXPECT_EQ(s.FeedXY, 100);
  EXPECT_TRUE(s.CreateUserFeed);
  EXPECT_EQ(s.TxtEnd, Lines{"; Insert G-code for end of file here"});
  EXPECT_TRUE(reader.LayerList().empty());
}

}  // namespace
}  // namespace nelvo::import
