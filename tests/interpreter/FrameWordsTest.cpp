/*
 * Checks the words that move or select the coordinate frame: G54 to G59.9, G10, G52 and G92.
 * Programs run against the fixture's work piece group, where point n lies at (10n, 20n, -n). The
 * processor works on its own copy of these points, and CommitWorkPieceChanges carries the changes
 * to the shared group, so tests look at both sides before and after that call. C0 includes the
 * zero point, which makes a shifted frame visible in the next move's end position.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "core/Geometry.h"
#include "core/ToolChange.h"
#include "tests/interpreter/InterpreterFixture.h"

namespace nelvo::interp::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using FrameWordsTest = InterpreterTest;

std::string Error(const std::string& text, const std::string& message) {
  return "Error in program line N 0, text line 1, command " + text + " " + message;
}

TEST_F(FrameWordsTest, ZeroPointWordsSelectTheirPoint) {
  const std::vector<std::string> words = {"G54",   "G55",   "G56",   "G57",   "G58",
                                          "G59",   "G59.1", "G59.2", "G59.3", "G59.4",
                                          "G59.5", "G59.6", "G59.7", "G59.8", "G59.9"};
  // The list position is the point number: G54 is 0, G59 is 5, G59.1 is 6 and G59.9 is 14. M03 on
  // the same line shows that the words after the selection are still read.
  for (int32_t n = 0; n < 15; ++n) {
    Run({"G01 X1", words[static_cast<size_t>(n)] + " M03", "G01 X10"});
    const std::vector<core::TCncBase*> objects = Objects();
    ASSERT_THAT(Kinds(objects), ElementsAre("TGeometry Geometry", "TCncW0 Set W0 auf xyza",
                                            "TCncM Add M03", "TGeometry Geometry"));
    const auto* zero = As<core::TCncW0>(objects[1]);
    EXPECT_EQ(zero->Number(), n);
    EXPECT_TRUE(zero->mP1->Equal(mGroup.WPx(n), 0));
    // For G57, n is 3 and the origin X is 30, so X10 ends at 40.
    EXPECT_DOUBLE_EQ(cnc->C0().x(), 10.0 * n + 10);
    EXPECT_TRUE(cnc->W0()->Equal(mGroup.WPx(n), 0));
  }
  // The group itself changes only when the load is committed.
  EXPECT_EQ(mGroup.ActiveWPNo(), 0);
  cnc->CommitWorkPieceChanges();
  // Each Run replaced the selection before it, so the last one, G59.9, is what gets committed.
  EXPECT_EQ(mGroup.ActiveWPNo(), 14);
}

TEST_F(FrameWordsTest, G10WritesAZeroPointOfTheProgramsCopy) {
  Run({"G01 X1", "G10 L2 P3 X5 Z-2 M03", "G57", "G01 X1"});
  const std::vector<core::TCncBase*> objects = Objects();
  ASSERT_THAT(Kinds(objects), ElementsAre("TGeometry Geometry", "TCncG10 Set W0 ", "TCncM Add M03",
                                          "TCncW0 Set W0 auf xyza", "TGeometry Geometry"));
  const auto* g10 = As<core::TCncG10>(objects[1]);
  EXPECT_EQ(g10->P(), 3);
  EXPECT_EQ(g10->L(), 2);
  EXPECT_EQ(g10->Value(), 10);
  // Y was not given, so it keeps the 60 of point 3, while X and Z are replaced outright and not
  // added to the old values.
  EXPECT_TRUE(g10->mP1->Equal(core::TCVector(5, 60, -2, 0), 0));
  // The frame of the words that follow moved; the shared group did not.
  EXPECT_DOUBLE_EQ(cnc->C0().x(), 6);
  EXPECT_TRUE(mGroup.WPx(3).Equal(core::TCVector(30, 60, -3, 0), 0));
  // Only what the program wrote goes back: x and z of point 3, the selection.
  mGroup.WPx(3).y() = 61;
  cnc->CommitWorkPieceChanges();
  EXPECT_TRUE(mGroup.WPx(3).Equal(core::TCVector(5, 61, -2, 0), 0));
  EXPECT_EQ(mGroup.ActiveWPNo(), 3);
}

TEST_F(FrameWordsTest, ALoadThatIsNotCommittedLeavesNoTrace) {
  Run({"G10 L2 P1 X7", "G55"});
  // The Reset inside Run drops both the pending G10 and the G55 selection, so the commit below has
  // nothing to write.
  Run({"G01 X1"});
  EXPECT_DOUBLE_EQ(cnc->C0().x(), 1);  // measured from point 0 again
  cnc->CommitWorkPieceChanges();
  EXPECT_TRUE(mGroup.WPx(1).Equal(core::TCVector(10, 20, -1, 0), 0));
  EXPECT_EQ(mGroup.ActiveWPNo(), 0);
}

TEST_F(FrameWordsTest, G10Reports) {
  struct Case {
    std::string line, message;
  };
  // The table pins the limits: P15 is one past the last point, 14. L10 is recognised but
  // unsupported for P1 and P19, while P20 already gets the undefined message. X5O ends in the
  // letter O, so it fails as a number.
  const Case cases[] = {
      {"G10 L2 X5", "Wrong or undefined G10 definition "},
      {"G10 L2 P15 X5", "Wrong or undefined G10 definition "},
      {"G10 L3 P1 X5", "Wrong or undefined G10 definition "},
      {"G10 L10 P1", "Command G10 L10 currently not supported"},
      {"G10 L10 P19", "Command G10 L10 currently not supported"},
      {"G10 L10 P20", "Wrong or undefined G10 definition "},
      {"G10 L2 P3 X5O", "Wrong value parameter in G10 "},
      {"G10 L2.5 P3", "Wrong value parameter in G10 "},
  };
  for (const Case& c : cases) {
    Run({c.line});
    EXPECT_THAT(Objects(), IsEmpty()) << c.line;
    // ElementsAre also demands that the one message is the whole log: a refused G10 must not cause
    // follow-up errors from its L, P or X words.
    EXPECT_THAT(Log(), ElementsAre(Error(c.line, c.message)));
    EXPECT_TRUE(cnc->W0()->Equal(mGroup.WPx(0), 0));
  }
  // A P that is no integer leaves the words to the dispatcher.
  Run({"G10 L2 Px X5"});
  EXPECT_EQ(Errors(), 1);
  EXPECT_THAT(Objects(), IsEmpty());
}

TEST_F(FrameWordsTest, G92SetsThePositionOnTheGivenAxes) {
  mGroup.mSetActiveWPNo(2);  // (20, 40, -2, 0)
  // The group is handed over again because SetUp did so while point 0 was still selected.
  cnc->mSetWPG(&mGroup);
  cnc->C0() = core::TCVector(1, 2, 3, 4);
  Run({"G01 X5", "G92 X0 Z1 M03", "G92"});
  const std::vector<core::TCncBase*> objects = Objects();
  ASSERT_THAT(Kinds(objects),
              ElementsAre("TGeometry Geometry", "TCncG92 G92 ", "TCncM Add M03", "TCncG92 G92 "));
  const auto* g92 = As<core::TCncG92>(objects[1]);
  // Bit 0 stands for X and bit 2 for Z, the two axes named in the line.
  EXPECT_EQ(g92->AxisMask(), 0b101);
  EXPECT_EQ(g92->Value(), 92);
  // The values include the active zero point: X 0 + 20 and Z 1 - 2 = -1. Y was not named and stays
  // 0 here.
  EXPECT_TRUE(g92->mP1->Equal(core::TCVector(20, 0, -1, 0), 0));
  // X5 had moved C0 to 25; G92 sets X to 20 and Z to -1 without a move. Y 2 and A 4 come from the
  // start position, and the bare G92 after it changes nothing.
  EXPECT_TRUE(cnc->C0().Equal(core::TCVector(20, 2, -1, 4), 0));
  const auto* bare = As<core::TCncG92>(objects[3]);
  EXPECT_EQ(bare->AxisMask(), 0);
  EXPECT_TRUE(bare->mP1->Equal(core::TCVector(), 0));
}

TEST_F(FrameWordsTest, G92VariantsCloseTheContourAndSkipNothing) {
  Run({"G01 X1", "G92.1 M03", "G01 X2", "G92.2"});
  const std::vector<core::TCncBase*> objects = Objects();
  ASSERT_THAT(Kinds(objects), ElementsAre("TGeometry Geometry", "TCncG G921", "TCncM Add M03",
                                          "TGeometry Geometry", "TCncG G922"));
  // The value drops the decimal point, so 92.1 is stored as 921.
  EXPECT_EQ(As<core::TCncG>(objects[1])->Value(), 921);
  EXPECT_EQ(As<core::TCncG>(objects[4])->Value(), 922);
}

TEST_F(FrameWordsTest, G52InsertsTheReferenceMoveFromThePosition) {
  cnc->C0() = core::TCVector(10, 20, 5, 0);
  Run({"G01 X10", "N7 G52", "G01 X1"});
  const std::vector<core::TCncBase*> objects = Objects();
  ASSERT_THAT(Kinds(objects),
              ElementsAre("TGeometry Geometry", "TR0Move Tool change", "TGeometry Geometry"));
  auto* r0 = As<core::TR0Move>(objects[1]);
  EXPECT_EQ(r0->mToolNumber, 0);
  EXPECT_EQ(r0->mN, 7);
  // The two moves come from the fixture's R0.txt: first up to Z60, then across to X250 Y250. Each
  // begins where the one before ended, and both take over the N7 of the G52 line.
  ASSERT_THAT(Kinds(r0->mPathList), ElementsAre("TCncExG00 G00 ", "TCncExG00 G00 "));
  const core::TCncBase* up = r0->mPathList[0].get();
  const core::TCncBase* across = r0->mPathList[1].get();
  EXPECT_TRUE(up->mP1->Equal(core::TCVector(10, 20, 5, 0), 0));
  EXPECT_TRUE(up->mP2->Equal(core::TCVector(10, 20, 60, 0), 0));
  EXPECT_TRUE(across->mP1->Equal(core::TCVector(10, 20, 60, 0), 0));
  EXPECT_TRUE(across->mP2->Equal(core::TCVector(250, 250, 60, 0), 0));
  for (const auto& move : r0->mPathList) {
    EXPECT_EQ(move->mFlags, core::sfIgnoreToolHeightCorrectionZ);
    EXPECT_EQ(move->mN, 7);
  }
  // The next move starts at the reference position.
  const auto* next = As<core::TGeometry>(objects[2]);
  EXPECT_TRUE(next->mGeoList[0]->mP1->Equal(core::TCVector(250, 250, 60, 0), 0));

  // A rewritten reference program counts at the next G52.
  WriteFile(AppData() / "R0.txt", "G00 Z70\n");
  // More keeps the position, so this G52 starts at X1 Y250 Z60, where G01 X1 ended, and the new
  // file changes Z alone.
  More({"G52"});
  auto* again = As<core::TR0Move>(cnc->PathList().back().get());
  ASSERT_EQ(again->mPathList.size(), 1u);
  EXPECT_TRUE(again->mPathList[0]->mP2->Equal(core::TCVector(1, 250, 70, 0), 0));
}

// An error in the reference program is marked on the G52 that took it in:
// its own line numbers are R0.txt's, not the program's.
TEST_F(FrameWordsTest, AnErrorOfTheReferenceProgramIsMarkedOnItsG52) {
  WriteFile(AppData() / "R0.txt", "G00 Z60\nG00 X1 Y2O\n");
  Run({"G01 X10", "G01 Y5", "N7 G52"});
  ASSERT_EQ(Errors(), 1);
  // Line indexes start at 0, so 2 is the G52 line; the bad line within R0.txt would have been 1.
  EXPECT_EQ(cnc->LogStack().ErrorLines(), std::vector<int32_t>{2});
}

TEST_F(FrameWordsTest, AMissingReferenceProgramGivesAnEmptyNode) {
  std::filesystem::remove(AppData() / "R0.txt");
  cnc->C0() = core::TCVector(1, 2, 3, 0);
  Run({"G52"});
  auto* r0 = As<core::TR0Move>(Objects()[0]);
  // The node is still inserted, but without moves C0 stays where it was.
  EXPECT_THAT(r0->mPathList, IsEmpty());
  EXPECT_TRUE(cnc->C0().Equal(core::TCVector(1, 2, 3, 0), 0));
}

TEST_F(FrameWordsTest, WithoutAGroupZeroWordsAreReported) {
  // Unlike the fixture's processor, this one never gets a group, just a single zero point by
  // address.
  TCncProcessor bare("", 20);
  core::TCVector zero;
  bare.SetW0Position(&zero);
  bare.GCodeList() = {"G55 M03", "G10 L2 P1 X5"};
  // As in Run, the line processing is initialised after the program is set and before the first
  // ProcessLine.
  bare.InitLineProcessing();
  bare.ProcessLine(0);
  bare.ProcessLine(1);
  EXPECT_EQ(bare.PathList().size(), 3u);  // start objects and the M03
  EXPECT_EQ(bare.LogStack().ErrorCount(), 2);
  // The failed selection must not replace the zero point: the same object is still in use, not an
  // equal copy.
  EXPECT_EQ(bare.W0(), &zero);
}

}  // namespace
}  // namespace nelvo::interp::test
