#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CncWords.h"
#include "core/Geometry.h"
#include "tests/interpreter/InterpreterFixture.h"

namespace nelvo::interp::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

class ShapeWordsTest : public InterpreterTest {
protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    UseTool(4, 6.0);
  }
  // The shape nodes among the root objects.
  std::vector<core::TCncShape*> Shapes() const {
    std::vector<core::TCncShape*> shapes;
    for (core::TCncBase* object : Objects()) {
      if (auto* shape = dynamic_cast<core::TCncShape*>(object)) {
        shapes.push_back(shape);
      }
    }
    return shapes;
  }
  TCncGenerators& G() { return cnc->Generators; }
};

TEST_F(ShapeWordsTest, EachWordAppendsItsNodeWithPathAndOutline) {
  struct Case {
    const char* line;
    double tool;
    bool flat;  // a flat shape node, else the dial's plain shape node
  };
  const Case cases[] = {
      {"G86 L40 B20 R5 U2.5 V1 F300 E100", 6, true},
      {"G85 L40 B20 R5 U2 V1 O1 F300 E100", 6, true},
      {"G87 L20 B20 R10 U2 V1 O1 E50 F100", 6, true},
      {"G83 L100 B20 O1 U1 V1 F300 E100", 6, true},
      {"G88 L30 B8 R1 U1 V1 F300 E100", 2, true},
      {"G89 C5 D4", 0.5, false},
  };
  for (const Case& c : cases) {
    UseTool(4, c.tool);
    Run({c.line});
    EXPECT_THAT(Log(), IsEmpty()) << c.line;
    const std::vector<core::TCncShape*> shapes = Shapes();
    ASSERT_THAT(shapes, SizeIs(1)) << c.line;
    EXPECT_EQ(core::ExactCast<core::TCncFlatShape>(shapes[0]) != nullptr, c.flat) << c.line;
    EXPECT_THAT(shapes[0]->mPathList, Not(IsEmpty())) << c.line;
    EXPECT_THAT(shapes[0]->mGeoList, Not(IsEmpty())) << c.line;
  }
  // The rectangle pocket as its generator makes it, and the dial's grooves.
  Run({"G86 L40 B20 R5 U2.5 V1 F300 E100"});
  EXPECT_THAT(Shapes()[0]->mPathList, SizeIs(35));
  EXPECT_THAT(Shapes()[0]->mGeoList, SizeIs(24));
  Run({"G89 C5 D4"});
  EXPECT_THAT(Shapes()[0]->mGeoList, SizeIs(21));
}

