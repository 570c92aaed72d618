#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/CncMoves.h"
#include "interpreter/ProgramTree.h"
#include "tests/interpreter/InterpreterFixture.h"

namespace nelvo::interp::test {
namespace {

using testing::ElementsAre;

// Whether a program's moves form one path: the machine runs the command
// list move after move, so a move that does not start where the one before
// it ended is a jump the program never asked for.
class PathContinuityTest : public InterpreterTest {
protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    cnc->C0() = core::TCVector(50, 50, 10, 0);
  }

  // The moves of the tree as they will be flattened: paths of compound
  // nodes, arcs as themselves.
  std::vector<std::string> TreeMoves() const {
    std::vector<std::string> moves;
    for (const auto& object : cnc->PathList()) {
      if (const core::TCncList* node = CompoundNode(object.get())) {
        for (const auto& member : node->mPathList) {
          if (IsMainAxisMove(*member)) {
            moves.push_back(Move(member.get()));
          }
        }
      } else if (IsMainAxisMove(*object)) {
        moves.push_back(Move(object.get()));
      }
    }
    return moves;
  }

  // The first jump of the command list, empty when there is none.
  std::string FirstGap() const {
    const core::TCncBase* previous = nullptr;
    for (const core::TCncBase* entry : cnc->CommandList()) {
      if (!IsMainAxisMove(*entry) || !entry->mP1 || !entry->mP2) {
        continue;
      }
      if (previous != nullptr && !entry->mP1->Equal(*previous->mP2, 1e-6)) {
        return Move(previous) + " then " + Move(entry);
      }
      previous = entry;
    }
    return {};
  }

