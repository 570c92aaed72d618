/*
 * Runs small G-code texts through the parser and checks the objects, the positions and the log
 * entries that come out. Each text is written to a file, Process reads it and moves the two
 * positions passed by pointer, and PreList holds the resulting objects. Modes such as scale,
 * incremental movement and G41 live in the parser and outlast a Process call, so tests that reuse
 * a parser must reckon with what earlier texts set.
 */
#include "core/GCodeParser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CncArcs.h"
#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "core/Geometry.h"
#include "platform/Exceptions.h"
#include "tests/core/TestFiles.h"
#include "tests/support/TempDir.h"

namespace nelvo::core {
namespace {

using K = TCncKind;
using testing::ElementsAre;
using testing::StrEq;
using testing::ThrowsMessage;

class GCodeParserTest : public testing::Test {
protected:
  // Parses text from c0 (zero unless given) and keeps what came out.
  const TCncObjectList& Parse(const std::string& text, TCVector start = TCVector()) {
    // The parser is tied to this path, so a new text only has to be written before the next
    // Process.
    test::Write(file, text);
    // Entries add up across calls, so without this the checks would also see those of earlier
    // texts.
    log.clear();
    c0 = start;
    // Values that differ from each other and from the spindle position, so a mix-up of axes or
    // positions shows.
    c0Aux = TCVector(5, 6, 7, 8);
    parser.Process(&c0, &c0Aux, 0);
    // This is the parser's own list, not a copy; the next Process replaces its contents.
    return parser.PreList();
  }
  std::vector<K> Kinds() const {
    std::vector<K> kinds;
    for (const auto& object : parser.PreList()) {
      kinds.push_back(object->kind());
    }
    return kinds;
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> texts;
    for (const TLogMessage& entry : log.Entries()) {
      texts.push_back(entry.Msg());
    }
    return texts;
  }

