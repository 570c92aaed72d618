/*
 * Checks the velocity ramp of one axis in exact integers. DoIntegration picks an acceleration for
 * the next packet of dt ticks and moves the velocity on by acceleration times dt, within the
 * current limits. As the acceleration is a whole number, velocities that start from rest stay
 * multiples of dt, and braking can therefore end at exactly zero.
 */
#include "machine/vesko/Int64Integrator.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace nelvo::machine {
namespace {

using Step = std::pair<int64_t, int64_t>;  // acceleration, start velocity

// Collects steps until the integrator reports nothing left to send or the count is reached. The
// count is tested first, so no step runs unrecorded.
std::vector<Step> Steps(TIntegrator& integrator, bool pos, bool neg, int steps) {
  std::vector<Step> out;
  for (int i = 0; i < steps && integrator.DoIntegration(pos, neg); ++i) {
    out.emplace_back(integrator.Accel, integrator.vMotion);
  }
  return out;
}

TEST(Int64IntegratorTest, HeldItRisesToTheLastStepShortOfTheLimitAndBrakesToExactlyZero) {
  TIntegrator x;
  // With dt 2800000, 1400 adds 3920000000 per step. After two steps 2160000000 is left to the
  // limit of 10000000000, which allows 771; the last 1200000 is less than dt, so the fourth step
  // coasts.
  EXPECT_EQ(Steps(x, true, false, 4),
            (std::vector<Step>{{1400, 0}, {1400, 3920000000}, {771, 7840000000}, {0, 9998800000}}));
  EXPECT_EQ(x.mvCur, 9998800000);
  EXPECT_EQ(Steps(x, false, false, 10),
            (std::vector<Step>{{-2000, 9998800000}, {-1571, 4398800000}}));
  EXPECT_EQ(x.mvCur, 0);
  EXPECT_FALSE(x.Changed());
}

TEST(Int64IntegratorTest, TheNegativeKeyMirrorsAndThePositiveWinsOverBoth) {
  TIntegrator neg;
  EXPECT_EQ(Steps(neg, false, true, 3),
            (std::vector<Step>{{-1400, 0}, {-1400, -3920000000}, {-771, -7840000000}}));
  EXPECT_EQ(Steps(neg, false, false, 10),
            (std::vector<Step>{{2000, -9998800000}, {1571, -4398800000}}));
  TIntegrator both;
  EXPECT_EQ(Steps(both, true, true, 2), (std::vector<Step>{{1400, 0}, {1400, 3920000000}}));
}

TEST(Int64IntegratorTest, ALoweredLimitBrakesAtTheDecelerationNotAtOnce) {
  TIntegrator x;
  Steps(x, true, false, 4);
  x.vMaxPosCur = 0;  // feed rate 0 while moving at full speed
  // The held key keeps the steps coming even at rest, hence the last {0, 0}.
  EXPECT_EQ(Steps(x, true, false, 3),
            (std::vector<Step>{{-2000, 9998800000}, {-1571, 4398800000}, {0, 0}}));
  x.vMaxPosCur = 5000000000;
  Steps(x, true, false, 2);
  x.vMaxPosCur = 1000000000;
  // The speed before this is 4998000000. Rounding toward zero gives -1427, not -1428, so the axis
  // settles at 1002400000, above the new limit by less than dt.
  for (const auto& [a, v] : Steps(x, true, false, 5)) {
    EXPECT_GE(a, -2000);
    EXPECT_GE(v, 1000000000);
  }
  EXPECT_LT(x.mvCur - 1000000000, x.dt());
}

TEST(Int64IntegratorTest, SettingsThatCannotMoveItSafelyNeverDriveIt) {
  struct Case {
    int16_t up, dn;
    int64_t vPos, vNeg;
  };
  // INT16_MIN is refused because its mirrored value 32768 does not fit 16 bits, and 1 << 39
  // because it exceeds a 40-bit velocity.
  for (const Case& c : std::vector<Case>{{0, -2000, 10, -10},
                                         {-5, -2000, 10, -10},
                                         {1400, 0, 10, -10},
                                         {1400, 7, 10, -10},
                                         {1400, INT16_MIN, 10, -10},
                                         {1400, -2000, 0, -10},
                                         {1400, -2000, 10, 5},
                                         {1400, -2000, int64_t{1} << 39, -10}}) {
    TIntegrator x;
    x.daUp = c.up;
    x.daDn = c.dn;
    x.vMaxPos = x.vMaxPosCur = c.vPos;
    x.vMaxNeg = x.vMaxNegCur = c.vNeg;
    EXPECT_FALSE(x.Valid());
    EXPECT_FALSE(x.DoIntegration(true, false));
    EXPECT_FALSE(x.DoIntegration(false, true));
    // Turned invalid while moving: it stops at the next step.
    x.mvCur = 3920000000;
    EXPECT_TRUE(x.DoIntegration(true, false));
    EXPECT_EQ(x.mvCur, 0);
    // The stop ignores the unusable settings and uses what brings the speed to zero in one packet:
    // -3920000000 / 2800000 is -1400.
    EXPECT_EQ(x.Accel, -1400);
  }
}

}  // namespace
}  // namespace nelvo::machine
