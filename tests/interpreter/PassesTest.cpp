/*
 * Follows a program through the passes of a load: the lines become a tree of objects, contours get
 * their offset tool paths, and the final pass leaves a flat command list. RunLineProcessing
 * advances this by one step per call, so tests can either run to the end or stop between steps and
 * look at the tree and the progress counters. Other tests cover a contour that cannot be offset,
 * an empty program, the pauses and ProcessNew, which interprets text without the later passes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CncMoves.h"
#include "core/Geometry.h"
#include "platform/Exceptions.h"
#include "tests/interpreter/InterpreterFixture.h"

namespace nelvo::interp::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class PassesTest : public InterpreterTest {
protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    UseTool(1, 2);
    // A start position away from the origin lets the approach show that it really begins at C0.
    cnc->C0() = core::TCVector(50, 50, 10, 0);
  }
};

// Tool 1 shifts the path by 1 mm, and G41 puts it on the left. Along +x the line y 0 moves to y 1,
// the corner (10,0) becomes (9,1), and the line up to (10,10) ends at (9,10).
TEST_F(PassesTest, AProgramGoesThroughEveryPassAndEndsOnAFlatList) {
  const TPassTrace trace =
      RunPasses({"G00 X0 Y0", "G01 Z-1", "G41", "G01 X10", "G01 Y10", "G00 Z5"});
  EXPECT_THAT(trace.states, ElementsAre(psLines, psOffsets, psFinal, psDone));
  EXPECT_EQ(trace.finalSteps, 1);
  // The approach and the plunge end at the offset start, the retract
  // leaves from the offset end; the plunge starts where the approach ends.
  EXPECT_THAT(MovesOnly(cnc->CommandList()),
              ElementsAre("TCncExG00 50,50,10 > 0,1,10", "TCncExG01 0,1,10 > 0,1,-1",
                          "TCncExG01 0,1,-1 > 9,1,-1", "TCncExG01 9,1,-1 > 9,10,-1",
                          "TCncExG00 9,10,-1 > 9,10,5"));
  EXPECT_EQ(Errors(), 0);
  EXPECT_EQ(Warnings(), 0);

  // A finished load stays as it is.
  const core::TCncRefList list = cnc->CommandList();
  EXPECT_EQ(cnc->RunLineProcessing(), 0);
  EXPECT_EQ(cnc->CommandList(), list);
  EXPECT_EQ(cnc->LineProcessingInfo().State, psDone);
}

// The path of a contour without compensation follows its program from the
// lines on; the offset pass adds nothing twice.
TEST_F(PassesTest, AnUncompensatedContourHoldsEachOfItsMovesOnceInBothLists) {
  TPassTrace trace = StartPasses({"G01 X10", "G01 Y10 F200", "G01 X0", "G00 Z5"});
  // One call handles one line, so after four calls the tree is complete but the offset pass has
  // not begun. The lists are checked here and again after all passes.
  for (int32_t line = 0; line < 4; ++line) {
    cnc->RunLineProcessing();
  }
  const auto* contour = As<core::TGeometry>(cnc->PathList()[2].get());
  ASSERT_EQ(contour->mGMode, 40);
  ASSERT_EQ(contour->mPathList.size(), contour->mGeoList.size());
  FinishPasses(trace);
  ASSERT_EQ(contour->mPathList.size(), contour->mGeoList.size());
  size_t shared = 0;
  for (size_t i = 0; i < contour->mGeoList.size(); ++i) {
    // Addresses are compared, not texts, since a copied move would read the same as a shared one.
    if (contour->mPathList[i].get() == contour->mGeoList[i].get()) {
      ++shared;
    }
  }
  EXPECT_EQ(shared, 3u);  // the three moves; the feed word is a copy
  EXPECT_EQ(Errors(), 0);
}

TEST_F(PassesTest, TheProgressCountsLinesThenRootObjects) {
  TPassTrace trace = StartPasses({"G00 X1", "G01 X2", "G00 X3"});
  const auto steps = [this] { return cnc->LineProcessingInfo().Snapshot(); };
  for (int32_t line = 0; line < 3; ++line) {
    cnc->RunLineProcessing();
    EXPECT_EQ(steps().Index, line + 1);
    EXPECT_EQ(steps().State, psLines);
  }
  // The call after the last line only switches to the offset pass: it sets the number of root
  // objects and leaves their counter at 0. Each further call then handles one object.
  cnc->RunLineProcessing();
  // Zero point, feed, rapid, contour, rapid.
  EXPECT_EQ(steps().State, psOffsets);
  EXPECT_EQ(steps().MaxItemsStep2, 5);
  EXPECT_EQ(steps().IndexStep2, 0);
  for (int32_t object = 0; object < 5; ++object) {
    cnc->RunLineProcessing();
    EXPECT_EQ(steps().IndexStep2, object + 1);
  }
  EXPECT_EQ(steps().State, psFinal);
  FinishPasses(trace);
}

TEST_F(PassesTest, AContourThatCannotBeOffsetIsReportedAndTheLoadGoesOn) {
  TPassTrace trace = StartPasses({"M03"});
  // The contour is built by hand with a rapid as its first move, which the offset pass cannot work
  // with.
  auto contour = std::make_unique<core::TGeometry>(7, 0, 41, 1);
  contour->Add(std::make_unique<core::TCncExG00>(7, 0, 0, 0, 0, 5, 0, 0));
  contour->Add(std::make_unique<core::TCncExG01>(7, 0, 5, 0, 0, 10, 0, 0));
  // The pointer has to be taken before the move, which leaves contour empty; the object then
  // belongs to the tree.
  core::TGeometry* node = contour.get();
  cnc->PathList().push_back(std::move(contour));
  FinishPasses(trace);

  EXPECT_EQ(trace.states.back(), psDone);
  EXPECT_EQ(trace.finalSteps, 1);
  EXPECT_THAT(node->mPathList, IsEmpty());
  const std::vector<core::TLogMessage> log = cnc->LogStack().Entries();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].mErrorNo, 844);
  EXPECT_EQ(log[0].mLineNo, 0);
  // The error takes the block number 7 from the contour, so it points into the program although no
  // line was parsed for it.
  EXPECT_EQ(log[0].mN, 7);
  EXPECT_EQ(log[0].mMsg, "Unkown geometry forh path calculation");
  EXPECT_EQ(Errors(), 1);
}

TEST_F(PassesTest, AnEmptyProgramIsDoneAtOnceWithAnEmptyList) {
  const TPassTrace trace = RunPasses({});
  EXPECT_THAT(trace.states, ElementsAre(psDone));
  EXPECT_EQ(cnc->RunLineProcessing(), 0);
  EXPECT_THAT(cnc->CommandList(), IsEmpty());
  EXPECT_EQ(Warnings(), 1);
}

TEST_F(PassesTest, TheFinalPassesPauseThroughTheSleepFunction) {
  std::vector<uint32_t> pauses;
  // The passes wait through this function, so the test records three pauses of 50 ms without
  // spending the time.
  cnc->SetSleep([&pauses](uint32_t ms) { pauses.push_back(ms); });
  RunPasses({"G00 X1"});
  EXPECT_THAT(pauses, ElementsAre(50, 50, 50));
}

TEST_F(PassesTest, ProcessNewInterpretsTheWholeTextWithoutTheLaterPasses) {
  core::TCVector aux(1, 2, 3, 4);
  EXPECT_THROW(cnc->ProcessNew(nullptr, &aux, 0), platform::Exception);
  const core::TCVector start(5, 5, 5, 0);
  EXPECT_THROW(cnc->ProcessNew(&start, nullptr, 0), platform::Exception);

  // A load's tree and list from before go first.
  RunPasses({"G00 X1", "G01 X2"});
  cnc->GCodeList() = {"G41", "G01 X10", "G01 Y10"};
  // Interpretation starts from the given position (5,5,5) and not from the C0 set up above, so the
  // first move runs from x 5 to x 10.
  EXPECT_EQ(cnc->ProcessNew(&start, &aux, 3), 0);
  EXPECT_THAT(Kinds(cnc->PathList()), ElementsAre("TCncG Set mode G41", "TGeometry Geometry"));
  const auto* contour = As<core::TGeometry>(cnc->PathList()[1].get());
  EXPECT_THAT(Moves(contour->mGeoList),
              ElementsAre("TCncExG01 5,5,5 > 10,5,5", "TCncExG01 10,5,5 > 10,10,5"));
  EXPECT_THAT(contour->mPathList, IsEmpty());
  EXPECT_THAT(cnc->CommandList(), IsEmpty());
  // The processor keeps the caller's pointer and makes no copy, so the vector must live as long as
  // the processor uses it.
  EXPECT_EQ(cnc->C0Aux(), &aux);
}

}  // namespace
}  // namespace nelvo::interp::test
