/*
 * Runs the reader over short program texts and checks the objects, positions and log entries that
 * come out. A test writes its text to a file in a temporary folder and calls Process, which reads
 * the file, replaces the object list and moves the two given position vectors from the start to
 * the end of the program. Bad words do not raise: they go to the log and to the reader's own
 * ParseEntries. Missing start positions, by contrast, raise an exception.
 */
#include "core/CncFileReaderBase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "platform/Exceptions.h"
#include "tests/core/TestFiles.h"
#include "tests/support/TempDir.h"

namespace nelvo::core {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::StrEq;
using testing::ThrowsMessage;

// main and aux go in as start positions and come back as end positions. Their eight values all
// differ, so a word that lands on the wrong axis or spindle shows.
struct Parsed {
  std::vector<TCncKind> kinds;
  TCVector main{1, 2, 3, 4};
  TCVector aux{5, 6, 7, 8};
  std::vector<std::string> entries;
};

class CncFileReaderBaseTest : public testing::Test {
protected:
  // The results are copied out because the next Process replaces the list. The log is cleared so
  // that entries of one case do not count for the next; the reader lives on for the whole test.
  Parsed Read(const std::string& text) {
    test::Write(file, text);
    Parsed result;
    reader.Process(&result.main, &result.aux, 0);
    for (const auto& object : reader.PreList()) {
      result.kinds.push_back(object->kind());
    }
    for (const TLogMessage& entry : log.Entries()) {
      result.entries.push_back(entry.Msg());
    }
    log.clear();
    return result;
  }

