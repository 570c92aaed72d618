#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CncMoves.h"
#include "core/ToolChange.h"
#include "tests/interpreter/InterpreterFixture.h"

namespace nelvo::interp::test {
namespace {

using testing::ElementsAre;

class PathRepairsTest : public InterpreterTest {
protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    UseTool(1, 2);
    cnc->C0() = core::TCVector(50, 50, 10, 0);
  }
};

TEST_F(PathRepairsTest, WalksBendTheMovesAroundAContourOntoItsOffsetPath) {
  struct Case {
    const char* what;
    std::vector<std::string> program;
    std::vector<std::string> moves;
  };
  const Case cases[] = {
      {"a feed retract after G40 leaves from the offset end",
       {"G00 X0 Y0", "G41", "G01 X10", "G40", "G01 Z5"},
       {"TCncExG00 50,50,10 > 0,1,10", "TCncExG01 0,1,10 > 10,1,10", "TCncExG01 10,1,10 > 10,1,5"}},
      // The approach of the first contour lies on the second's start in y;
      // the second's walk ends at the first contour and leaves it alone.
      {"a walk ends at the neighbouring contour",
       {"G00 X0 Y0", "G41", "G01 Y10", "G00 X20 Y0", "G01 X30"},
       {"TCncExG00 50,50,10 > -1,0,10", "TCncExG01 -1,0,10 > -1,10,10",
        "TCncExG00 -1,10,10 > 20,1,10", "TCncExG01 20,1,10 > 30,1,10"}},
      // The reference move's last move ends on the contour start; its start
      // lies elsewhere, so the walk goes on to the objects before it.
      {"a sequence's last move ends on the offset start",
       {"G52", "G41", "G01 X260"},
       {"TCncExG00 50,50,10 > 50,50,60", "TCncExG00 50,50,60 > 250,251,60",
        "TCncExG01 250,251,60 > 260,251,60"}},
      // Only x lies on the contour start: x moves, y stops the walk there.
      {"one axis off the contour start keeps its value",
       {"G00 X0 Y5", "G01 Y0", "G41", "G01 X10"},
       {"TCncExG00 50,50,10 > 0,5,10", "TCncExG01 0,5,10 > 0,1,10", "TCncExG01 0,1,10 > 10,1,10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cnc->C0() = core::TCVector(50, 50, 10, 0);
    RunPasses(c.program);
    EXPECT_EQ(Errors(), 0);
    EXPECT_THAT(MovesOnly(cnc->CommandList()), testing::ElementsAreArray(c.moves));
  }
}

// A tool-change node of auxiliary moves, with x of the given values; -1
// stands for a coordinate the sequence left open.
std::unique_ptr<core::TToolChange> AuxChange(std::vector<std::pair<double, double>> xs) {
  auto change = std::make_unique<core::TToolChange>(1, 0, 2);
  for (const auto& [from, to] : xs) {
    const double open = -999999999;
    change->mPathList.push_back(
        std::make_unique<core::TCncExG00Aux>(1, 0, core::TCVector(from < 0 ? open : from, 0, 0, 0),
                                             core::TCVector(to < 0 ? open : to, 0, 0, 0)));
  }
  return change;
}

TEST_F(PathRepairsTest, TheTurretRepairFillsOpenAuxiliaryCoordinates) {
  mAux = core::TCVector(5, 0, 0, 0);
  Run({"M03"});
  auto owned = AuxChange({{-1, -1}, {-1, 7}, {-1, -1}});
  const core::TToolChange* change = owned.get();
  cnc->PathList().push_back(std::move(owned));
  // Only tool changes are repaired: a measurement keeps its open values.
  auto measurement = std::make_unique<core::TAutoToolMeasurement>(1, 0, 99);
  measurement->mPathList.push_back(std::move(AuxChange({{-1, -1}})->mPathList.front()));
  const core::TCncBase* untouched = measurement->mPathList.front().get();
  cnc->PathList().push_back(std::move(measurement));

  EXPECT_EQ(cnc->RepairTurret(), 0);
  EXPECT_THAT(Moves(change->mPathList),
              ElementsAre("TCncExG00Aux 5,0,0 > 5,0,0", "TCncExG00Aux 5,0,0 > 7,0,0",
                          "TCncExG00Aux 7,0,0 > 7,0,0"));
  EXPECT_EQ(untouched->mP1->x(), -999999999);
  // The interpreter's own auxiliary position stays where it is.
  EXPECT_EQ(mAux.x(), 5);
}

TEST_F(PathRepairsTest, TheTurretRepairNeedsTheAuxiliaryPosition) {
  Run({"M03"});
  cnc->SetC0Aux(nullptr);
  EXPECT_EQ(cnc->RepairTurret(), -1);
  EXPECT_THAT(Log(), ElementsAre("Warning 00220: C0 aux not defined"));
  EXPECT_EQ(Warnings(), 1);
}

}  // namespace
}  // namespace nelvo::interp::test
