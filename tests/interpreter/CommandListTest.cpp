/*
 * Runs short programs through all passes and checks the command list, the flat sequence of moves
 * made from the program tree. Its entries point at objects owned by the tree, so the tests compare
 * addresses and change flags through either side. Arcs may stand there as chords and compound
 * nodes as their path members. The list has an upper bound, and passing it ends the build with an
 * EProgramLineError and an empty list.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/CncArcs.h"
#include "core/Geometry.h"
#include "interpreter/GeneratorLimits.h"
#include "interpreter/ProgramLineError.h"
#include "interpreter/ProgramTree.h"
#include "tests/interpreter/InterpreterFixture.h"

namespace nelvo::interp::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using CommandListTest = InterpreterTest;

// The entries of the list that belong to the contour's path, in order.
std::vector<const core::TCncBase*> EntriesAfter(const core::TCncRefList& list, size_t first) {
  return {list.begin() + static_cast<std::ptrdiff_t>(first), list.end()};
}

TEST_F(CommandListTest, ArcsBecomeTheirChordsOnlyWithArcApproximation) {
  for (const bool approximate : {true, false}) {
    SCOPED_TRACE(approximate ? "chords" : "arcs");
    cnc->SetArcApproximation(approximate);
    // From (10, 0), I5 puts the centre at (15, 0), so the second line is a half circle of radius 5
    // ending at (20, 0).
    RunPasses({"G01 X10", "G02 X20 I5", "G01 X30"});
    // Index 2 is the contour, as the zero point and the feed stand before it in the tree.
    const auto* contour = As<core::TGeometry>(cnc->PathList()[2].get());
    ASSERT_EQ(contour->mPathList.size(), 3u);
    const auto* arc = As<core::TCncExG02>(contour->mPathList[1].get());
    // Zero point and feed come first.
    std::vector<const core::TCncBase*> expected{contour->mPathList[0].get()};
    if (approximate) {
      ASSERT_NE(arc->PolyList(), nullptr);
      EXPECT_GT(arc->PolyList()->size(), 2u);
      // The chords take the arc's place: they are expected in order, and the arc itself must not
      // appear beside them.
      for (const auto& chord : *arc->PolyList()) {
        EXPECT_TRUE(core::IsExactly<core::TCncExG01>(chord.get()));
        expected.push_back(chord.get());
      }
    } else {
      expected.push_back(arc);
    }
    expected.push_back(contour->mPathList[2].get());
    // Compares pointers, so a list holding equal copies of the moves would fail.
    EXPECT_EQ(EntriesAfter(cnc->CommandList(), 2), expected);
  }
}

TEST_F(CommandListTest, AListBeyondItsBoundEndsTheLoadAtTheLineThatReachesIt) {
  struct Case {
    const char* what;
    int64_t bound;
    const char* message;
  };
  // Zero point, feed and the first line fill three entries.
  const Case cases[] = {
      {"the arc's chords pass the bound", 10, "Too many moves in the program"},
      {"an arc too large to split", MaxCommandListEntries, "Arc cannot be split into chords"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cnc->SetCommandListBound(c.bound);
    // The small bound goes with an ordinary half circle. The second arc ends where it starts, at
    // X10, which makes it a full circle of radius 30000000 that fails under the normal bound too.
    const std::string arc = c.bound < 100 ? "N8 G02 X20 I5" : "N8 G02 X10 I30000000";
    TPassTrace trace = StartPasses({"G01 X10", arc, "G01 X30"});
    try {
      FinishPasses(trace);
      ADD_FAILURE() << "the load did not fail";
    } catch (const EProgramLineError& e) {
      EXPECT_THAT(e.what(), testing::HasSubstr(c.message));
      // Lines count from 0, so 1 is the arc's line; the block number comes from its N8.
      EXPECT_EQ(e.Line(), 1);
      EXPECT_EQ(e.Block(), 8);
    }
    // The entries added before the error are gone as well, so no partial list is left to run.
    EXPECT_THAT(cnc->CommandList(), IsEmpty());
  }
}

// Marks of a partial run go from every object of the tree when the list is
// built anew, also when the build fails part way.
TEST_F(CommandListTest, ARebuildClearsEveryPartialRunMarkEvenWhenItFails) {
  RunPasses({"G01 X10", "N8 G02 X20 I5", "G01 X30", "G00 Z5", "G01 X40"});
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "failing build" : "build");
    // Marks the whole tree, including objects that do not stand in the list themselves, such as
    // the contour and the split arc.
    ForEachInTree(cnc->PathList(),
                  [](core::TCncBase& object) { object.SetState(core::sfIgnoreCAM, true); });
    // With a bound of 10 the rebuild stops at the arc on the second line, so the objects of the
    // later lines are never reached by it, yet their marks must be gone.
    cnc->SetCommandListBound(fails ? 10 : MaxCommandListEntries);
    if (fails) {
      EXPECT_THROW(cnc->GenerateCommandList(), EProgramLineError);
    } else {
      cnc->GenerateCommandList();
    }
    size_t visited = 0;
    ForEachInTree(cnc->PathList(), [&visited](core::TCncBase& object) {
      ++visited;
      EXPECT_EQ(object.mFlags & core::sfIgnoreCAM, 0) << object.className();
    });
    // Guards against a walk that visits nothing, which would let the flag check pass without
    // testing anything.
    EXPECT_GT(visited, 5u);
  }
}

TEST_F(CommandListTest, CompoundNodesStandInTheListAsTheirPaths) {
  WriteSequence(3, 2, "G00 Z40\nM05\n");
  RunPasses({"N5 T3", "G52", "G01 X5", "G00 Z5"});
  const core::TCncRefList& list = cnc->CommandList();
  EXPECT_TRUE(std::none_of(list.begin(), list.end(), [](const core::TCncBase* entry) {
    return CompoundNode(entry) != nullptr;
  }));
  // Every path member is there once, in the order of the tree.
  std::vector<const core::TCncBase*> expected;
  // Builds the expected order from the tree: a compound node is replaced by the members of its
  // path list, any other object stands for itself.
  for (const auto& object : cnc->PathList()) {
    if (const core::TCncList* node = CompoundNode(object.get())) {
      for (const auto& member : node->mPathList) {
        expected.push_back(member.get());
      }
    } else {
      expected.push_back(object.get());
    }
  }
  EXPECT_EQ(std::vector<const core::TCncBase*>(list.begin(), list.end()), expected);
  // Holds only if some node expands to more than one entry, so the program really exercised the
  // replacement.
  EXPECT_GT(list.size(), cnc->PathList().size());
}

TEST_F(CommandListTest, ABreakpointMarksTheFirstEntryOfItsLine) {
  RunPasses({"G00 X1", "G01 X5 F200", "G01 X6"});
  const core::TCncRefList& list = cnc->CommandList();
  // Zero point, feed, rapid, then line 1 gives a feed word and its move.
  ASSERT_THAT(Moves(list),
              ElementsAre("TCncW0 Set W00", "TCncF Set feed test F100", "TCncExG00 0,0,0 > 1,0,0",
                          "TCncF N0F", "TCncExG01 1,0,0 > 5,0,0", "TCncExG01 5,0,0 > 6,0,0"));
  EXPECT_EQ(cnc->SetProgramLineFlag(1, core::sfBreakpoint, true), 0);
  std::vector<uint16_t> flags;
  for (const core::TCncBase* entry : list) {
    flags.push_back(entry->mFlags);
  }
  EXPECT_THAT(flags, ElementsAre(0, 0, 0, core::sfBreakpoint, 0, 0));
  EXPECT_EQ(cnc->SetProgramLineFlag(1, core::sfBreakpoint, false), 0);
  EXPECT_EQ(list[3]->mFlags, 0);

  EXPECT_EQ(cnc->SetProgramLineFlag(9, core::sfBreakpoint, true), -1);
  EXPECT_TRUE(std::all_of(list.begin(), list.end(),
                          [](const core::TCncBase* entry) { return entry->mFlags == 0; }));
}

}  // namespace
}  // namespace nelvo::interp::test