  // Runs the passes; for a program without compensation, the final passes
  // must leave every point as the lines made it.
  void RunProgram(const std::vector<std::string>& program, bool compensated) {
    TPassTrace trace = StartPasses(program);
    while (cnc->LineProcessingInfo().State != psFinal &&
           cnc->LineProcessingInfo().State != psDone) {
      cnc->RunLineProcessing();
    }
    const std::vector<std::string> programmed = TreeMoves();
    FinishPasses(trace);
    if (!compensated) {
      EXPECT_EQ(TreeMoves(), programmed);
    }
  }
};

// The arcs of the second move between a feed move and a later contour start
// must keep the walk off the feed move: it is not beside the contour.
const std::vector<std::string> ArcsBetween = {
    "G21",
    "G90",
    "G00 X21.577 Y-33.569 Z2.42",
    "G91",
    "G00 Z-3.459",
    "G01 X-26.596 Y56.306 F300",
    "G03 X8.993 Y8.867 I6.535 J2.366 F600",
    "G02 X-9.002 Y10.307 I-1.369 J7.889 F600",
    "G00 Z2.223",
    "G00 Z3.077",
    "G01 X22.527 Y-32.519 F1200",
    "G90",
    "M30",
};

TEST_F(PathContinuityTest, EveryMoveStartsWhereTheOneBeforeItEnds) {
  struct Case {
    const char* what;
    double tool;
    std::vector<std::string> program;
  };
  const Case cases[] = {
      // The programs of the passes and the repairs.
      {"plunge and G41 contour",
       2,
       {"G00 X0 Y0", "G01 Z-1", "G41", "G01 X10", "G01 Y10", "G00 Z5"}},
      {"rapids and a feed move", 2, {"G00 X1", "G01 X2", "G00 X3"}},
      {"feed retract after G40", 2, {"G00 X0 Y0", "G41", "G01 X10", "G40", "G01 Z5"}},
      {"two contours", 2, {"G00 X0 Y0", "G41", "G01 Y10", "G00 X20 Y0", "G01 X30"}},
      {"reference move before a contour", 2, {"G52", "G41", "G01 X260"}},
      {"one axis off the contour start", 2, {"G00 X0 Y5", "G01 Y0", "G41", "G01 X10"}},
      {"reference move standing on the contour start",
       2,
       {"G00 X250 Y250 Z5", "G52", "G41", "G01 X260", "G40", "G00 Z60"}},
      // The contours of the offset tests, with approach, plunge and retract.
      {"square, tool inside",
       2,
       {"G00 X0 Y0 Z5", "G01 Z-1 F200", "G41", "G01 X10", "G01 Y10", "G01 X0", "G01 Y0", "G40",
        "G00 Z5"}},
      {"square, tool outside",
       2,
       {"G00 X0 Y0 Z5", "G01 Z-1 F200", "G41", "G01 Y10", "G01 X10", "G01 Y0", "G01 X0", "G40",
        "G00 Z5"}},
      {"open line right of the path", 4, {"G00 X0 Y0", "G42", "G01 X10 F100", "G40", "G00 Z5"}},
      {"words in the contour",
       2,
       {"G00 X0 Y0 Z5", "G41", "G00 Z1", "G01 Z-1 F100", "G01 X10", "F300", "G01 Y10", "G01 Z5",
        "G40", "G00 X20"}},
      {"arcs without compensation",
       2,
       {"G00 X0 Y0 Z5", "G01 Z0 F100", "G01 X10", "G03 X10 Y10 I0 J5", "G02 X0 Y0 I-5 J-5",
        "G00 Y5"}},
      {"lone full circle", 2, {"G00 X10 Y0", "G41", "G03 X10 Y0 I-10 J0 F100", "G40", "G00 Z5"}},
      {"full circle after a lead-in",
       2,
       {"G00 X0 Y0", "G41", "G01 X10 F100", "G03 X10 Y0 I-10 J0", "G40", "G00 Z5"}},
      {"full circle after a plunge",
       6,
       {"G00 X10 Y0 Z5", "G01 Z-1 F200", "G41", "G03 X10 Y0 I-10 J0 F400", "G40", "G00 Z5"}},
      {"plunge before a G41 contour",
       6,
       {"G00 X0 Y0 Z5", "G01 Z-1 F200", "G41", "G01 X0 Y20 F400", "G01 X20", "G01 Y0", "G01 X0",
        "G40", "G00 Z5"}},
      {"arcs between a feed move and a contour", 2, ArcsBetween},
      // The shapes: each switches compensation off around its node.
      {"rectangle pocket", 6, {"G00 X0 Y0", "G86 L40 B20 R5 U2.5 V1 F300 E100", "G00 X0 Y0"}},
      {"rounded-rectangle pocket", 6, {"G41", "G85 L40 B20 R5 U2 V1 O1 F300 E100", "G00 X0"}},
      {"round pocket", 6, {"G87 L20 B20 R10 U2 V1 O1 E50 F100 M1", "G00 X0 Y0"}},
      {"surface facing", 6, {"G83 L100 B20 O1 U1 V1 F300 E100", "G00 X0 Y0"}},
      {"D-sub cut-out", 2, {"G88 L30 B8 R1 U1 V1 F300 E100", "G00 X0 Y0"}},
      {"dial scale", 0.5, {"G89 C5 D4", "G00 X0 Y0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseTool(1, c.tool);
    cnc->C0() = core::TCVector(50, 50, 10, 0);
    bool compensated = false;
    for (const std::string& line : c.program) {
      compensated = compensated || line.find("G41") != std::string::npos ||
                    line.find("G42") != std::string::npos;
    }
    RunProgram(c.program, compensated);
    EXPECT_THAT(Log(), testing::IsEmpty());
    EXPECT_EQ(FirstGap(), "");
  }
}

TEST_F(PathContinuityTest, AFeedMoveBeyondArcsKeepsItsEnd) {
  UseTool(1, 2);
  RunProgram(ArcsBetween, false);
  const std::vector<std::string> moves = MovesOnly(cnc->CommandList());
  const auto feed = std::find_if(moves.begin(), moves.end(), [](const std::string& move) {
    return move.starts_with("TCncExG01 21.577,-33.569,-1.039 > ");
  });
  ASSERT_NE(feed, moves.end());
  EXPECT_EQ(*feed, "TCncExG01 21.577,-33.569,-1.039 > -5.019,22.737,-1.039");
}

TEST_F(PathContinuityTest, ThePlungeBeforeACompensatedContourRunsAtTheOffsetStart) {
  UseTool(1, 6);
  RunProgram({"G00 X0 Y0 Z5", "G01 Z-1 F200", "G41", "G01 X0 Y20 F400", "G01 X20"}, true);
  const std::vector<std::string> moves = MovesOnly(cnc->CommandList());
  ASSERT_GE(moves.size(), 3u);
  EXPECT_THAT(std::vector<std::string>(moves.begin(), moves.begin() + 3),
              ElementsAre("TCncExG00 50,50,10 > -3,0,5", "TCncExG01 -3,0,5 > -3,0,-1",
                          "TCncExG01 -3,0,-1 > -3,20,-1"));
}

}  // namespace
}  // namespace nelvo::interp::test