TEST_F(ShapeWordsTest, LettersReachTheirFieldsWithOrWithoutTheUnitFactor) {
  Run({"G20", "G86 L1 B2 R0.5 U0.1 V0.05 W0.01 K0.2 Q30 J1 F300 E100"});
  const TMRectangle& r = *G().mRectangle;
  EXPECT_DOUBLE_EQ(r.mL, 25.4);
  EXPECT_DOUBLE_EQ(r.mB, 50.8);
  EXPECT_DOUBLE_EQ(r.mR, 12.7);
  EXPECT_DOUBLE_EQ(r.mT, 2.54);
  EXPECT_DOUBLE_EQ(r.mdz, 1.27);
  EXPECT_DOUBLE_EQ(r.mds, 0.254);
  // The safety height holds for one pocket: it shows in the first rapid.
  ASSERT_THAT(Shapes(), SizeIs(1));
  EXPECT_DOUBLE_EQ(Shapes()[0]->mPathList[0]->mP2->z(), 5.08);
  EXPECT_DOUBLE_EQ(r.mPhi, 30);
  EXPECT_EQ(r.mEdgeClean, 1);
  EXPECT_EQ(r.mFeed, 300);
  EXPECT_EQ(r.mPlungFeed, 100);
  EXPECT_DOUBLE_EQ(r.md, 6);

  // The D-sub's width and radius are taken as written, its K is scaled.
  Run({"G20", "G88 L1 B8 R1 U0.04 V0.04"});
  const TMSubD& s = *G().mSubD;
  EXPECT_DOUBLE_EQ(s.mL, 25.4);
  EXPECT_DOUBLE_EQ(s.mB, 8);
  EXPECT_DOUBLE_EQ(s.mR, 1);
  Run({"G20", "G88 B8 K0.5"});
  EXPECT_DOUBLE_EQ(s.mB, 12.7);

  // K sets the width of the round pocket and the facing like B, the later
  // word winning; O and P are unscaled.
  Run({"G20", "G87 L1 K0.5 B0.25 O0.5 P0.5 H2 M1 U0.1 V0.04"});
  const TMRdPocket& p = *G().mRdPocket;
  EXPECT_DOUBLE_EQ(p.mB, 6.35);
  EXPECT_DOUBLE_EQ(p.mOverlap, 0.5);
  EXPECT_DOUBLE_EQ(p.mPitch, 0.5);
  EXPECT_EQ(p.mRoughMode, 2);
  EXPECT_EQ(p.mPlungMode, 1);
  Run({"G83 B10 K12 O1"});
  EXPECT_DOUBLE_EQ(G().mRectSurface->mB, 12);
  EXPECT_DOUBLE_EQ(G().mRectSurface->mOverlap, 1);

  // The pocket's K is its safety distance, O its unscaled overlap.
  Run({"G20", "G85 L2 B1 R0.25 K0.1 O1 U0.1 V0.04"});
  const TRoundedRectPocket& k = *G().mRoundedRectPocket;
  EXPECT_DOUBLE_EQ(k.mL, 50.8);
  EXPECT_DOUBLE_EQ(k.mOverlap, 1);
  EXPECT_DOUBLE_EQ(k.md, 6);

  // The dial's angles are taken as written, like every shape angle.
  Run({"G20", "G89 B1 C3 D2 E0.01 K0.1 L0.1 P0.05 Q10 R1.5 U0.02 V40 W170"});
  const TMPotentiometer& d = *G().mPotentiometer;
  EXPECT_DOUBLE_EQ(d.mR1, 25.4);
  EXPECT_EQ(d.mAnzahlSegmenteGrob, 3);
  EXPECT_EQ(d.mAnzahlSegmenteFein, 2);
  EXPECT_DOUBLE_EQ(d.mT1, 0.254);
  EXPECT_DOUBLE_EQ(d.mde, 2.54);
  EXPECT_DOUBLE_EQ(d.mL0, 2.54);
  EXPECT_DOUBLE_EQ(d.mL1, 1.27);
  EXPECT_DOUBLE_EQ(d.mPhi1, 10);
  EXPECT_DOUBLE_EQ(d.mR0, 38.1);
  EXPECT_DOUBLE_EQ(d.mT0, 0.508);
  EXPECT_EQ(d.mPlungeFeed, 40);
  EXPECT_DOUBLE_EQ(d.mPhi2, 170);
  EXPECT_DOUBLE_EQ(d.mToolDiameter, 6);
}

TEST_F(ShapeWordsTest, ParametersStayInForceFromOneWordToTheNext) {
  Run({"G86 L40 B20 R5 U2.5 V1 F300 E100 J1", "G86 X10"});
  std::vector<core::TCncShape*> shapes = Shapes();
  ASSERT_THAT(shapes, SizeIs(2));
  EXPECT_THAT(shapes[1]->mPathList, SizeIs(35));
  EXPECT_DOUBLE_EQ(shapes[1]->mP1->x(), 10);
  // Only the corner relief holds for its own word.
  EXPECT_EQ(G().mRectangle->mEdgeClean, 0);

  // The round pocket forgets allowance, overlap, angle, relief and helix.
  Run({"G87 L20 B20 R10 U2 V1 O0.5 W0.2 Q30 J1 M1 P2 H1", "G87"});
  const TMRdPocket& p = *G().mRdPocket;
  EXPECT_DOUBLE_EQ(p.mOverlap, 0);
  EXPECT_DOUBLE_EQ(p.mds, 0);
  EXPECT_DOUBLE_EQ(p.mPhi, 0);
  EXPECT_EQ(p.mEdgeClean, 0);
  EXPECT_EQ(p.mPlungMode, 0);
  EXPECT_DOUBLE_EQ(p.mL, 20);
  EXPECT_DOUBLE_EQ(p.mPitch, 2);
  EXPECT_EQ(p.mRoughMode, 1);

  // The other words reset nothing.
  Run({"G83 L100 B20 O1 U1 V1 W0.1 Q5", "G83"});
  EXPECT_DOUBLE_EQ(G().mRectSurface->mOverlap, 1);
  EXPECT_DOUBLE_EQ(G().mRectSurface->mds, 0.1);
  EXPECT_DOUBLE_EQ(G().mRectSurface->mPhi, 5);
}

