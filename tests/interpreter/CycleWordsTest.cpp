/*
 * Runs short G-code programs through the interpreter and checks what the drilling, boring and
 * knife words leave behind. G81 and G82 store parameters, and G79 and G06 turn them into a shape
 * with a cylinder as geometry and a path of moves. Run starts a new program with an empty shape
 * list, while More continues the last one and so keeps its shapes and positions. The cycle
 * parameters outlive a Run, so some cases build on values set by earlier ones and depend on their
 * order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "core/Geometry.h"
#include "interpreter/BoreCycle.h"
#include "interpreter/TangentialAxis.h"
#include "tests/interpreter/InterpreterFixture.h"

namespace nelvo::interp::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// The stream's default format keeps six significant digits, so tiny rounding errors do not show in
// the compared text. The fourth value of the vector is left out.
std::string Coordinates(const core::TCVector& p) {
  std::ostringstream text;
  text << p.x() << "," << p.y() << "," << p.z();
  return text.str();
}

class CycleWordsTest : public InterpreterTest {
protected:
  // Refers to the live parameters, so each call sees what the latest G81 stored.
  const G81Type& Drill() const { return cnc->Generators.mG81Cycle->G81params; }
};

TEST_F(CycleWordsTest, G79DrillsInPecksFromProgramZeroWithTheCycleFeed) {
  UseTool(4, 6.0);
  // Starts at z 5, above the cycle's clearance height of 1, so the first rapid goes across and
  // down in a single move.
  cnc->C0() = core::TCVector(0, 0, 5, 0);
  Run({"F100", "G81 Z-3 H3 K1 F200", "G79 X10 Y10"});
  EXPECT_THAT(Log(), IsEmpty());
  const std::vector<core::TCncShape*> shapes = Shapes();
  ASSERT_THAT(shapes, SizeIs(1));
  const core::TCncShape& shape = *shapes[0];
  EXPECT_EQ(shape.mGMode, 40);
  EXPECT_EQ(shape.mToolNo, 1);
  ASSERT_THAT(Moves(shape.mGeoList), ElementsAre("TCncZylinder 10,10,0 > 10,10,-3"));
  EXPECT_DOUBLE_EQ(As<core::TCncZylinder>(shape.mGeoList[0].get())->Radius(), 3.0);
  // Depth 3 in three hits gives pecks to -1, -2 and -3. After each one the tool lifts to the
  // clearance height K, here 1, then drops in rapid to 0.1 above the depth already drilled, such
  // as -0.9. The cycle feed of 200 is set before the first move and the program's 100 put back
  // after the last.
  EXPECT_THAT(Moves(shape.mPathList),
              ElementsAre("TCncG G79", "TCncF Set G81 feed to F 200", "TCncExG00 0,0,5 > 10,10,1",
                          "TCncExG00 10,10,1 > 10,10,0.1", "TCncExG01 10,10,0.1 > 10,10,-1",
                          "TCncExG00 10,10,-1 > 10,10,1", "TCncExG00 10,10,1 > 10,10,-0.9",
                          "TCncExG01 10,10,-0.9 > 10,10,-2", "TCncExG00 10,10,-2 > 10,10,1",
                          "TCncExG00 10,10,1 > 10,10,-1.9", "TCncExG01 10,10,-1.9 > 10,10,-3",
                          "TCncExG00 10,10,-3 > 10,10,1", "TCncF Set G01-feed to F 100"));
  EXPECT_EQ(As<core::TCncF>(shape.mPathList[1].get())->F(), 200);
  EXPECT_EQ(As<core::TCncF>(shape.mPathList.back().get())->F(), 100);
  // The tool stays at the clearance height, not at its old z of 5, and the next hole starts from
  // there.
  EXPECT_EQ(Coordinates(cnc->C0()), "10,10,1");

  // The next hole keeps the parameters and the y it was not given.
  More({"G79 X20"});
  ASSERT_THAT(Shapes(), SizeIs(2));
  // Entry 2 is the first move, behind the G word and the feed word.
  EXPECT_EQ(Moves(Shapes()[1]->mPathList)[2], "TCncExG00 10,10,1 > 20,10,1");
}

TEST_F(CycleWordsTest, G79WithoutFeedChangeOrPecksAndBelowAZeroPoint) {
  core::TCVector zero(0, 0, -20, 0);
  cnc->SetW0Position(&zero);
  cnc->C0() = core::TCVector(0, 0, 0, 0);
  // The zero point lowers everything by 20: clearance at -19, the end of the rapid at -19.9 and
  // the bottom at -23. Program and cycle feed are both 200, so no feed word appears in the path.
  Run({"F200", "G81 Z-3 H0 K1 F200", "G79 X1 Y2"});
  ASSERT_THAT(Shapes(), SizeIs(1));
  EXPECT_THAT(Moves(Shapes()[0]->mPathList),
              ElementsAre("TCncG G79", "TCncExG00 0,0,0 > 1,2,-19", "TCncExG00 1,2,-19 > 1,2,-19.9",
                          "TCncExG01 1,2,-19.9 > 1,2,-23", "TCncExG00 1,2,-23 > 1,2,-19"));
  // H0 is stored as one hit, so the whole depth is drilled in one go.
  EXPECT_EQ(Drill().HitCount, 1);
  EXPECT_DOUBLE_EQ(Drill().ZStart, -20);
}

TEST_F(CycleWordsTest, G81RefusesBadDepthCountAndFeedAndChangesNothing) {
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"G81 Z-5 H70000", "Value out of range H70000"}, {"G81 Z-5 H-1", "Value out of range H-1"},
      {"G81 Z2", "Depth value  0 not allowed"},        {"G81 Z0", "Depth value  0 not allowed"},
      {"G81 Z-5 F-1", "Value out of range F-1"},
  };
  for (const Case& c : cases) {
    Run({c.line});
    EXPECT_THAT(Log(), ElementsAre(EndsWith(c.message))) << c.line;
    EXPECT_EQ(Drill().HitCount, 3) << c.line;
    // One bad word voids the whole line: Z-5 is valid next to H70000, H-1 and F-1, yet the depth
    // stays 3.
    EXPECT_DOUBLE_EQ(Drill().BohrTiefe, 3) << c.line;
    EXPECT_EQ(Drill().Feed, 200) << c.line;
  }
  // Without Z the depth stays; a feed above 16 bits is held at the top.
  Run({"G81 Z-4", "G81 H2 F70000"});
  EXPECT_THAT(Log(), ElementsAre(EndsWith("Value out of range F70000")));
  EXPECT_DOUBLE_EQ(Drill().BohrTiefe, 4);
  // Depth 4 over two hits gives 2 per peck, so H2 takes effect although F70000 in the same line is
  // reported.
  EXPECT_DOUBLE_EQ(Drill().DeltaT, 2);
  EXPECT_EQ(Drill().Feed, 65535);
  // Inches scale the depth.
  Run({"G20", "G81 Z-0.5"});
  // 0.5 inch is 12.7 mm; the depth is stored in millimetres and without its sign.
  EXPECT_DOUBLE_EQ(Drill().BohrTiefe, 12.7);
}

class BoreWordsTest : public CycleWordsTest {
protected:
  void SetUp() override {
    CycleWordsTest::SetUp();
    UseTool(5, 4.0);
    // Puts the tool at the origin, which the rapids and the refused bores below are compared with.
    cnc->C0() = core::TCVector(0, 0, 0, 0);
  }
  // The feed moves of a bore with their radius from the centre and the
  // angle each covers.
  struct TArc {
    double radius;
    double step;
    double z;
  };
  static std::vector<TArc> FeedArcs(const core::TCncShape& shape, double cx, double cy) {
    std::vector<TArc> arcs;
    for (const auto& object : shape.mPathList) {
      // Leaves out rapids, G words and feed words, so the result holds cutting moves alone, in
      // path order.
      if (!core::IsExactly<core::TCncExG01>(object.get())) {
        continue;
      }
      const core::TCVector& a = *object->mP1;
      const core::TCVector& b = *object->mP2;
      const double from = std::atan2(a.y() - cy, a.x() - cx);
      const double to = std::atan2(b.y() - cy, b.x() - cx);
      // Brings the difference into -pi to pi, so a step across the jump of atan2 stays small: from
      // 170 to -170 degrees it is 20, not -340. A positive step turns counter-clockwise.
      double step = std::remainder(to - from, 2 * std::numbers::pi);
      // Radius and height are those of the end point; the start point only serves for the angle.
      arcs.push_back({std::hypot(b.x() - cx, b.y() - cy), step, b.z()});
    }
    return arcs;
  }
};

// A tool of diameter 4 in a hole of 10 runs its centre on radius (10 - 4) / 2 = 3, hence the rapid
// to x 33 for a bore at x 30.
TEST_F(BoreWordsTest, G06MillsAHelixAndOneCircleAtTheWall) {
  Run({"G82 T5 D10 P1 F200", "G06 X30 Y30"});
  EXPECT_THAT(Log(), IsEmpty());
  ASSERT_THAT(Shapes(), SizeIs(1));
  const core::TCncShape& shape = *Shapes()[0];
  EXPECT_THAT(Moves(shape.mGeoList), ElementsAre("TCncZylinder 30,30,0 > 30,30,-5"));
  const std::vector<std::string> moves = Moves(shape.mPathList);
  ASSERT_GT(moves.size(), 4u);
  EXPECT_EQ(moves[0], "TCncG G06");
  EXPECT_EQ(moves[1], "TCncF Set G82 feed to F 200");
  EXPECT_EQ(moves[2], "TCncExG00 0,0,0 > 33,30,0");
  const double maxStep = 13.24 / 180 * std::numbers::pi;
  double helix = 0;
  double circle = 0;
  // A step counts for the helix while it ends above the bottom or the five turns are not complete.
  // The second condition takes in the last helix step, which itself ends at -5.
  for (const TArc& arc : FeedArcs(shape, 30, 30)) {
    EXPECT_NEAR(arc.radius, 3, 1e-9);
    EXPECT_GT(arc.step, 0);
    EXPECT_LE(arc.step, maxStep);
    (arc.z > -5 + 1e-9 || helix < 10 * std::numbers::pi - 1e-9 ? helix : circle) += arc.step;
  }
  EXPECT_NEAR(helix, 10 * std::numbers::pi, 1e-9);  // five turns of pitch 1
  EXPECT_GE(circle, 2 * std::numbers::pi - 1e-9);
  // The circle is made of whole steps, so it may run past its start, but by less than one step.
  EXPECT_LT(circle, 2 * std::numbers::pi + maxStep);
  // The last entry is the feed word, so the retract is the one before it.
  const core::TCncBase& retract = *shape.mPathList[shape.mPathList.size() - 2];
  EXPECT_TRUE(core::IsExactly<core::TCncExG00>(&retract));
  EXPECT_NEAR(retract.mP1->z(), -5, 1e-9);
  EXPECT_DOUBLE_EQ(retract.mP2->z(), 0);
  EXPECT_EQ(moves.back(), "TCncF Set G01-feed to F 105");
  EXPECT_DOUBLE_EQ(cnc->C0().z(), 0);

  // A later bore keeps the y of this one.
  More({"G06 X40"});
  ASSERT_THAT(Shapes(), SizeIs(2));
  EXPECT_THAT(Moves(Shapes()[1]->mGeoList), ElementsAre("TCncZylinder 40,30,0 > 40,30,-5"));
}

TEST_F(BoreWordsTest, AFinishingAllowanceSpiralsOutToTheWallAndBack) {
  Run({"G82 T2 D10 P1 F200 W0.5", "G06 X0 Y0"});
  ASSERT_THAT(Shapes(), SizeIs(1));
  double outward = 0;
  double inward = 0;
  // The hole leaves 3 for the tool centre; the allowance of 0.5 holds the helix at 2.5, where the
  // spiral begins and ends.
  double previous = 2.5;
  for (const TArc& arc : FeedArcs(*Shapes()[0], 0, 0)) {
    EXPECT_GE(arc.radius, 2.5 - 1e-9);
    EXPECT_LE(arc.radius, 3 + 1e-9);
    // Steps that keep their radius, as on the helix and along the wall, count for neither sum.
    if (arc.radius > previous + 1e-9) {
      outward += arc.step;
    } else if (arc.radius < previous - 1e-9) {
      inward += arc.step;
    }
    previous = arc.radius;
  }
  // The spiral takes 5 radians to gain 0.5 in radius, which is 0.1 per radian, and as much to come
  // back.
  EXPECT_NEAR(outward, 5, 1e-9);
  EXPECT_NEAR(inward, 5, 1e-9);
  EXPECT_NEAR(previous, 2.5, 1e-9);
}

TEST_F(BoreWordsTest, G82ReportsUnusableValuesAndG06MakesTheCylinderOnly) {
  Run({"G82 P0", "G06 X1 Y1"});
  EXPECT_THAT(Log(), ElementsAre(EndsWith("Pitch value  0 not allowed")));
  EXPECT_EQ(Errors(), 1);
  ASSERT_THAT(Shapes(), SizeIs(1));
  // The refused pitch stops only the path: G06 still adds its shape with the cylinder in it.
  EXPECT_THAT(Shapes()[0]->mPathList, IsEmpty());
  EXPECT_THAT(Shapes()[0]->mGeoList, SizeIs(1));

  Run({"G82 P1 F0 T0 D-1"});
  EXPECT_THAT(Log(), ElementsAre(EndsWith("Feed value 0 not allowed"),
                                 EndsWith("Depth value  0 not allowed"),
                                 EndsWith("Hole diameter value  0 not allowed")));

  // A tool that does not fit, or an allowance beyond the wall.
  struct Fit {
    const char* line;
    double tool;
  };
  // A tool of 10 fills the hole of 10 and leaves no room to circle. In the hole of 20 a tool of 4
  // leaves (20 - 4) / 2 = 8, so an allowance of 8.1 is too large. The second and third line take
  // depth, pitch and feed from the first, so the order matters.
  for (const auto& [line, tool] :
       {Fit{"G82 T5 D10 P1 F200 W0", 10.0}, Fit{"G82 W-0.1 D20", 4.0}, Fit{"G82 W8.1 D20", 4.0}}) {
    UseTool(5, tool);
    Run({line, "G06 X30 Y30"});
    EXPECT_THAT(Log(), ElementsAre(EndsWith("Tool and allowance do not fit into hole"))) << line;
    ASSERT_THAT(Shapes(), SizeIs(1)) << line;
    EXPECT_THAT(Shapes()[0]->mPathList, IsEmpty()) << line;
  }
}

TEST_F(BoreWordsTest, APathBeyondTheCapIsRefusedBeforeAnythingIsBuilt) {
  // Depth 5 at a pitch of 0.00001 would take 500000 turns.
  Run({"G82 T5 D10 P0.00001 F200", "G06 X1"});
  EXPECT_THAT(Log(), ElementsAre(EndsWith("Too many moves for one command")));
  EXPECT_EQ(Errors(), 1);
  EXPECT_THAT(Shapes(), IsEmpty());
  EXPECT_EQ(Coordinates(cnc->C0()), "0,0,0");
  // A radius error of 0 would never finish a circle.
  cnc->SetRadiusError(0);
  Run({"G82 T5 D10 P1 F200", "G06 X1"});
  EXPECT_THAT(Log(), ElementsAre(EndsWith("Too many moves for one command")));
}

TEST_F(BoreWordsTest, BorePositionsInIncrementalModeAndAfterAReset) {
  Run({"G82 T1 D10 P1 F200", "G06 X30 Y30", "G91"});
  // From where the first bore left the tool, the other axes from the bore.
  const double x = cnc->C0().x() + 5;
  More({"G06 X5"});
  ASSERT_THAT(Shapes(), SizeIs(2));
  const core::TCncBase& cylinder = *Shapes()[1]->mGeoList.at(0);
  EXPECT_DOUBLE_EQ(cylinder.mP1->x(), x);
  EXPECT_DOUBLE_EQ(cylinder.mP1->y(), 30);
  EXPECT_DOUBLE_EQ(cylinder.mP1->z(), 0);
  // A new program has no stored bore: y and z come from the zero point.
  core::TCVector zero(1, 2, -3, 0);
  cnc->SetW0Position(&zero);
  // X5 is added to the zero point's 1, while y 2 and z -3 are taken from it. The depth of 1 still
  // comes from the G82 of the earlier program, so the bore ends at -4.
  Run({"G06 X5"});
  ASSERT_THAT(Shapes(), SizeIs(1));
  EXPECT_THAT(Moves(Shapes()[0]->mGeoList), ElementsAre("TCncZylinder 6,2,-3 > 6,2,-4"));
}

TEST(BoreCycleTest, WideToolReturnsToTheCentreAndCoarseToleranceSteps30Degrees) {
  TG82Cycle cycle;
  // Depth 2, hole 10 and tool 6 give the wall radius (10 - 6) / 2 = 2.
  cycle.SetParams(2, 10, 6, 1, 100);  // wall radius 2, below the tool diameter
  cycle.mSetRadiusError(1.5);         // above half the wall radius
  core::TCncObjectList list;
  core::TCVector start(0, 0, 0, 0);
  ASSERT_EQ(cycle.DoG06(7, 3, core::TCVector(0, 0, 5, 0), start, 100, 40, list), 0);
  auto* shape = core::ExactCast<core::TCncShape>(list.at(0).get());
  ASSERT_NE(shape, nullptr);
  const core::TCncObjectList& path = shape->mPathList;
  const std::vector<std::string> moves = Moves(path);
  ASSERT_GE(moves.size(), 3u);
  EXPECT_EQ(moves[0], "TCncG G06");  // equal feeds: no feed words
  // The tool first moves to the centre at the bottom and only then lifts, so the last move is
  // purely vertical.
  EXPECT_THAT(moves[moves.size() - 2], HasSubstr("> 0,0,-2"));
  EXPECT_THAT(moves.back(), EndsWith("0,0,-2 > 0,0,0"));
  // Entry 2 follows the G word and the rapid to the wall at angle 0, so the angle of its end point
  // is the size of one step.
  const core::TCncBase& first = *path[2];
  EXPECT_NEAR(std::atan2(first.mP2->y(), first.mP2->x()), std::numbers::pi / 6, 1e-12);
  for (const auto& object : path) {
    // Every entry carries the 7 and 3 handed to DoG06, the G word included.
    EXPECT_EQ(object->mN, 7);
    EXPECT_EQ(object->mPL, 3);
  }
}

TEST_F(CycleWordsTest, G126SwitchesTheKnifeOnForTheProgramOnly) {
  TTANModeCalc& calc = cnc->Generators.mTanModeCalc;
  // Writes the file before the program runs, so there is a text to compare with the second write.
  ASSERT_EQ(calc.WriteConfiguration(), 0);
  const auto fileText = [] {
    std::ifstream in(TTANModeCalc::SettingsFileName());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  const std::string before = fileText();
  Run({"G126 P20 U3 D1.5 E400 K2"});
  EXPECT_THAT(Log(), IsEmpty());
  EXPECT_TRUE(calc.Enabled());
  EXPECT_DOUBLE_EQ(calc.phiMax(), 20);
  EXPECT_DOUBLE_EQ(calc.dzUp(), 3);
  EXPECT_DOUBLE_EQ(calc.dzDn(), 1.5);
  EXPECT_DOUBLE_EQ(calc.Feeda(), 400);
  EXPECT_DOUBLE_EQ(calc.aFactor(), 2);
  // Written while the values of G126 are in force, the file must still match the earlier text: the
  // word changes the running settings but not the stored ones.
  ASSERT_EQ(calc.WriteConfiguration(), 0);
  EXPECT_EQ(fileText(), before);
  cnc->Reset();
  EXPECT_FALSE(calc.Enabled());
}

}  // namespace
}  // namespace nelvo::interp::test
