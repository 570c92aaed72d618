/*
 * Covers runs that begin in the middle of a program. The start block is chosen with mSetStartIndex
 * before the passes run; the processor then marks what lies before it as ignored and builds a
 * start-up list that restores tool, speed, spindle and feed and leads the axes to the start. The
 * command list is that start-up list followed by the rest of the program. The last tests cover
 * SetStartLine, which rewrites the tree after a load, and the searches for blocks and positions.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/CncWords.h"
#include "core/Geometry.h"
#include "interpreter/ProgramTree.h"
#include "tests/interpreter/InterpreterFixture.h"

namespace nelvo::interp::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

using PartialRunTest = InterpreterTest;

// "<class> <hint> <value>" of a word, for the start-up list.
std::string Word(const core::TCncBase* object) {
  // The cast gives null for an object that is not a TCncG, and then only the class and hint are
  // returned.
  const auto* g = dynamic_cast<const core::TCncG*>(object);
  return Kind(object) + (g != nullptr ? " " + std::to_string(g->Value()) : "");
}

bool Ignored(const core::TCncBase& object) {
  return (object.mFlags & core::sfIgnoreCAM) != 0;
}

// The target is z 2, where N10 ends. With safety 5 the crossing height is 7: from z 0 the tool
// climbs to 7, crosses and feeds down to 2. From z 20 it is already higher, so it crosses at 20,
// drops in rapid to 3, 1 mm above the target, and feeds the rest. From 2.8 with safety 0.5 the
// height would be 2.5, so there is no climb either. The closing feed move is there even when its
// length is zero.
TEST_F(PartialRunTest, TheApproachClimbsCrossesAndFeedsDownToTheStart) {
  struct Case {
    core::TCVector from;
    double safety;
    std::vector<std::string> moves;
  };
  const Case cases[] = {
      {{0, 0, 0, 0},
       5,
       {"TCncExG00 0,0,0 > 0,0,7", "TCncExG00 0,0,7 > 10,10,7", "TCncExG01 10,10,7 > 10,10,2"}},
      {{0, 0, 20, 0},
       5,
       {"TCncExG00 0,0,20 > 10,10,20", "TCncExG00 10,10,20 > 10,10,3",
        "TCncExG01 10,10,3 > 10,10,2"}},
      // No more than 1 mm above the target: fed straight down.
      {{0, 0, 2.8, 0}, 0.5, {"TCncExG00 0,0,2.8 > 10,10,2.8", "TCncExG01 10,10,2.8 > 10,10,2"}},
      {{0, 0, 2, 0}, 0, {"TCncExG00 0,0,2 > 10,10,2", "TCncExG01 10,10,2 > 10,10,2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from z " << c.from.z() << ", safety " << c.safety);
    // Position, safety height and start block have to be in place before RunPasses, which builds
    // the approach from them.
    cnc->C0() = c.from;
    cnc->SetSafteyZUp(c.safety);
    cnc->mSetStartIndex(20);
    RunPasses({"N10 G00 X10 Y10 Z2", "N20 G01 X20", "N30 G01 Y5"});
    core::TCncRefList startup;
    for (const auto& object : cnc->StartupList()) {
      startup.push_back(object.get());
    }
    EXPECT_THAT(MovesOnly(startup), ElementsAreArray(c.moves));
    for (const auto& object : cnc->StartupList()) {
      // mPL counts program lines from 0, so the start block N20 in the second line gives 1. The
      // start-up entries take the numbers of the start block, not those of the blocks whose state
      // they restore.
      EXPECT_EQ(object->mN, 20);
      EXPECT_EQ(object->mPL, 1);
    }
    // The start-up list, then the program from the start block on.
    EXPECT_THAT(
        MovesOnly(cnc->CommandList()),
        testing::IsSupersetOf({"TCncExG01 10,10,2 > 20,10,2", "TCncExG01 20,10,2 > 20,5,2"}));
    // The two extra entries are N20 and N30; the rapid of N10 is replaced by the approach.
    EXPECT_EQ(cnc->CommandList().size(), cnc->StartupList().size() + 2);
  }
}

TEST_F(PartialRunTest, TheStartUpListSetsTheStateInForceAtTheStart) {
  struct Case {
    const char* spindleLine;
    std::vector<std::string> spindle;
  };
  // Only the state left at the start counts, not its history: M05 cancels M03 and leaves no
  // spindle word, and M04 after M03 leaves M04 alone. The speed comes before the spindle word even
  // where the program has M03 first.
  const Case cases[] = {
      {"N20 S8000 M03", {"TCncM Spindle on 3"}},
      {"N20 S8000 M03 M05", {}},
      {"N20 M03 S8000 M04", {"TCncM Spindle on 4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spindleLine);
    cnc->mSetStartIndex(60);
    RunPasses({"N10 T2", c.spindleLine, "N30 F300", "N40 G00 X0 Y0", "N50 G01 Z-1", "N60 G01 X10"});
    std::vector<std::string> expected{"TCncT Set tool T2 2", "TCncS Change Speed 8000"};
    expected.insert(expected.end(), c.spindle.begin(), c.spindle.end());
    expected.push_back("TCncF Change Feed 300");
    const core::TCncObjectList& startup = cnc->StartupList();
    ASSERT_GE(startup.size(), expected.size());
    std::vector<std::string> words;
    for (size_t i = 0; i < expected.size(); ++i) {
      words.push_back(Word(startup[i].get()));
      EXPECT_EQ(startup[i]->mN, 60);
      EXPECT_EQ(startup[i]->mPL, 5);
      EXPECT_FALSE(Ignored(*startup[i]));
    }
    EXPECT_THAT(words, ElementsAreArray(expected));
    // The approach follows, from the position at the start to the plunge's end.
    EXPECT_TRUE(IsMainAxisMove(*startup[expected.size()]));
    // The approach ends where N50 ended, at z -1, so the contour can go on from there with N60.
    EXPECT_EQ(Move(startup.back().get()), "TCncExG01 0,0,4 > 0,0,-1");
    EXPECT_EQ(Warnings(), 0);
  }
}

TEST_F(PartialRunTest, EverythingBeforeTheStartIsMarkedAndLeftOut) {
  cnc->mSetStartIndex(60);
  RunPasses({"N10 M03", "N40 G00 X0 Y0", "N50 G01 Z-1", "N60 G01 X10", "N70 G00 Z5"});
  const core::TCncObjectList& root = cnc->PathList();
  // The contour holds N50 and N60, so the start lies inside it. The node itself must stay
  // unmarked, and only its first move is ignored.
  const auto* contour = As<core::TGeometry>(root[4].get());
  EXPECT_FALSE(Ignored(*contour));
  EXPECT_TRUE(Ignored(*contour->mPathList[0]));
  EXPECT_FALSE(Ignored(*contour->mPathList[1]));
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(Ignored(*root[i])) << Kind(root[i].get());
  }
  EXPECT_FALSE(Ignored(*root[5]));
  core::TCncRefList expected;
  for (const auto& object : cnc->StartupList()) {
    expected.push_back(object.get());
  }
  expected.push_back(contour->mPathList[1].get());
  expected.push_back(root[5].get());
  // This compares pointers: the command list refers to the very objects of the start-up list and
  // the tree, not to copies.
  EXPECT_EQ(cnc->CommandList(), expected);
}

TEST_F(PartialRunTest, AnOffsetBeforeTheStartIsReported) {
  cnc->mSetStartIndex(30);
  RunPasses({"N10 G92 X5", "N20 G00 X1", "N30 G00 X2"});
  EXPECT_THAT(Log(), ElementsAre("Warning 00142: Program line 00001: Partial run: G92 offsets "
                                 "before the start block are not restored"));
  EXPECT_EQ(cnc->LogStack().Entries()[0].mN, 10);
}

TEST_F(PartialRunTest, AStartThatIsNotFoundRunsTheWholeProgram) {
  const std::vector<std::string> program{"N10 M03", "N20 G00 X1", "N30 G01 X2", "N40 G00 Z5"};
  RunPasses(program);
  // Kept as text, so that the comparison does not depend on the objects of the first run once the
  // second has replaced them.
  const std::vector<std::string> whole = Moves(cnc->CommandList());

  // The position goes back to zero so that both runs set out from the same point.
  cnc->C0() = core::TCVector();
  cnc->mSetStartIndex(999);
  RunPasses(program);
  EXPECT_THAT(Moves(cnc->CommandList()), ElementsAreArray(whole));
  EXPECT_THAT(cnc->StartupList(), IsEmpty());
  EXPECT_THAT(Log(), ElementsAre("Warning 00143: Start block N999 not found, "
                                 "program runs from its beginning"));
  bool anyIgnored = false;
  ForEachInTree(cnc->PathList(),
                [&anyIgnored](const core::TCncBase& object) { anyIgnored |= Ignored(object); });
  EXPECT_FALSE(anyIgnored);
}

TEST_F(PartialRunTest, TheOlderStartLineOperationReplacesWhatLiesBeforeTheBlock) {
  RunPasses({"N10 F300", "N20 G00 X5", "N30 G01 X10", "N40 G01 X20"});
  // A tool word after the feed: its number is no feed.
  core::TCncObjectList& root = cnc->PathList();
  root.insert(root.begin() + 3, std::make_unique<core::TCncT>(15, 0, "Set tool T2", 2));
  // The tree was changed by hand, so the flat list is built again before the call.
  cnc->GenerateCommandList();
  const core::TCVector from(1, 2, 3, 0);

  // An unknown block number gives -1, and the following call with 40 still finds its block.
  EXPECT_EQ(cnc->SetStartLine(99, &from, &mAux, 0), -1);
  // All that lies before N40 shrinks to the last feed, 300, and one rapid from the given position
  // to (10,0,0), where N40 begins. N30 goes from the contour as well, so that only N40 follows.
  EXPECT_EQ(cnc->SetStartLine(40, &from, &mAux, 0), 0);
  EXPECT_THAT(Moves(root), ElementsAre("TCncF Set feed to 300", "TCncExG00 1,2,3 > 10,0,0",
                                       "TGeometry Geometry"));
  EXPECT_EQ(As<core::TCncF>(root[0].get())->F(), 300);
  EXPECT_EQ(root[1]->mN, 40);
  EXPECT_EQ(root[1]->mPL, 0);
  EXPECT_THAT(Moves(cnc->CommandList()),
              ElementsAre("TCncF Set feed to 300", "TCncExG00 1,2,3 > 10,0,0",
                          "TCncExG01 10,0,0 > 20,0,0"));
}

TEST_F(PartialRunTest, TheSearchesFindBlocksAndLastPositions) {
  RunPasses({"N10 G00 X5", "N20 G01 X10", "N30 G00 B7", "N40 G01 X20"});
  int32_t pre = 0;
  int32_t geo = 0;
  // The first index is the place in the root list, the second the place inside a contour. N20 is
  // move 0 of the contour at root 3; N30 stands in the root itself and gives -1.
  EXPECT_EQ(TCncProcessor::GetIndex(cnc->PathList(), 20, pre, geo), 0);
  EXPECT_EQ(pre, 3);
  EXPECT_EQ(geo, 0);
  EXPECT_EQ(TCncProcessor::GetIndex(cnc->PathList(), 30, pre, geo), 0);
  EXPECT_EQ(pre, 4);
  EXPECT_EQ(geo, -1);
  EXPECT_EQ(TCncProcessor::GetIndex(cnc->PathList(), 50, pre, geo), -1);

  const core::TCncRefList& list = cnc->CommandList();
  // The search looks only at entries before the given index. The auxiliary move B7 is entry 4, so
  // index 5 finds its 7 and index 4 finds none, while the main axes search skips it and returns
  // the 10 of N20.
  EXPECT_EQ(cnc->GetLastC0(list, 5)->x(), 10);
  EXPECT_EQ(cnc->GetLastC0Aux(list, 5)->x(), 7);
  EXPECT_FALSE(cnc->GetLastC0Aux(list, 4).has_value());
  EXPECT_FALSE(cnc->GetLastC0(list, 0).has_value());
}

}  // namespace
}  // namespace nelvo::interp::test
