/*
 * Checks how arcs are split into straight chords and how their copies, edits, lengths, times and
 * listings behave. The splitting tests build an arc, may change mRadiusError or mFlags, and call
 * CalcPoly, which fills PolyList; before that call the list is null. For a radius above the error
 * the step angle is 2 * acos(1 - error / radius), the sweep divided by it is rounded to whole
 * steps, and one chord is added. With radius 10 and the standard error 0.01 the step is 5.125
 * degrees. A refused split raises and keeps the old chords.
 */
#include "core/CncArcs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

namespace nelvo::core {
namespace {

using testing::StrEq;
using testing::ThrowsMessage;

// The cast is unchecked and relies on the chords being TCncExG01 objects. CalcPoly has to run
// first, because PolyList is null until then.
const TCncExG01& ChordAt(const TCncExG02& arc, size_t index) {
  return static_cast<const TCncExG01&>(*arc.PolyList()->at(index));
}

double RadiusOf(const TCVector& point, const TCVector& centre) {
  return std::hypot(point.x() - centre.x(), point.y() - centre.y());
}

// A sweep of 360 degrees over 5.125 gives 70.2, which rounds to 70 steps and so 71 chords. The
// sweep is shared out evenly, so a chord covers about 5.07 degrees, a little less than the
// permitted step.
TEST(CncArcsTest, FullCircleSplitsInto71ChordsEndingExactlyAtP2) {
  TCncExG02 arc(7, 3, 10, 0, 0, 10, 0, 0, 0, 0);
  arc.mFlags = sfBreakpoint;
  arc.CalcPoly();
  ASSERT_NE(arc.PolyList(), nullptr);
  ASSERT_EQ(arc.PolyList()->size(), 71u);

  const double step = 2 * std::numbers::pi / 71;
  const TCVector* previous = arc.mP1.get();
  for (size_t i = 0; i < 71; ++i) {
    SCOPED_TRACE(i);
    const TCncExG01& chord = ChordAt(arc, i);
    EXPECT_EQ(chord.kind(), TCncKind::ExG01);
    EXPECT_EQ(chord.Hint(), "TCncExG01");
    EXPECT_EQ(chord.mN, 7);
    EXPECT_EQ(chord.mPL, 3);
    EXPECT_EQ(chord.mFlags, sfBreakpoint);
    EXPECT_EQ(chord.mP1->Distance(previous), 0);
    EXPECT_NEAR(RadiusOf(*chord.mP2, *arc.mM), 10, 1e-9);
    // The chord's middle, its farthest point from the arc, is within the error.
    const TCVector middle((chord.mP1->x() + chord.mP2->x()) / 2,
                          (chord.mP1->y() + chord.mP2->y()) / 2, 0, 0);
    EXPECT_LE(10 - RadiusOf(middle, *arc.mM), arc.mRadiusError);
    // Clockwise: each end lies one step further round in the negative sense.
    EXPECT_NEAR(chord.mP2->x(), 10 * std::cos(-step * (i + 1)), 1e-9);
    EXPECT_NEAR(chord.mP2->y(), 10 * std::sin(-step * (i + 1)), 1e-9);
    previous = chord.mP2.get();
  }
  // The last end is compared exactly: computing it from the sine of a whole turn would leave a
  // small rounding error in y.
  EXPECT_EQ(arc.GetEndVec()->mP2->Distance(arc.mP2.get()), 0);
  EXPECT_EQ(arc.GetStartVec(), &ChordAt(arc, 0));
}

// A radius of 0.005 lies below the standard error of 0.01, so the whole arc becomes one chord
// whatever its sweep, here 270 degrees clockwise and 90 counter-clockwise. Such a chord carries
// the hint G02 or G03 instead of the class name.
TEST(CncArcsTest, ArcBelowTheChordErrorIsOneChordWithTheArcsHint) {
  TCncExG02 clockwise(5, 6, 0.005, 0, 1, 0, 0.005, 1, 0, 0);
  TCncExG03 counter(5, 6, 0.005, 0, 1, 0, 0.005, 1, 0, 0);
  for (TCncExG02* arc : {static_cast<TCncExG02*>(&clockwise), static_cast<TCncExG02*>(&counter)}) {
    arc->mFlags = sfIgnoreToolHeightCorrectionZ;
    arc->CalcPoly();
    ASSERT_EQ(arc->PolyList()->size(), 1u);
    const TCncExG01& chord = ChordAt(*arc, 0);
    EXPECT_EQ(chord.Hint(), arc == &clockwise ? "G02" : "G03");
    EXPECT_EQ(chord.mFlags, sfIgnoreToolHeightCorrectionZ);
    EXPECT_EQ(chord.mN, 5);
    EXPECT_EQ(chord.mP1->Distance(arc->mP1.get()), 0);
    EXPECT_EQ(chord.mP2->Distance(arc->mP2.get()), 0);
  }
  // A radius below a large chord error is one chord as well.
  TCncExG02 coarse(0, 0, 2, 0, 0, 0, -2, 0, 0, 0);
  coarse.mRadiusError = 3;
  coarse.CalcPoly();
  EXPECT_EQ(coarse.PolyList()->size(), 1u);
  // The hint decides here: by the step rule the count would be 1 too, as 90 / 240 rounds to 0
  // steps, but the chord would then be named TCncExG01.
  EXPECT_EQ(ChordAt(coarse, 0).Hint(), "G02");
}

// Two degrees over a step of 5.125 is 0.39, which rounds to 0 steps and leaves just the one added
// chord.
TEST(CncArcsTest, ShortArcIsOneChordFromP1ToP2) {
  const double end = -2 * std::numbers::pi / 180;
  TCncExG02 arc(0, 0, 10, 0, 0, 10 * std::cos(end), 10 * std::sin(end), 0, 0, 0);
  arc.mFlags = sfSpeedRamp;
  arc.CalcPoly();
  ASSERT_EQ(arc.PolyList()->size(), 1u);
  EXPECT_EQ(ChordAt(arc, 0).Hint(), "TCncExG01");
  EXPECT_EQ(ChordAt(arc, 0).mFlags, sfSpeedRamp);
  EXPECT_EQ(ChordAt(arc, 0).mP2->Distance(arc.mP2.get()), 0);
}

// The end lies 10 degrees clockwise of the start: 10 / 5.125 = 1.95 gives 2 steps, so 3 chords,
// and z falls by 3 / 3 = 1 in each.
TEST(CncArcsTest, HelixLowersZInEqualSteps) {
  TCncExG02 arc(TCVector(10, 0, 0, 0), TCVector(9.848078, -1.736482, -3, 0), TCVector(0, 0, 0, 0));
  arc.CalcPoly();
  ASSERT_EQ(arc.PolyList()->size(), 3u);
  EXPECT_DOUBLE_EQ(ChordAt(arc, 0).mP2->z(), -1);
  EXPECT_DOUBLE_EQ(ChordAt(arc, 1).mP2->z(), -2);
  EXPECT_EQ(ChordAt(arc, 2).mP2->z(), -3);
  // Clockwise from 0 degrees: the inner points lie below the x axis.
  EXPECT_LT(ChordAt(arc, 0).mP2->y(), 0);
}

TEST(CncArcsTest, DirectionDecidesTheWayRound) {
  // A quarter from 90 to 0 degrees: clockwise through the first quadrant,
  // counter-clockwise three quarters round through the other three.
  const TCVector start(0, 10, 0, 0);
  const TCVector end(10, 0, 0, 8);
  const TCVector centre(0, 0, 0, 0);
  TCncExG02 clockwise(start, end, centre);
  TCncExG03 counter(start, end, centre);
  EXPECT_DOUBLE_EQ(clockwise.GetDeltaPhi(), 90);
  EXPECT_DOUBLE_EQ(counter.GetDeltaPhi(), 270);

  clockwise.CalcPoly();
  counter.CalcPoly();
  EXPECT_EQ(clockwise.PolyList()->size(), 19u);  // 90 / 5.125 = 17.6: 18 steps
  EXPECT_EQ(counter.PolyList()->size(), 54u);    // 270 / 5.125 = 52.7: 53 steps
  for (const auto& chord : *clockwise.PolyList()) {
    EXPECT_GE(chord->mP2->x(), -1e-9);
    EXPECT_GE(chord->mP2->y(), -1e-9);
  }
  EXPECT_LT(ChordAt(counter, 0).mP2->x(), 0);
  // a climbs linearly along the chords.
  EXPECT_NEAR(ChordAt(counter, 26).mP2->a(), 8.0 * 27 / 54, 1e-9);
  EXPECT_EQ(counter.GetEndVec()->mP2->a(), 8);
}

// Start and end coincide, and the sweep has to be 360 rather than 0; otherwise a full circle would
// shrink to a single chord without length.
TEST(CncArcsTest, FullCircleSweep) {
  EXPECT_EQ(TCncExG02(0, 0, 10, 0, 0, 10, 0, 0, 0, 0).GetDeltaPhi(), 360);
  EXPECT_EQ(TCncExG03(0, 0, 10, 0, 0, 10, 0, 0, 0, 0).GetDeltaPhi(), 360);
}

TEST(CncArcsTest, CalcPolyReplacesTheChords) {
  TCncExG02 arc(0, 0, 10, 0, 0, 10, 0, 0, 0, 0);
  EXPECT_EQ(arc.PolyList(), nullptr);
  EXPECT_EQ(arc.GetStartVec(), nullptr);
  EXPECT_EQ(arc.GetEndVec(), nullptr);
  arc.CalcPoly();
  // The new error reaches the chords at the next CalcPoly, which has to drop the 71 old ones;
  // adding to them would give 82.
  arc.mRadiusError = 0.5;
  arc.CalcPoly();
  // A step of 36.4 degrees: 9.9 rounds to 10 steps, 11 chords.
  EXPECT_EQ(arc.PolyList()->size(), 11u);
  EXPECT_EQ(arc.GetEndVec()->mP2->Distance(arc.mP2.get()), 0);
}

TEST(CncArcsTest, BadChordErrorRaisesAndKeepsTheChords) {
  TCncExG02 arc(0, 0, 10, 0, 0, 10, 0, 0, 0, 0);
  arc.CalcPoly();
  // The address shows that a refused call leaves the very same chord objects, not equal new ones,
  // so the error has to be checked before the list is touched.
  const TCncExG01* first = arc.GetStartVec();
  // NaN fails every ordered comparison and infinity is greater than 0, so a plain test for error
  // <= 0 would let both through.
  for (double error : {0.0, -0.01, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(error);
    arc.mRadiusError = error;
    EXPECT_THAT([&] { arc.CalcPoly(); },
                ThrowsMessage<platform::Exception>(StrEq("Chord error must be greater than 0")));
    EXPECT_EQ(arc.PolyList()->size(), 71u);
    EXPECT_EQ(arc.GetStartVec(), first);
  }
  // A positive error far too small for the radius would mean billions of
  // chords; it is refused as well.
  arc.mRadiusError = 1e-13;
  EXPECT_THAT([&] { arc.CalcPoly(); },
              ThrowsMessage<platform::Exception>(StrEq("Arc cannot be split into chords")));
  EXPECT_EQ(arc.PolyList()->size(), 71u);
}

// The command list asks for room before it splits an arc, so the count
// must be the number of chords the split makes.
TEST(CncArcsTest, ChordCountIsWhatCalcPolyMakes) {
  const TCVector centre(0, 0, 0, 0);
  std::vector<std::unique_ptr<TCncExG02>> arcs;
  arcs.push_back(std::make_unique<TCncExG02>(0, 0, 10, 0, 0, 10, 0, 0, 0, 0));
  arcs.push_back(std::make_unique<TCncExG02>(TCVector(0, 10, 0, 0), TCVector(10, 0, 0, 0), centre));
  arcs.push_back(std::make_unique<TCncExG03>(TCVector(0, 10, 0, 0), TCVector(10, 0, 0, 0), centre));
  arcs.push_back(std::make_unique<TCncExG03>(0, 0, 0.005, 0, 1, 0, 0.005, 1, 0, 0));
  // Half a circle of radius 1000 with error 0.001 has a step of about 0.16206 degrees: 180 /
  // 0.16206 = 1110.7 gives 1111 steps, 1112 chords.
  arcs.push_back(std::make_unique<TCncExG02>(0, 0, 1000, 0, 0, -1000, 0, 0, 0, 0));
  arcs.back()->mRadiusError = 0.001;
  for (const auto& arc : arcs) {
    arc->CalcPoly();
    EXPECT_EQ(arc->ChordCount(), static_cast<double>(arc->PolyList()->size()))
        << arc->className() << " sweep " << arc->GetDeltaPhi();
  }
  // Arcs that cannot be split have no count.
  TCncExG02 huge(0, 0, 0, 0, 0, 0, 0, 0, 30000000, 0);
  // Start and end are both at the origin, 30000000 from the centre, so this is a full circle. By
  // the step rule it would need about 120000 chords; the answer is infinity instead of an
  // exception.
  EXPECT_EQ(huge.ChordCount(), std::numeric_limits<double>::infinity());
  TCncExG02 unset(0, 0, 10, 0, 0, 10, 0, 0, 0, 0);
  unset.mRadiusError = 0;
  EXPECT_EQ(unset.ChordCount(), std::numeric_limits<double>::infinity());
}

// The copy starts afresh in three things: the error returns to 0.01, the hint to the class name,
// and the chords have to be calculated again. The centre is duplicated, not shared.
TEST(CncArcsTest, CopyHasTheStandardChordErrorAndNoChords) {
  TCncExG03 arc(2, 3, TCVector(10, 0, 0, 0), TCVector(0, 10, 0, 0), TCVector(0, 0, 0, 0));
  arc.mRadiusError = 0.5;
  arc.SetHint("Changed");
  arc.CalcPoly();
  const TCncExG03 copy(&arc);
  EXPECT_EQ(copy.mRadiusError, 0.01);
  EXPECT_EQ(copy.PolyList(), nullptr);
  EXPECT_EQ(copy.Hint(), "TCncExG03");
  ASSERT_NE(copy.mM, nullptr);
  EXPECT_NE(copy.mM.get(), arc.mM.get());
  const auto clone = arc.clone();
  EXPECT_EQ(clone->kind(), TCncKind::ExG03);
  EXPECT_EQ(static_cast<const TCncExG03&>(*clone).PolyList(), nullptr);

  const TCncExG02 clockwise(TCVector(1, 0, 0, 0), TCVector(0, 1, 0, 0), TCVector(0, 0, 0, 0));
  const TCncExG02 clockwiseCopy(&clockwise);
  EXPECT_EQ(clockwiseCopy.Hint(), "TCncExG02");
  EXPECT_EQ(clockwiseCopy.mRadiusError, 0.01);
}

TEST(CncArcsTest, ConstructorsCopyTheCentre) {
  // The centre takes x and y from the last two arguments, its z from the end point, here 6, and 0
  // for a.
  const TCncExG03 arc(1, 2, 1, 2, 3, 4, 5, 6, 7, 8);
  EXPECT_EQ(arc.Hint(), "TCncExG03");
  EXPECT_EQ(arc.mM->Distance(TCVector(7, 8, 6, 0)), 0);
  EXPECT_EQ(TCncExG02(TCVector(), TCVector(), TCVector()).mN, -1);
}

TEST(CncArcsTest, EditsMoveTheCentreAndFlagsReachTheChords) {
  TCncExG02 arc(0, 0, 10, 0, 0, 0, -10, 0, 0, 0);
  arc.CalcPoly();
  arc.SetState(sfBreakpoint, true);
  for (const auto& chord : *arc.PolyList()) {
    EXPECT_EQ(chord->mFlags, sfBreakpoint);
  }
  arc.SetState(sfBreakpoint, false);
  EXPECT_EQ(arc.GetEndVec()->mFlags, 0);

  // The offset moves start, end and centre together, so the radius is unchanged: the end goes from
  // (0, -10) to (1, -8). The chords are out of date until CalcPoly runs again.
  arc.AddOfs(TCVector(1, 2, 3, 4));
  EXPECT_EQ(arc.mM->x(), 1);
  EXPECT_EQ(arc.mM->a(), 4);
  EXPECT_EQ(arc.mP2->y(), -8);
  EXPECT_EQ(arc.GetStartVec()->mP1->x(), 10);  // chords stay where they were

  arc.Setz(-2);
  EXPECT_EQ(arc.mM->z(), -2);
  EXPECT_EQ(arc.mP1->z(), -2);
  arc.SetIdxVal(0, 5);
  EXPECT_EQ(arc.mM->x(), 5);
  // Seta has no effect on an arc: a stays 4, the value the offset gave.
  arc.Seta(9);
  EXPECT_EQ(arc.mP1->a(), 4);
  EXPECT_EQ(arc.mM->a(), 4);
  EXPECT_THAT([&] { arc.SetIdxVal(4, 0); },
              ThrowsMessage<platform::Exception>(StrEq("Vector index out of bounds")));
  EXPECT_EQ(arc.mM->x(), 5);
}

// The quarter has a chord of sqrt(200) = 14.14. CalcS stores that, mGetsIII gives 14.14 * pi / 2 =
// 22.21, and ExecutionTime at feed 2 gives 4.712 / 1000 / 2 = 0.00236, where 4.712 is 270 degrees
// in radians.
TEST(CncArcsTest, LengthAndTimeFollowTheirOwnRules) {
  const TCVector start(0, 10, 0, 0);
  const TCVector end(10, 0, 0, 0);
  const TCVector centre(0, 0, 0, 0);
  TCncExG02 clockwise(start, end, centre);
  const TCncExG03 counter(start, end, centre);
  // CalcS keeps the straight distance; only mGetsIII follows the arc's rule.
  clockwise.CalcS();
  EXPECT_DOUBLE_EQ(clockwise.msIII, std::sqrt(200.0));
  // Chord times the clockwise sweep, for both directions.
  EXPECT_DOUBLE_EQ(clockwise.mGetsIII(), std::sqrt(200.0) * std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(counter.mGetsIII(), std::sqrt(200.0) * std::numbers::pi / 2);
  // The counter-clockwise angle from the start to the end direction.
  EXPECT_DOUBLE_EQ(clockwise.ExecutionTime(2), 1.5 * std::numbers::pi / 1000 / 2);
  EXPECT_THAT([&] { clockwise.ExecutionTime(0); },
              ThrowsMessage<platform::Exception>(StrEq("Feed value may not be zero")));
  EXPECT_EQ(clockwise.mGetCommandLen(), 19);
  EXPECT_EQ(counter.mGetCommandLen(), 19);
}

TEST(CncArcsTest, ListingNamesTheArc) {
  const TCncExG03 arc(1, 2, 1, 0, 0, 0, 1, 0, 0, 0);
  EXPECT_EQ(arc.GetCommandStr(),
            "Idx: 2 N00001  TCncExG03  X1=00001.00  Y1=00000.00  Z1=00000.00  W1=00001.00  "
            "W1=00000.00  X2=00000.00  Y2=00001.00  Z2=00000.00  W2=00000.00");
}

}  // namespace
}  // namespace nelvo::core
