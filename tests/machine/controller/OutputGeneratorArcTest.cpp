/*
 * Sends circular moves through the output generator and checks the straight feed records that come
 * out, together with the position and mode left behind. The constructor puts the generator's last
 * point and the current position on the arc's start, Chords generates one arc and collects its G01
 * records, and ExpectChain walks them in queue order. Chords returns every G01 record in the
 * queue, so a test that generates several arcs has to empty the queue between them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/Rounding.h"
#include "tests/machine/controller/GeneratorFixture.h"

namespace nelvo::machine {
namespace {

using core::TCVector;
using K = TExecKind;

// Arc approximation off: the arcs arrive whole and leave as chords.
class OutputGeneratorArcTest : public test::GeneratorTest {
protected:
  OutputGeneratorArcTest() {
    params.AutoFeed = 300;
    generator.P1() = start;
    params.C0Current() = start;
  }

  template <class Arc>
  std::vector<const TExecG01*> Chords(const TCVector& end) {
    auto arc = std::make_unique<Arc>(10, 0, start, end, TCVector(0, 0, 0));
    arc->mRadiusError = 0.01;
    // The result stays at 2, the size of an empty builder block, because the chords go into the
    // queue. Owners are compared in this function since the arc is destroyed when it returns.
    EXPECT_EQ(Generate(*arc), 2);
    for (const auto& record : Queue()) {
      EXPECT_EQ(record->Owner(), arc.get());
    }
    return All<TExecG01>(K::G01);
  }

  // Every chord starts where the one before ended, the first at the start,
  // and runs rest to rest at the feed.
  void ExpectChain(const std::vector<const TExecG01*>& chords, double feed) {
    TCVector from = start;
    for (const TExecG01* chord : chords) {
      EXPECT_TRUE(chord->P1().Equal(from, 0));
      // The centre is the origin, so each chord end must lie at distance 10 in the XY plane; Z is
      // left out and may fall along the arc.
      EXPECT_NEAR(std::hypot(chord->P2().x(), chord->P2().y()), 10, 1e-9);
      EXPECT_EQ(chord->vI(), 0);
      EXPECT_EQ(chord->vII(), feed);
      EXPECT_EQ(chord->vIII(), 0);
      from = chord->P2();
    }
  }

  const TCVector start{10, 0, 0};
  const TCVector end{0, 10, 0};
};

TEST_F(OutputGeneratorArcTest, ACounterClockwiseQuarterLeavesAsChordsWithinTheChordError) {
  const auto chords = Chords<core::TCncExG03>(end);
  // At radius 10 and error 0.01 a chord may span 2*acos(1 - 0.01/10), about 5.1 degrees. A quarter
  // therefore needs at least 18 chords, and 19 are expected.
  ASSERT_EQ(chords.size(), 19u);
  ExpectChain(chords, 300);
  EXPECT_TRUE(chords.back()->P2().Equal(end, 0));
  EXPECT_EQ(Queue().size(), 19u);
  // No arc sub-command in the builder: nothing would send it.
  EXPECT_EQ(builder.Index(), 2);
  EXPECT_TRUE(params.C0Current().Equal(end, 0));

  // Record 19 is the first one after the 19 chords, and its start shows that the arc moved the
  // generator's last point to its end.
  Feed(end, TCVector(0, 20, 0));
  EXPECT_TRUE(Record<TExecG01>(19).P1().Equal(end, 0));
}

TEST_F(OutputGeneratorArcTest, AClockwiseArcTakesTheLongWayRound) {
  const auto chords = Chords<core::TCncExG02>(end);
  ASSERT_EQ(chords.size(), 54u);
  ExpectChain(chords, 300);
  EXPECT_TRUE(chords.back()->P2().Equal(end, 0));
  // Clockwise from (10,0) to (0,10) is 270 degrees and passes through negative Y, which the short
  // way never reaches.
  bool belowX = false;
  for (const auto* chord : chords) {
    belowX = belowX || chord->P2().y() < 0;
  }
  EXPECT_TRUE(belowX);
  EXPECT_EQ(builder.Index(), 2);
}

TEST_F(OutputGeneratorArcTest, AfterRapidsTheArcSwitchesToTheFeedItRunsAt) {
  struct Case {
    double autoFeed;
    double feed;
  };
  // A feed of 5000 is capped at 1000. A feed of 0.2 gives an F record of 0 by rounding, while the
  // chords themselves run at 1.
  for (const Case c : {Case{300, 300}, Case{5000, 1000}, Case{0.2, 1}}) {
    driver.ResetExecBuf();
    // Each arc leaves the mode at G01, and without going back to G00 the next round would bring no
    // F record.
    params.mode = G00_Mode;
    params.AutoFeed = c.autoFeed;
    generator.P1() = start;
    params.C0Current() = start;
    const auto chords = Chords<core::TCncExG03>(end);
    ASSERT_FALSE(chords.empty());
    EXPECT_EQ(Kinds().front(), K::F) << c.autoFeed;
    EXPECT_EQ(Record<TExecF>(0).Value(), platform::roundEven(std::min(c.autoFeed, 1000.0)));
    ExpectChain(chords, c.feed);
    EXPECT_EQ(params.mode, G01_Mode);
  }
}

TEST_F(OutputGeneratorArcTest, ChordsCarryTheToolHeightLikeEveryFeedMove) {
  tools.Get(0)->SetKorrZ(2);
  const auto chords = Chords<core::TCncExG03>(TCVector(0, 10, -1));
  ASSERT_EQ(chords.size(), 19u);
  // The programmed end height of -1 plus the tool height of 2 gives 1, and the current position
  // takes the corrected value too.
  EXPECT_DOUBLE_EQ(chords.back()->P2().z(), 1);
  EXPECT_DOUBLE_EQ(params.C0Current().z(), 1);
}

TEST_F(OutputGeneratorArcTest, TheListsArcKeepsItsOwnChords) {
  core::TCncExG03 arc(10, 0, start, end, TCVector(0, 0, 0));
  arc.CalcPoly();
  const core::TCncExG01* held = arc.GetStartVec();
  Generate(arc);
  EXPECT_EQ(arc.GetStartVec(), held);
}

TEST_F(OutputGeneratorArcTest, AnArcWithoutStepsForItsCentreIsRefused) {
  // With a resolution of zero the centre cannot be turned into steps. The error comes back as -1
  // and a line in the info log, not as an exception.
  driver.ControllerInfo().SetResolution(0, 0);
  core::TCncExG02 cw(10, 0, start, end, TCVector(0, 0, 0));
  EXPECT_EQ(Generate(cw), -1);
  EXPECT_EQ(info.Lines().back(), "Exception message = Error on Calc radius");
  EXPECT_TRUE(All<TExecG01>(K::G01).empty());
}

}  // namespace
}  // namespace nelvo::machine