TEST_F(ShapeWordsTest, TheRectangleWordOfTheExample) {
  Run({"G86 L40 B20 R5 U3 V1 J1 F300", "G55", "G86 L40 B20 R5 U3 V1 Z0 X50 Y50 F300"});
  const std::vector<core::TCncShape*> shapes = Shapes();
  ASSERT_THAT(shapes, SizeIs(2));
  EXPECT_EQ(G().mRectangle->mEdgeClean, 0);
  auto* node = As<core::TCncFlatShape>(shapes[1]);
  EXPECT_DOUBLE_EQ(node->mP1->x(), 60);
  EXPECT_DOUBLE_EQ(node->mP1->y(), 70);
  EXPECT_DOUBLE_EQ(node->mP1->z(), -1);
  EXPECT_DOUBLE_EQ(node->mL, 40);
  EXPECT_DOUBLE_EQ(node->mB, 20);
  EXPECT_EQ(G().mRectangle->mFeed, 300);
}

TEST_F(ShapeWordsTest, ReferencePointStartsAtProgramZeroNotTheCurrentPosition) {
  cnc->C0() = core::TCVector(7, 8, 9, 0);
  Run({"G55", "G86 L40 B20 R5 U2 V1 Y5"});
  ASSERT_THAT(Shapes(), SizeIs(1));
  const core::TCVector& p = *Shapes()[0]->mP1;
  EXPECT_DOUBLE_EQ(p.x(), 10);
  EXPECT_DOUBLE_EQ(p.y(), 25);
  EXPECT_DOUBLE_EQ(p.z(), -1);
  // In incremental mode a given axis counts from the current position.
  Run({"G55", "G00 X1 Y2 Z3", "G91", "G86 L40 B20 R5 U2 V1 X5"});
  ASSERT_THAT(Shapes(), SizeIs(1));
  EXPECT_DOUBLE_EQ(Shapes()[0]->mP1->x(), 16);
  // Inches scale the coordinates.
  Run({"G20", "G86 L40 B20 R5 U2 V1 X1"});
  EXPECT_DOUBLE_EQ(Shapes()[0]->mP1->x(), 25.4);
}

TEST_F(ShapeWordsTest, AShapeInsideAContourClosesItFirst) {
  Run({"G01 X10 Y0", "G86 L40 B20 R5 U2 V1", "G01 X20"});
  const std::vector<core::TCncBase*> objects = Objects();
  ASSERT_THAT(objects, SizeIs(3));
  EXPECT_NE(core::ExactCast<core::TGeometry>(objects[0]), nullptr);
  EXPECT_NE(core::ExactCast<core::TCncFlatShape>(objects[1]), nullptr);
  EXPECT_NE(core::ExactCast<core::TGeometry>(objects[2]), nullptr);
}

TEST_F(ShapeWordsTest, CompensationIsSwitchedOffAroundTheNode) {
  for (const char* word : {"G86 L40 B20 R5 U2 V1", "G85 L40 B20 R5 U2 V1 O1",
                           "G87 L20 B20 R10 U2 V1 O1", "G83 L100 B20 O1 U1 V1"}) {
    Run({"G41", word});
    EXPECT_THAT(Kinds(Objects()), ElementsAre("TCncG Set mode G41", "TCncG Set G40 ", testing::_,
                                              "TCncG Restore G41"))
        << word;
  }
}

TEST_F(ShapeWordsTest, ABadValueIsReportedAndChangesNothing) {
  const char* const setup[] = {
      "G86 L40 B20 R5 U2 V1 J1", "G85 L40 B20 R5 U2 V1 O1", "G87 L20 B20 R10 U2 V1 O1 J1",
      "G83 L100 B20 O1 U1 V1",   "G88 L30 B8 R1 U1 V1",     "G89 C5 D4",
  };
  struct Case {
    const char* line;
  };
  const Case cases[] = {
      {"G86 L50 B3x J0"}, {"G86 L50 F1.5"}, {"G86 L50 J300"}, {"G85 L50 O1,5x"},
      {"G87 L50 H1.5"},   {"G87 L50 M256"}, {"G83 L50 O--1"}, {"G88 L50 R1e9999"},
      {"G89 C5.5 L50"},   {"G89 L50 F-"},   {"G86 X1x L50"},
  };
  for (const Case& c : cases) {
    Run(std::vector<std::string>(std::begin(setup), std::end(setup)));
    const size_t logged = Log().size();
    More({c.line});
    EXPECT_THAT(Shapes(), SizeIs(6)) << c.line;
    ASSERT_THAT(Log(), SizeIs(logged + 1)) << c.line;
    EXPECT_THAT(Log().back(), HasSubstr("Unkown command or parameter")) << c.line;
    EXPECT_DOUBLE_EQ(G().mRectangle->mL, 40) << c.line;
    EXPECT_DOUBLE_EQ(G().mRectangle->mB, 20) << c.line;
    // Nor do the resets of the word happen.
    EXPECT_EQ(G().mRectangle->mEdgeClean, 1) << c.line;
    EXPECT_DOUBLE_EQ(G().mRoundedRectPocket->mL, 40) << c.line;
    EXPECT_DOUBLE_EQ(G().mRdPocket->mL, 20) << c.line;
    EXPECT_DOUBLE_EQ(G().mRdPocket->mOverlap, 1) << c.line;
    EXPECT_EQ(G().mRdPocket->mEdgeClean, 1) << c.line;
    EXPECT_DOUBLE_EQ(G().mRectSurface->mL, 100) << c.line;
    EXPECT_DOUBLE_EQ(G().mSubD->mL, 30) << c.line;
    EXPECT_DOUBLE_EQ(G().mPotentiometer->mL0, 2) << c.line;
    EXPECT_EQ(G().mPotentiometer->mAnzahlSegmenteGrob, 5) << c.line;
  }
}

