/*
 * Checks how a contour outside compensation keeps the program as written in mGeoList and the path
 * to be run in mPathList. Each test runs a program through the passes, picks the contours of mode
 * 40 from the root objects and compares the two lists. Both lists can point to the same move, so a
 * pass that changes the path must not write through to the programmed move.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CncMoves.h"
#include "core/Geometry.h"
#include "tests/interpreter/InterpreterFixture.h"

namespace nelvo::interp::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// Feed moves outside compensation: their contour's path holds the program's
// moves themselves until a pass changes one.
class UncompensatedPathTest : public InterpreterTest {
protected:
  // The offset paths below lie 1 beside the program with this tool. Programs without a Z word stay
  // at the start height of 10, which therefore appears in their expected moves.
  void SetUp() override {
    InterpreterTest::SetUp();
    UseTool(1, 2);
    cnc->C0() = core::TCVector(50, 50, 10, 0);
  }

  // The contours of mode 40 among the root objects.
  std::vector<core::TGeometry*> Uncompensated() const {
    // The pointers do not own the contours, so they are fetched again after each run.
    std::vector<core::TGeometry*> contours;
    for (core::TCncBase* object : Objects()) {
      auto* contour = core::ExactCast<core::TGeometry>(object);
      if (contour != nullptr && contour->mGMode == 40) {
        contours.push_back(contour);
      }
    }
    return contours;
  }
};

TEST_F(UncompensatedPathTest, APlainProgramIsHeldOnceAndPlannedThroughThePath) {
  RunPasses({"G00 X0 Y0", "G01 Z-1 F300", "G01 X10", "G02 X20 Y10 I10", "G01 Y20", "G00 Z5"});
  const std::vector<core::TGeometry*> contours = Uncompensated();
  ASSERT_EQ(contours.size(), 1u);
  const core::TGeometry& contour = *contours[0];
  // The loop below indexes both lists with one counter, so equal sizes have to be established
  // first.
  ASSERT_EQ(contour.mGeoList.size(), contour.mPathList.size());
  for (size_t i = 0; i < contour.mGeoList.size(); ++i) {
    const core::TCncBase* programmed = contour.mGeoList[i].get();
    const bool straight = core::IsExactly<core::TCncExG01>(programmed) ||
                          core::IsExactly<core::TCncExG00>(programmed);
    // This compares addresses, not coordinates: a straight move is one object in both lists, while
    // the G02 arc must have a different object in the path.
    EXPECT_EQ(programmed == contour.mPathList[i].get(), straight) << programmed->className();
  }
}

TEST_F(UncompensatedPathTest, ABentPathLeavesTheProgramAsWritten) {
  struct Case {
    const char* what;
    std::vector<std::string> program;
    std::vector<std::string> path;
    std::vector<std::string> programmed;
  };
  // With G41 the side along Y 0 is cut at Y 1. After G40 the path goes on from there, so the
  // retract and the move to X20 keep Y 1; in the second case only the last approach move is bent,
  // from Y 0 to Y 1.
  const Case cases[] = {
      {"the retract after G40 leaves from the offset end",
       {"G00 X0 Y0", "G41", "G01 X10", "G40", "G01 Z5", "G01 X20"},
       {"TCncExG01 10,1,10 > 10,1,5", "TCncExG01 10,1,5 > 20,1,5"},
       {"TCncExG01 10,0,10 > 10,0,5", "TCncExG01 10,0,5 > 20,0,5"}},
      {"the approach before G41 ends on the offset start",
       {"G00 X0 Y5", "G01 X0 Y2", "G01 Y0", "G41", "G01 X10"},
       {"TCncExG01 0,5,10 > 0,2,10", "TCncExG01 0,2,10 > 0,1,10"},
       {"TCncExG01 0,5,10 > 0,2,10", "TCncExG01 0,2,10 > 0,0,10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first program ends at Z 5, and without this the second would start there instead of at
    // 10.
    cnc->C0() = core::TCVector(50, 50, 10, 0);
    RunPasses(c.program);
    EXPECT_EQ(Errors(), 0);
    const std::vector<core::TGeometry*> contours = Uncompensated();
    ASSERT_EQ(contours.size(), 1u);
    EXPECT_THAT(Moves(contours[0]->mPathList), ElementsAreArray(c.path));
    EXPECT_THAT(Moves(contours[0]->mGeoList), ElementsAreArray(c.programmed));
  }
}

TEST_F(UncompensatedPathTest, TheKnifeTurnsThePathButNotTheProgram) {
  TPassTrace trace = StartPasses({"G00 X0 Y0 Z0", "G01 X10", "G01 Y10", "G00 Z5"});
  // The knife is switched on between load and final passes, since the load's reset would switch it
  // off again.
  cnc->Generators.mTanModeCalc.mSetEnable(true);
  FinishPasses(trace);
  const std::vector<core::TGeometry*> contours = Uncompensated();
  ASSERT_EQ(contours.size(), 1u);
  EXPECT_THAT(Moves(contours[0]->mGeoList),
              ElementsAre("TCncExG01 0,0,0 > 10,0,0", "TCncExG01 10,0,0 > 10,10,0"));
  // The corner puts lift, turn and plunge moves before the second side, so that side is found at
  // the end of the path.
  EXPECT_EQ(Moves(contours[0]->mPathList).back(), "TCncExG01 10,0,0 a90 > 10,10,0 a90");
}

}  // namespace
}  // namespace nelvo::interp::test