  // The member order matters: file is built from dir, and reader takes file and the address of
  // log. Destruction runs backwards, so the reader goes before the log it points to.
  test::TempDir dir;
  std::string file = (dir / "seq.txt").string();
  TMessageLogger log;
  TCncFileReaderBase reader{file, &log};
};

// X, Y, Z and A set the four values of main; C, D and E set the last three of aux, so C100 changes
// 6 to 100. One object covers a move of both spindles, and G01 with D alone gives the auxiliary
// class. A lower-case g makes no move, yet X10 still shifts the position. A comma works as the
// decimal point.
TEST_F(CncFileReaderBaseTest, LinesBecomeObjectsAndPositions) {
  using K = TCncKind;
  const struct {
    const char* line;
    std::vector<K> kinds;
    TCVector main;
    TCVector aux;
  } cases[] = {
      {"G00 X10 C100", {K::ExG00}, {10, 2, 3, 4}, {5, 100, 7, 8}},
      {"G01 D-100", {K::ExG01Aux}, {1, 2, 3, 4}, {5, 6, -100, 8}},
      {"g00 X10", {}, {10, 2, 3, 4}, {5, 6, 7, 8}},
      {"X10 G01", {K::ExG01}, {10, 2, 3, 4}, {5, 6, 7, 8}},
      {"N5 F100 G00 X1", {K::F}, {1, 2, 3, 4}, {5, 6, 7, 8}},
      {"G00 Z12,5 A-1.5 E2", {K::ExG00}, {1, 2, 12.5, -1.5}, {5, 6, 7, 2}},
      {"G00 M11 ; unlock tool", {K::M}, {1, 2, 3, 4}, {5, 6, 7, 8}},
      {"G01\tY7\t ; tabs", {K::ExG01}, {1, 7, 3, 4}, {5, 6, 7, 8}},
      {"@\"a b\" G00 X9", {K::ExG00}, {9, 2, 3, 4}, {5, 6, 7, 8}},
      {"K50 S800 T3 M12 M69", {K::FAux, K::S, K::T, K::M, K::M}, {1, 2, 3, 4}, {5, 6, 7, 8}},
      {"   ", {}, {1, 2, 3, 4}, {5, 6, 7, 8}},
      {"; G00 X5", {}, {1, 2, 3, 4}, {5, 6, 7, 8}},
  };
  for (const auto& c : cases) {
    const Parsed parsed = Read(c.line);
    EXPECT_EQ(parsed.kinds, c.kinds) << c.line;
    EXPECT_TRUE(parsed.main.Equal(c.main, 0)) << c.line;
    EXPECT_TRUE(parsed.aux.Equal(c.aux, 0)) << c.line;
    EXPECT_TRUE(parsed.entries.empty()) << c.line;
  }
}

TEST_F(CncFileReaderBaseTest, ObjectsCarryTheirValuesAndHints) {
  Read("N5 F100 G00 X1\nK50 S800 T3 M12\nG00 X10 C100");
  const TCncObjectList& list = reader.PreList();
  ASSERT_EQ(list.size(), 6u);
  const auto* feed = ExactCast<TCncF>(list[0].get());
  ASSERT_NE(feed, nullptr);
  EXPECT_EQ(feed->F(), 100);
  EXPECT_EQ(feed->mN, 5);
  EXPECT_EQ(feed->mPL, 1);
  EXPECT_EQ(feed->Hint(), "Set feed 100");
  EXPECT_EQ(list[1]->Hint(), "Set Faux");
  EXPECT_EQ(list[2]->Hint(), "Set spindle speed S800");
  EXPECT_EQ(ExactCast<TCncT>(list[3].get())->T(), 3);
  EXPECT_EQ(reader.CurrentTool(), 3);
  EXPECT_EQ(list[4]->Hint(), "M12");
  EXPECT_EQ(ExactCast<TCncM>(list[4].get())->Value(), 12);
  const TCncBase* move = list[5].get();
  EXPECT_EQ(move->mN, 5);  // the N word holds for the rest of the file
  EXPECT_TRUE(move->mP1->Equal(TCVector(1, 2, 3, 4), 0));
  EXPECT_TRUE(move->mP2->Equal(TCVector(10, 2, 3, 4), 0));
}

// A bad number ends its line: S800 before it keeps its object, while X7 behind it moves nothing.
// The last case has G00 and 16 X words, 17 in all, one over the limit, and is refused as a whole.
// F, K and N take whole numbers, unlike the axis words.
TEST_F(CncFileReaderBaseTest, BadWordsAreReportedAndMoveNothing) {
  const struct {
    const char* line;
    std::vector<TCncKind> kinds;
    std::string entry;
  } cases[] = {
      {"M3", {}, "Unknown M-Command in line 0   M3"},
      {"m03", {}, "Unknown M-Command in line 0   m03"},
      {"M030", {}, "Unknown M-Command in line 0   M030"},
      {"M110", {}, "Unknown M-Command in line 0   M110"},
      {"M301", {}, "Unknown M-Command in line 0   M301"},
      {"G00 Z5O",
       {},
       "Error 130: in program line: 0:  CODE: [G00 Z5O]    '5O' is not a valid floating point "
       "value  "},
      {"G00 Z",
       {},
       "Error 130: in program line: 0:  CODE: [G00 Z]    '' is not a valid "
       "floating point value  "},
      {"F100.5 G00 X7",
       {},
       "Error 130: in program line: 0:  CODE: [F100.5 G00 X7]    '100.5' is "
       "not a valid integer value  "},
      {"S800 K1.5 X7",
       {TCncKind::S},
       "Error 130: in program line: 0:  CODE: [S800 K1.5 X7]    "
       "'1.5' is not a valid integer value  "},
      {"N5X G00 X7",
       {},
       "Error 130: in program line: 0:  CODE: [N5X G00 X7]    '5X' is not a "
       "valid integer value  "},
      {"G00 X1 X2 X3 X4 X5 X6 X7 X8 X9 X10 X11 X12 X13 X14 X15 X16",
       {},
       "Error 130: in program line: 0:  CODE: [G00 X1 X2 X3 X4 X5 X6 X7 X8 X9 X10 X11 X12 X13 X14 "
       "X15 X16]    more than 16 words  "},
  };
  for (const auto& c : cases) {
    const Parsed parsed = Read(c.line);
    EXPECT_EQ(parsed.kinds, c.kinds) << c.line;
    EXPECT_TRUE(parsed.main.Equal(TCVector(1, 2, 3, 4), 0)) << c.line;
    EXPECT_THAT(parsed.entries, ElementsAre(c.entry)) << c.line;
  }
  // Entry 200 with program line 1 and the block in force; counted.
  Read("N7\nM3");
  const std::vector<TLogMessage>& kept = reader.ParseEntries();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].mErrorNo, 200);
  EXPECT_EQ(kept[0].mLineNo, 1);
  EXPECT_EQ(kept[0].mN, 7);
}