TEST_F(ShapeWordsTest, TheFeedWordReachesEveryShapeButTheFacing) {
  Run({"G83 L100 B20 O1 U1 V1 F300", "G86 F10", "G85 F10", "G87 F10", "G88 F10", "F250"});
  EXPECT_EQ(G().mRectangle->mFeed, 250);
  EXPECT_EQ(G().mRoundedRectPocket->mFeed, 250);
  EXPECT_EQ(G().mRdPocket->mFeed, 250);
  EXPECT_EQ(G().mSubD->mFeed, 250);
  EXPECT_EQ(G().mRectSurface->mFeed, 300);
  // A refused F hands nothing over.
  More({"F-5"});
  EXPECT_EQ(G().mRectangle->mFeed, 250);
}

TEST_F(ShapeWordsTest, TheDialIsCutWithTheCurrentFeed) {
  Run({"F150", "G89 C5 D4 F500"});
  ASSERT_THAT(Shapes(), SizeIs(1));
  EXPECT_EQ(G().mPotentiometer->mFeed, 150);
  bool found = false;
  for (const auto& object : Shapes()[0]->mPathList) {
    found = found || object->Hint() == "set feed to 100 percent F150";
  }
  EXPECT_TRUE(found);
}

// The cap is met by the interpreter (an arc's chords) or by the generator's
// own counts; either way the error belongs to the word's line.
TEST_F(ShapeWordsTest, ACapErrorNamesItsTextLineAndMarksIt) {
  struct Case {
    double tool;
    const char* line;
  };
  const Case cases[] = {
      {1, "G87 L200 B200 R100 U2 V0.01 O0.01 F300 E100"},
      {6, "G86 L40 B20 R5 U100000 V0.00002 F300 E100"},
      {6, "G85 L40 B20 R5 U100000 V1 O1 F300 E100"},
      // Few objects, but the arcs of its rings make too many chords.
      {6, "G85 L4000 B4000 R1000 U50 V1 O1 F300 E100"},
  };
  for (const Case& c : cases) {
    UseTool(4, c.tool);
    RunPasses({"G90", "G00 X0 Y0", c.line});
    EXPECT_THAT(Log(), ElementsAre("Error in text line 3: Too many moves for one command"))
        << c.line;
    EXPECT_EQ(cnc->LogStack().ErrorLines(), std::vector<int32_t>{2}) << c.line;
  }
}

TEST_F(ShapeWordsTest, TheCapCountsTheChordsOfEveryArc) {
  struct Case {
    double tool;
    const char* line;
  };
  // Each passes the cap on its objects, but its arcs make millions of chords.
  const Case cases[] = {
      {1, "G87 L200 B200 R100 U2 V0.01 O0.01"},
      {2, "G87 L400 B400 R200 U10 V0.01 O0.01"},
      {1, "G87 L20 B20 R10 U2 V0.001 O0.5"},
  };
  for (const Case& c : cases) {
    UseTool(4, c.tool);
    RunPasses({c.line});
    ASSERT_THAT(Shapes(), SizeIs(1)) << c.line;
    EXPECT_THAT(Shapes()[0]->mPathList, IsEmpty()) << c.line;
    EXPECT_THAT(Log(), Contains(HasSubstr("Too many moves for one command"))) << c.line;
    EXPECT_EQ(Errors(), 1) << c.line;
    EXPECT_THAT(MovesOnly(cnc->CommandList()), IsEmpty()) << c.line;
  }
  // Arcs that stay arcs in the list count once each.
  cnc->SetArcApproximation(false);
  UseTool(4, 1);
  RunPasses({cases[2].line});
  EXPECT_THAT(Shapes()[0]->mPathList, Not(IsEmpty()));
  EXPECT_EQ(Errors(), 0);
}

}  // namespace
}  // namespace nelvo::interp::test