  test::TempDir dir;
  std::string file = (dir / "R0.txt").string();
  TMessageLogger log;
  // Needs the file name and the log, so it is declared after both. The false turns off the
  // gathering of moves into contour nodes.
  TGCodeParser parser{file, &log, false};
  TCVector c0;
  TCVector c0Aux;
};

// Letter case does not matter, a comma serves as decimal point, and everything after a semicolon
// is ignored. A feed move with only C becomes an auxiliary move and leaves the spindle position
// alone; with X beside it, it is a normal move. An axis that is not named keeps its value.
TEST_F(GCodeParserTest, WordsBecomeObjects) {
  const struct {
    const char* text;
    std::vector<K> kinds;
    TCVector end;
  } cases[] = {
      {"G00 X10 M03", {K::ExG00, K::M}, {10, 0, 0, 0}},
      {"g1 x5", {K::ExG01}, {5, 0, 0, 0}},
      {"G0 Y1,5 Z-2.25 A3", {K::ExG00}, {0, 1.5, -2.25, 3}},
      {"G01 C5 X1", {K::ExG01}, {1, 0, 0, 0}},
      {"G01 C5", {K::ExG01Aux}, {0, 0, 0, 0}},
      {"G40 G41 G42", {K::G, K::G, K::G}, {0, 0, 0, 0}},
      {"M00 M05 M06 M08 M09 M10 M11 M12 M68 M69 M200 M201 M30",
       {K::M, K::M, K::M, K::M, K::M, K::M, K::M, K::M, K::M, K::M, K::M, K::M, K::M},
       {0, 0, 0, 0}},
      {"N12 S800 F1000", {K::S, K::F}, {0, 0, 0, 0}},
      {"G02 X10 I5", {K::ExG02}, {10, 0, 0, 0}},
      {"G3 X10 I5 J0", {K::ExG03}, {10, 0, 0, 0}},
      {"M100 D1 M2 V3", {K::Mex}, {0, 0, 0, 0}},
      {"G00 X1 ; G00 X2", {K::ExG00}, {1, 0, 0, 0}},
      {"", {}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    Parse(c.text);
    EXPECT_EQ(Kinds(), c.kinds) << c.text;
    // The position passed in is updated in place and ends at the end point of the last move.
    EXPECT_TRUE(c0.Equal(c.end, 0)) << c.text;
    EXPECT_THAT(Entries(), testing::IsEmpty()) << c.text;
  }
}

TEST_F(GCodeParserTest, ObjectsCarryTheirNumbersHintsAndLines) {
  const TCncObjectList& list =
      Parse("N12 S800\nM06\nG00 X1\nG01 X2\nG01 C3\nG41\nM101 M0b101 C2\nG20 G21\nM30");
  // Nine lines give ten objects, because G20 and G21 share a line.
  ASSERT_EQ(list.size(), 10u);
  EXPECT_EQ(ExactCast<TCncS>(list[0].get())->S(), 800);
  EXPECT_EQ(list[0]->mN, 12);
  EXPECT_EQ(list[0]->mPL, 0);
  EXPECT_EQ(list[0]->Hint(), "Change Speed");
  EXPECT_EQ(ExactCast<TCncM>(list[1].get())->Value(), 5);
  EXPECT_EQ(list[1]->Hint(), "Add M05");
  EXPECT_EQ(list[2]->Hint(), "G00 ");
  EXPECT_EQ(list[2]->mPL, 2);
  // The N12 of the first line still shows here, so a line number stays in force until another one
  // follows.
  EXPECT_EQ(list[3]->Hint(), "N12 G01 geo ");
  // Each move starts where the one before it ended.
  EXPECT_TRUE(list[3]->mP1->Equal(TCVector(1, 0, 0, 0), 0));
  EXPECT_EQ(list[4]->Hint(), "G01 aux");
  // Auxiliary moves go by their own position. C3 changes only its second coordinate, from 6 to 3,
  // and the spindle position plays no part.
  EXPECT_TRUE(list[4]->mP1->Equal(TCVector(5, 6, 7, 8), 0));
  EXPECT_TRUE(list[4]->mP2->Equal(TCVector(5, 3, 7, 8), 0));
  EXPECT_EQ(list[5]->Hint(), "Set mode G41");
  EXPECT_EQ(parser.G40Mode(), 41);
  const auto* mex = ExactCast<TCncMex>(list[6].get());
  ASSERT_NE(mex, nullptr);
  EXPECT_EQ(mex->Value(), 101);
  EXPECT_EQ(mex->Value1(), 2u);
  EXPECT_EQ(mex->Value2(), 0u);
  // 0b101 is 4 + 1 = 5. The inner M word is a parameter of M101, not a command of its own.
  EXPECT_EQ(mex->Value3(), 5u);
  EXPECT_EQ(mex->mPL, 0);  // the word's place in its line
  EXPECT_EQ(mex->Hint(), "Add M101");
  EXPECT_EQ(list[7]->Hint(), "Set inch mode G20");
  EXPECT_EQ(list[8]->Hint(), "Set metric mode G21");
  EXPECT_EQ(list[9]->Hint(), "Add M30");
}

// M101 takes its values from C, O and M, with 255 for a missing C and 0 for a missing O. M100
// takes D, M and V, with 0 for the missing ones. The last value of M101 may be binary, hex or
// decimal: 0b11110000 is 240 and 0x1F is 31.
TEST_F(GCodeParserTest, ExtendedMDefaultsAndForms) {
  const TCncObjectList& list = Parse("M101 C4 O2 M0b11110000\nM101 O1 M0x1F\nM101 M7\nM100 V9");
  // Must hold before the lambda below indexes the list.
  ASSERT_EQ(list.size(), 4u);
  const auto values = [&](size_t i) {
    const auto* mex = ExactCast<TCncMex>(list[i].get());
    return std::vector<uint32_t>{mex->Value1(), mex->Value2(), mex->Value3()};
  };
  EXPECT_THAT(values(0), ElementsAre(4, 2, 240));
  EXPECT_THAT(values(1), ElementsAre(255, 1, 31));
  EXPECT_THAT(values(2), ElementsAre(255, 0, 7));
  EXPECT_THAT(values(3), ElementsAre(0, 0, 9));
}

TEST_F(GCodeParserTest, ScaleAndIncrementalModeLiveOn) {
  Parse("G20\nG00 X1 C1\nS100");
  // Under G20 one unit is 25.4, and the factor applies to spindle and auxiliary axes alike.
  EXPECT_DOUBLE_EQ(c0.x(), 25.4);
  EXPECT_DOUBLE_EQ(c0Aux.y(), 25.4);
  EXPECT_EQ(ExactCast<TCncS>(parser.PreList().back().get())->S(), 100);  // not scaled

  // A fresh parser, because the fixture's one still scales by 25.4.
  TGCodeParser incremental(file, &log, false);
  test::Write(file, "G91\nG00 X10 C4\nG00 X10 C4");
  TCVector start;
  TCVector aux;
  incremental.Process(&start, &aux, 0);
  ASSERT_EQ(incremental.PreList().size(), 2u);
  EXPECT_EQ(incremental.PreList()[0]->mP2->x(), 10);
  EXPECT_EQ(incremental.PreList()[1]->mP2->x(), 20);
  EXPECT_EQ(aux.y(), 4);  // auxiliary axes stay absolute
  // The mode outlives Process: the next run goes on incrementally from here.
  incremental.Process(&start, &aux, 0);
  // The second run starts at the 20 left by the first and adds 10 twice.
  EXPECT_EQ(start.x(), 40);
}

TEST_F(GCodeParserTest, ArcCentresAreRelativeToTheStart) {
  Parse("G02 I5", TCVector(0, 0, 0, 0));
  const auto* arc = ExactCast<TCncExG02>(parser.PreList().at(0).get());
  ASSERT_NE(arc, nullptr);
  EXPECT_TRUE(arc->mM->Equal(TCVector(5, 0, 0, 0), 0));
  EXPECT_TRUE(arc->mP2->Equal(*arc->mP1, 0));  // only a centre: a full circle

  Parse("G03 X20 Y10 J-2 I3", TCVector(10, 10, 4, 1));
  const auto* ccw = ExactCast<TCncExG03>(parser.PreList().at(0).get());
  ASSERT_NE(ccw, nullptr);
  EXPECT_TRUE(ccw->mM->Equal(TCVector(13, 8, 0, 0), 0));
  EXPECT_TRUE(ccw->mP2->Equal(TCVector(20, 10, 4, 1), 0));
}

// Each text yields exactly one entry, counted as an error or as a warning. In this table it is an
// error when a movement is lost, as with a bare G00 or a malformed Y, and a warning otherwise. A
// malformed value drops its line from that word on: M03 before a bad F1.5 is kept, while M03 after
// a bad N5x is not. An unknown word such as H5 is skipped and the rest of the line still runs.
TEST_F(GCodeParserTest, BadLinesAreReportedAndCounted) {
  // One G word and 20 X words make 21, which is refused as a whole.
  const std::string words21 =
      "G00 X1 X2 X3 X4 X5 X6 X7 X8 X9 X10 X11 X12 X13 X14 X15 X16 X17 X18 X19 X20";
  const struct {
    std::string text;
    std::vector<K> kinds;
    std::string entry;
    TLogCount count;
  } cases[] = {
      {"X5", {}, "Unknown command or Parameter X5", TLogCount::Error},
      {"H5 G00 X1", {K::ExG00}, "Unknown command or Parameter H5", TLogCount::Warning},
      {"M3", {}, "Unknown command or Parameter M3", TLogCount::Warning},
      {"G001", {}, "Unknown command or Parameter G001", TLogCount::Warning},
      {"M101", {}, "Error in line 1 Index: 0 to less paramters", TLogCount::Warning},
      {"M100 S5", {K::S}, "Error in line 1 Index: 0 to less paramters", TLogCount::Warning},
      {"G00", {}, "Fehler in Zeile N0, Zeile:1 Command:G00 zu wenig Parameter", TLogCount::Error},
      {"G01 M03", {K::M}, "Fehler in Zeile 1 Index: 0 zu wenig Parameter", TLogCount::Error},
      {"G02", {}, "Fehler in Zeile 1 Index: 0 zu wenig Parameter", TLogCount::Error},
      {"Sabc X1", {}, "Malformed value, line dropped: Sabc", TLogCount::Error},
      {"M03 F1.5", {K::M}, "Malformed value, line dropped: F1.5", TLogCount::Warning},
      {"N5x M03", {}, "Malformed value, line dropped: N5x", TLogCount::Warning},
      {"G00 X1 Y2O", {}, "Malformed value, line dropped: Y2O", TLogCount::Error},
      {"G02 X1 I", {}, "Malformed value, line dropped: I", TLogCount::Error},
      {"M101 M0xZZ C2", {}, "Malformed value, line dropped: M0xZZ", TLogCount::Warning},
      {"M101 M0b102", {}, "Malformed value, line dropped: M0b102", TLogCount::Warning},
      {"M100 D-1", {}, "Malformed value, line dropped: D-1", TLogCount::Warning},
      {words21,
       {},
       "Error 223: Line 1: Code: -> " + words21 + " mal formed G-Code line",
       TLogCount::Error},
  };
  for (const auto& c : cases) {
    // A start away from zero makes an unwanted change of position visible.
    Parse(c.text, TCVector(1, 2, 3, 4));
    EXPECT_EQ(Kinds(), c.kinds) << c.text;
    EXPECT_THAT(Entries(), ElementsAre(c.entry)) << c.text;
    EXPECT_EQ(log.ErrorCount(), c.count == TLogCount::Error ? 1 : 0) << c.text;
    EXPECT_EQ(log.WarningCount(), c.count == TLogCount::Warning ? 1 : 0) << c.text;
    // Only errors mark their line; a warning leaves this list empty.
    EXPECT_EQ(log.ErrorLines(),
              c.count == TLogCount::Error ? std::vector<int32_t>{0} : std::vector<int32_t>{})
        << c.text;
    // The texts that begin with a G00 object are left out, as they do move the position.
    if (c.kinds.empty() || c.kinds[0] != K::ExG00) {
      EXPECT_TRUE(c0.Equal(TCVector(1, 2, 3, 4), 0)) << c.text;
    }
  }
}

// Texts name a line counted from 1; the entry is marked on its index.
TEST_F(GCodeParserTest, AnEntryNamesAndMarksTheLineItCameFrom) {
  const std::string words21 =
      "G00 X1 X2 X3 X4 X5 X6 X7 X8 X9 X10 X11 X12 X13 X14 X15 X16 X17 X18 X19 X20";
  Parse("G00 X1\nG00\nM03\n" + words21 + "\nG02");
  EXPECT_THAT(Entries(),
              ElementsAre("Fehler in Zeile N0, Zeile:2 Command:G00 zu wenig Parameter",
                          "Error 223: Line 4: Code: -> " + words21 + " mal formed G-Code line",
                          "Fehler in Zeile 5 Index: 0 zu wenig Parameter"));
  // M03 on the third line is fine and adds no entry, so the indices go from 1 to 3.
  EXPECT_EQ(log.ErrorLines(), (std::vector<int32_t>{1, 3, 4}));
}

// An incremental move or an arc needs a known start point, so the whole line is refused and the
// position stays unset.
TEST_F(GCodeParserTest, MovesFromUnsetAxesAreRefused) {
  // A single value fills all four axes; InfinitValue stands for an axis without a position.
  const TCVector unset(InfinitValue);
  for (const char* text : {"G91 G00 X10", "G91 G01 Y-10", "G02 I5 J5", "G90 G03 X1 Y1 I1"}) {
    Parse(text, unset);
    EXPECT_THAT(Kinds(), testing::IsEmpty()) << text;
    EXPECT_THAT(Entries(),
                ElementsAre(std::string("Start position not set, command ignored: ") + text));
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(c0.Equal(unset, 0)) << text;
  }
  // Absolute moves may start from unset axes; they are completed later.
  Parse("G00 Z60\nG91 G00 Z1", unset);
  // The last text of the loop selects G90, so Z60 is absolute, and the incremental Z1 then gives
  // 61. The other three axes are still unset at the end.
  ASSERT_EQ(Kinds(), (std::vector<K>{K::ExG00, K::ExG00}));
  EXPECT_TRUE(c0.Equal(TCVector(InfinitValue, InfinitValue, 61, InfinitValue), 0));
}

// The parser keeps its entries apart from the logger, so they survive log.clear and can be logged
// again without parsing the file a second time.
TEST_F(GCodeParserTest, EntriesAreKeptForTheNextCopy) {
  Parse("X5\nG00 X1");
  ASSERT_EQ(parser.ParseEntries().size(), 1u);
  log.clear();
  // The program that took the file in marks its own line.
  parser.ReplayLog(&log, 7);
  EXPECT_THAT(Entries(), ElementsAre("Unknown command or Parameter X5"));
  EXPECT_EQ(log.ErrorCount(), 1);
  // The entry came from index 0 of the file but is marked on the line passed to ReplayLog.
  EXPECT_EQ(log.ErrorLines(), std::vector<int32_t>{7});
  // Compares with the state at the last Process; rewriting the file turns the answer to true.
  EXPECT_FALSE(parser.FileChanged());
  test::Write(file, "G00 X2");
  EXPECT_TRUE(parser.FileChanged());
}

// The first feed move opens a node, which takes in feed moves, arcs and the words between them,
// here the M03. A G00 closes it and stands at the root again, and the next G01 opens another node.
// G41 came before any move and so stays at the root.
TEST_F(GCodeParserTest, ContourNodesGatherFeedMovesAndArcs) {
  TGCodeParser contours(file, &log, true);
  test::Write(file, "G41\nG01 X1\nM03\nG02 X2 I1\nG00 X5\nG01 X6");
  contours.Process(&c0, &c0Aux, 0);
  const TCncObjectList& root = contours.PreList();
  ASSERT_EQ(root.size(), 4u);
  const auto* first = ExactCast<TGeometry>(root[1].get());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->mGMode, 41);
  // The node notes the mode in force and the line of its first move.
  EXPECT_EQ(first->mPL, 1);
  ASSERT_EQ(first->mGeoList.size(), 3u);
  EXPECT_EQ(first->mGeoList[1]->kind(), K::M);
  EXPECT_EQ(first->mGeoList[2]->kind(), K::ExG02);
  EXPECT_EQ(root[2]->kind(), K::ExG00);
  EXPECT_EQ(ExactCast<TGeometry>(root[3].get())->mGeoList.size(), 1u);

  std::vector<std::string> listing;
  contours.ShowParserCode(listing);
  // Two root objects, a node with three entries and one with a single entry, each node framed by
  // an open and a close line: 2 + 5 + 3 = 10.
  ASSERT_EQ(listing.size(), 10u);
  EXPECT_EQ(listing[0], root[0]->GetCommandStr());
  EXPECT_EQ(listing[1], "================ open GEOMETRY=========================");
  EXPECT_EQ(listing[3], first->mGeoList[1]->GetCommandStr());
  EXPECT_EQ(listing[5], "================ close GEOMETRY=========================");
  EXPECT_EQ(listing[6], root[2]->GetCommandStr());

  // A new Process closes the open node with the old objects.
  test::Write(file, "M03");
  contours.Process(&c0, &c0Aux, 0);
  // Had the node of the first run stayed open, M03 would have been put into it instead of the
  // root.
  EXPECT_EQ(contours.PreList().size(), 1u);
}

// Both positions are checked before anything is read; this test never even writes the file.
TEST_F(GCodeParserTest, PositionsMustBeGiven) {
  TCVector position;
  EXPECT_THAT([&] { parser.Process(nullptr, &position, 0); },
              ThrowsMessage<platform::Exception>(StrEq("Start position of spindle is nil")));
  EXPECT_THAT(
      [&] { parser.Process(&position, nullptr, 0); },
      ThrowsMessage<platform::Exception>(StrEq("Start position of auxiliary spindle is nil")));
  // A result of 1 means there was no such line to process.
  EXPECT_EQ(parser.ProcessLine(0), 1);  // nothing read yet
}

// Each line of the text leaves something behind: a scale, a mode and a log entry. Reset also
// empties the logger passed in from outside, so entries that others wrote to it go as well.
TEST_F(GCodeParserTest, ResetClearsTheLogAndTheModes) {
  Parse("G20\nG91\nX5");
  parser.Reset();
  EXPECT_EQ(log.Count(), 0);
  EXPECT_TRUE(parser.PreList().empty());
  EXPECT_EQ(parser.MassStabFaktor(), 1.0);
  EXPECT_FALSE(parser.Incremental());
}

}  // namespace
}  // namespace nelvo::core