// Unknown coordinates start as InfinitValue and keep it until a word sets them: after G00 Z50 z
// alone is known, after the second line just a is open. The second move starts where the first
// ended.
TEST_F(CncFileReaderBaseTest, MoveLinesAreChainedFromTheStartBlock) {
  TCVector main(InfinitValue);
  TCVector aux(InfinitValue);
  test::Write(file, "G00 Z50\r\nG00 X20 Y200\r\n");
  reader.Process(&main, &aux, 0);
  const TCncObjectList& list = reader.PreList();
  ASSERT_EQ(list.size(), 2u);
  for (const auto& move : list) {
    EXPECT_EQ(move->kind(), TCncKind::ExG00);
    EXPECT_EQ(move->mN, 0);
    EXPECT_EQ(move->mPL, 1);
  }
  EXPECT_TRUE(list[0]->mP2->Equal(TCVector(InfinitValue, InfinitValue, 50, InfinitValue), 0));
  EXPECT_TRUE(list[1]->mP1->Equal(*list[0]->mP2, 0));
  EXPECT_TRUE(list[1]->mP2->Equal(TCVector(20, 200, 50, InfinitValue), 0));
  EXPECT_TRUE(main.Equal(*list[1]->mP2, 0));
  EXPECT_EQ(reader.GetCommandLine(1), "G00 X20 Y200");
  EXPECT_EQ(reader.GetCommandLine(2), "");
  EXPECT_EQ(reader.GetCommandLine(-1), "");

  // A second parse replaces the objects; a missing file leaves none.
  reader.Process(&main, &aux, 0);
  // main already stands at the program's end here, and both moves are made again although they
  // cover no distance.
  EXPECT_EQ(reader.PreList().size(), 2u);
  std::filesystem::remove(file);
  EXPECT_TRUE(reader.FileChanged());
  reader.Process(&main, &aux, 0);
  EXPECT_TRUE(reader.PreList().empty());
  EXPECT_EQ(reader.ReadCncFile(), 0);
}

// A null position raises, but the same vector given twice is logged and leaves the list empty: one
// vector cannot hold the positions of two spindles.
TEST_F(CncFileReaderBaseTest, StartPositionsMustBeGivenAndDistinct) {
  TCVector position;
  EXPECT_THAT([&] { reader.Process(nullptr, &position, 0); },
              ThrowsMessage<platform::Exception>(StrEq("Start position of spindle is nil")));
  EXPECT_THAT(
      [&] { reader.Process(&position, nullptr, 0); },
      ThrowsMessage<platform::Exception>(StrEq("Start position of auxiliary spindle is nil")));
  test::Write(file, "G00 X1");
  reader.Process(&position, &position, 0);
  EXPECT_TRUE(reader.PreList().empty());
  EXPECT_THAT(log.GetItemText(0), testing::HasSubstr("gleiche zeiger"));
}

TEST_F(CncFileReaderBaseTest, FileChangesAreSeenWithoutReading) {
  EXPECT_TRUE(reader.FileChanged());  // never read
  test::Write(file, "G00 X1");
  TCVector main;
  TCVector aux;
  reader.Process(&main, &aux, 0);
  EXPECT_FALSE(reader.FileChanged());
  // Both texts are 6 bytes long, so a comparison of sizes alone would miss this change. The next
  // text is one byte longer.
  test::Write(file, "G00 X2");  // same size, rewritten in place
  test::Write(file, "G00 X22");
  EXPECT_TRUE(reader.FileChanged());
}

}  // namespace
}  // namespace nelvo::core
