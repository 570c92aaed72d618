/*
 * Tests the reference move read from R0.txt, from parsing to the completed path. Most tests write
 * the file, build a TCR0MoveProc on it and take copies with FillPathList. Coordinates the file
 * does not give stay at InfinitValue in the copies; RepairC0 then fills them from the current
 * position and moves that position along. Entries from parsing are put into the log again with
 * each copy, so tests that count them clear the log first.
 */
#include "core/CR0MoveProc.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/CncArcs.h"
#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "platform/Exceptions.h"
#include "tests/core/FreshTurret.h"

namespace nelvo::core {
namespace {

using K = TCncKind;
using testing::StrEq;
using testing::ThrowsMessage;

class CR0MoveProcTest : public test::FreshTurret {
protected:
  static void WriteR0(const std::string& text) { test::Write(AppDataDir() + "R0.txt", text); }

  // The procedures hold a pointer to this log. As a fixture member it outlives those built in a
  // test body.
  TMessageLogger log;
};

// Marks a coordinate that a line did not give.
const double U = InfinitValue;

TEST_F(CR0MoveProcTest, CopiesAreCompletedFromThePositionOfTheMoment) {
  WriteR0("G00 Z60\nG00 X250 Y250\n");
  TCR0MoveProc r0("R0.txt", &log);
  EXPECT_EQ(r0.FileName(), AppDataDir() + "R0.txt");
  TCncObjectList list;
  r0.FillPathList(list, 3);
  ASSERT_EQ(list.size(), 2u);
  TCVector c0(10, 20, 5, 0);
  // From (10, 20, 5, 0), Z60 leads to (10, 20, 60, 0). The second line gives no Z and so ends at
  // (250, 250, 60, 0), which is also what c0 holds afterwards.
  EXPECT_EQ(RepairC0(list, c0), 0);
  EXPECT_TRUE(list[0]->mP1->Equal(TCVector(10, 20, 5, 0), 0));
  EXPECT_TRUE(list[0]->mP2->Equal(TCVector(10, 20, 60, 0), 0));
  EXPECT_TRUE(list[1]->mP1->Equal(TCVector(10, 20, 60, 0), 0));
  EXPECT_TRUE(list[1]->mP2->Equal(TCVector(250, 250, 60, 0), 0));
  EXPECT_TRUE(c0.Equal(TCVector(250, 250, 60, 0), 0));
  // The number passed to FillPathList is found on the copies, while the line index below stays
  // that of the file and counts from 0.
  EXPECT_EQ(list[0]->mN, 3);
  EXPECT_EQ(list[1]->mPL, 1);  // lines of R0.txt

  // The parsed objects keep their unset coordinates for the next copy.
  TCncObjectList again;
  r0.FillPathList(again, 4);
  EXPECT_TRUE(again[0]->mP1->Equal(TCVector(U), 0));
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(CR0MoveProcTest, RepairFollowsEveryMotionButEndsAtTheLastStraightMove) {
  TCncObjectList list;
  list.push_back(std::make_unique<TCncExG00>(0, 0, TCVector(U), TCVector(U, U, -999999998.5, U)));
  list.push_back(
      std::make_unique<TCncExG02>(0, 1, TCVector(U), TCVector(5, U, U, U), TCVector(U, 1, 0, 0)));
  list.push_back(std::make_unique<TCncExG00Aux>(0, 2, TCVector(U), TCVector(U, 3, U, U)));
  TCVector c0(1, 2, 3, 4);
  // The arc starts where the first move ended and has only its x of 5 set, so y, z and a come from
  // (1, 2, -999999998.5, 4). Its last constructor argument is not completed: the unset coordinate
  // in it is still unset afterwards.
  RepairC0(list, c0);
  // A value just above the unset mark counts as set.
  EXPECT_TRUE(list[0]->mP2->Equal(TCVector(1, 2, -999999998.5, 4), 0));
  EXPECT_TRUE(list[1]->mP1->Equal(TCVector(1, 2, -999999998.5, 4), 0));
  EXPECT_TRUE(list[1]->mP2->Equal(TCVector(5, 2, -999999998.5, 4), 0));
  EXPECT_TRUE(ExactCast<TCncExG02>(list[1].get())->mM->Equal(TCVector(U, 1, 0, 0), 0));
  EXPECT_TRUE(list[2]->mP1->Equal(TCVector(U), 0));           // auxiliary moves stay as they are
  EXPECT_TRUE(c0.Equal(TCVector(1, 2, -999999998.5, 4), 0));  // the arc's end does not count

  // With an arc alone, the position handed in comes back unchanged, although the arc has a
  // complete end point.
  TCncObjectList arcs;
  arcs.push_back(
      std::make_unique<TCncExG03>(0, 0, TCVector(U), TCVector(9, 9, 9, 9), TCVector(0, 0, 0, 0)));
  TCVector unchanged(1, 2, 3, 4);
  RepairC0(arcs, unchanged);
  EXPECT_TRUE(unchanged.Equal(TCVector(1, 2, 3, 4), 0));

  // A straight move without any coordinate becomes a move from the current position to itself.
  TCncObjectList open;
  open.push_back(std::make_unique<TCncExG01>(0, 0, TCVector(U), TCVector(U)));
  TCVector here(7, 8, 9, 10);
  RepairC0(open, here);
  EXPECT_TRUE(open[0]->mP1->Equal(here, 0));
  EXPECT_TRUE(open[0]->mP2->Equal(TCVector(7, 8, 9, 10), 0));

  // A null list raises an exception rather than passing for an empty program.
  EXPECT_THAT(
      [&] { RepairC0(nullptr, here); },
      ThrowsMessage<platform::Exception>(StrEq("Error in ToolChangeProcedure, not assigend")));
}

TEST_F(CR0MoveProcTest, ANegativeLineKeepsTheBlockNumbers) {
  WriteR0("N10 G00 Z60\nN20 M201");
  TCR0MoveProc r0("R0.txt", &log);
  TCncObjectList list;
  // With a line below 0 the copies keep 10 and 20 from the N words, where a line of 3 replaced the
  // number in the first test.
  r0.FillPathList(list, -1);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->mN, 10);
  EXPECT_EQ(list[1]->mN, 20);
}

TEST_F(CR0MoveProcTest, TheFileIsReadAgainWhenItChanges) {
  TCR0MoveProc r0("R0.txt", &log);  // no file yet: an empty program
  TCncObjectList list;
  r0.FillPathList(list, 0);
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(r0.GetR0Position().has_value());

  // The same object is used on: it has to notice the new file by itself at the next call.
  WriteR0("G20\nG00 X1\n");
  r0.FillPathList(list, 0);
  // G20 yields an object of its own, so the move is at index 1. Its X1 is one inch, 25.4 mm.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_DOUBLE_EQ(list[1]->mP2->x(), 25.4);

  // A fresh parser each time: the inch mode of the last file is gone.
  WriteR0("G00 X2 Y3\nM200\nG00 X4\n");
  // M200 ends the search, so X4 does not count, and the coordinates that were not given stay
  // unset. GetR0Position reads a changed file again without a FillPathList before it.
  EXPECT_TRUE(r0.GetR0Position()->Equal(TCVector(2, 3, U, U), 0));
  std::filesystem::remove(AppDataDir() + "R0.txt");
  // The list still holds the two earlier objects. Emptying it makes the check below depend on the
  // removed file alone.
  list.clear();
  r0.FillPathList(list, 0);
  EXPECT_TRUE(list.empty());
}

TEST_F(CR0MoveProcTest, ThePositionIsTheLastStraightMoveBeforeM200) {
  WriteR0("M200\nG00 X1\n");
  TCR0MoveProc marked("R0.txt", &log);
  EXPECT_FALSE(marked.GetR0Position().has_value());
  // The end adds up over the moves: X1 and then Y2 give (1, 2). The arc to X5 is ignored, and
  // without M200 the search covers the whole file.
  WriteR0("G00 X1\nG01 Y2\nG02 X5 I1\n");
  TCR0MoveProc unmarked("R0.txt", &log);
  EXPECT_TRUE(unmarked.GetR0Position()->Equal(TCVector(1, 2, U, U), 0));
}

TEST_F(CR0MoveProcTest, ParseEntriesComeBackWithEveryCopy) {
  // Z5O ends in the letter O, not a zero, so this line yields no move and one object is left from
  // two lines.
  WriteR0("G00 Z5O\nG00 X1");
  TCR0MoveProc r0("R0.txt", &log);
  ASSERT_EQ(log.Count(), 1);
  for (int copy = 0; copy < 2; ++copy) {
    // Removes the entry left by the constructor or the round before, so the count of 1 below comes
    // from this copy.
    log.clear();
    TCncObjectList list;
    r0.FillPathList(list, 0);
    EXPECT_EQ(list.size(), 1u);
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.GetItemText(0), "Malformed value, line dropped: Z5O");
    EXPECT_EQ(log.ErrorCount(), 1);
  }
  // A name that leads out of the data folder is already refused by the constructor.
  EXPECT_THROW(TCR0MoveProc("../R0.txt", &log), platform::Exception);
}

// R0.txt's lines are not the program's: an entry names its line of R0.txt,
// counted from 1, and is marked on the program line that asked for the move.
TEST_F(CR0MoveProcTest, AnEntryIsMarkedOnTheLineThatAskedForTheMove) {
  WriteR0("G00 Z60\nG00 X1 Y2O\nG00\n");
  TCR0MoveProc r0("R0.txt", &log);
  // While the constructor parses, no program line has asked for the move yet, so nothing is
  // marked.
  EXPECT_TRUE(log.ErrorLines().empty());
  for (bool edited : {false, true}) {
    if (edited) {
      WriteR0("G00 Z60\nG00 X1 Y2O\nG00 \n");
    }
    log.clear();
    TCncObjectList list;
    r0.FillPathList(list, 4, 9);
    EXPECT_THAT(log.Entries(), testing::SizeIs(2)) << edited;
    EXPECT_EQ(log.GetItemText(1), "Fehler in Zeile N0, Zeile:3 Command:" +
                                      std::string(edited ? "G00 " : "G00") + " zu wenig Parameter")
        << edited;
    EXPECT_EQ(log.ErrorLines(), std::vector<int32_t>{9}) << edited;
  }
}

TEST_F(CR0MoveProcTest, TheDefaultReferenceProgramParsesWithoutEntries) {
  const std::vector<std::string> lines = DefaultR0Lines();
  ASSERT_EQ(lines.size(), 25u);
  std::string text;
  for (const std::string& line : lines) {
    // These lines end in CR LF, where the other tests use LF alone, so the parser has to accept
    // both.
    text += line + "\r\n";
  }
  WriteR0(text);
  TCR0MoveProc r0("R0.txt", &log);
  TCncObjectList list;
  r0.FillPathList(list, -1);
  EXPECT_TRUE(log.Entries().empty());

  const std::vector<K> kinds{K::M, K::Mex,   K::Mex,   K::Mex, K::ExG00, K::ExG00,
                             K::F, K::ExG01, K::ExG01, K::Mex, K::Mex,   K::M};
  std::vector<K> got;
  for (const auto& object : list) {
    got.push_back(object->kind());
  }
  // This must stop the test on failure, because the casts below rely on the kind at each index.
  ASSERT_EQ(got, kinds);
  EXPECT_EQ(ExactCast<TCncM>(list[0].get())->Value(), 5);
  const auto mex = [&](size_t i) {
    const auto* m = ExactCast<TCncMex>(list[i].get());
    return std::vector<uint32_t>{m->Value1(), m->Value2(), m->Value3()};
  };
  EXPECT_EQ(mex(1), (std::vector<uint32_t>{4, 2, 240}));
  EXPECT_EQ(mex(2), (std::vector<uint32_t>{1, 2, 0}));
  EXPECT_EQ(mex(3), (std::vector<uint32_t>{2, 2, 112}));
  EXPECT_TRUE(list[4]->mP2->Equal(TCVector(U, U, 70, U), 0));
  EXPECT_TRUE(list[5]->mP2->Equal(TCVector(189, 325, 70, 0), 0));
  EXPECT_EQ(ExactCast<TCncF>(list[6].get())->F(), 1000);
  EXPECT_TRUE(list[7]->mP2->Equal(TCVector(160, 260, 70, 0), 0));
  EXPECT_TRUE(list[8]->mP2->Equal(TCVector(160, 260, 55, 0), 0));
  EXPECT_EQ(mex(9), (std::vector<uint32_t>{6, 2, 15}));
  EXPECT_EQ(mex(10), (std::vector<uint32_t>{4, 2, 240}));
  EXPECT_EQ(ExactCast<TCncM>(list[11].get())->Value(), 201);
  // The line of -1 passed above kept the file's own block number.
  EXPECT_EQ(list[11]->mN, 130);
}

}  // namespace
}  // namespace nelvo::core
