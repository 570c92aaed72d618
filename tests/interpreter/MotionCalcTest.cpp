/*
 * Checks the calculation that cuts a move into stretches of constant acceleration: up to the
 * maximum speed, along at that speed, and down to the end speed. Each stretch is appended as a
 * packet to a list owned by the caller, and the return code tells whether there was a move to
 * plan. Segments and ExpectSegments reduce packets to plain numbers for the worked examples. A
 * grid of inputs then tests the laws of motion instead of fixed results, and the last tests cover
 * packet vectors and the helpers that count a limited number of axes.
 */
#include "interpreter/MotionCalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Exceptions.h"

namespace nelvo::interp {
namespace {

using core::TCVector;

// (a, speed from, speed to, distance, time) of one segment.
struct Seg {
  double a, vFrom, vTo, s, t;
};

// Brace initialisation refuses narrowing, so the values that may be wider than double are cast
// explicitly.
std::vector<Seg> Segments(const TMotionPktList& list) {
  std::vector<Seg> result;
  for (const auto& p : list) {
    result.push_back({p->ma, static_cast<double>(p->mvStart), static_cast<double>(p->mvEnd),
                      static_cast<double>(p->ms), static_cast<double>(p->mt)});
  }
  return result;
}

void ExpectSegments(const TMotionPktList& list, const std::vector<Seg>& expected) {
  const std::vector<Seg> actual = Segments(list);
  // Leaves only this helper on a mismatch, which keeps the loop from indexing past the shorter
  // list; the calling test goes on.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(actual[i].a, expected[i].a, 1e-9);
    EXPECT_NEAR(actual[i].vFrom, expected[i].vFrom, 1e-9);
    EXPECT_NEAR(actual[i].vTo, expected[i].vTo, 1e-9);
    EXPECT_NEAR(actual[i].s, expected[i].s, 1e-9);
    EXPECT_NEAR(actual[i].t, expected[i].t, 1e-9);
  }
}

TEST(MotionCalcTest, AMoveSplitsIntoAccelerationCruiseAndBraking) {
  TMotionCalc calc(4);
  const TCVector from(0, 0, 0);
  const TCVector to(10, 0, 0);
  {
    TMotionPktList pkt;
    // Speeds are start, maximum and end, followed by acceleration and deceleration. Reaching 10 at
    // 100 takes 10 * 10 / (2 * 100) = 0.5 of the way and 0.1 of time. Braking takes the same,
    // which leaves 10 - 0.5 - 0.5 = 9 for the cruise.
    EXPECT_EQ(calc.CalcSpeedProfile(from, to, 0, 10, 0, 100, -100, pkt), 0);
    ExpectSegments(pkt, {{100, 0, 10, 0.5, 0.1}, {0, 10, 10, 9.0, 0.9}, {-100, 10, 0, 0.5, 0.1}});
  }
  {
    TMotionPktList pkt;
    // Reaching 50 would take 12.5 and braking another 12.5, more than the length of 10. The ramps
    // therefore meet halfway at a peak with peak * peak / 200 = 5, about 31.6, and there is no
    // cruise packet.
    calc.CalcSpeedProfile(from, to, 0, 50, 0, 100, -100, pkt);
    const double peak = std::sqrt(1000.0);
    ExpectSegments(pkt, {{100, 0, peak, 5, peak / 100}, {-100, peak, 0, 5, peak / 100}});
    EXPECT_NEAR(static_cast<double>(calc.sI()), 5, 1e-12);
    EXPECT_NEAR(static_cast<double>(calc.sII()), 5, 1e-12);
  }
  {
    // Entering above vMax it settles down to vMax and still stops at the end.
    TMotionPktList pkt;
    // Slowing from 12 to 10 takes (144 - 100) / 200 = 0.22 at the deceleration rate. With 0.5 kept
    // for the final stop, 9.28 remains for the cruise.
    calc.CalcSpeedProfile(from, to, 12, 10, 0, 100, -100, pkt);
    ExpectSegments(pkt,
                   {{-100, 12, 10, 0.22, 0.02}, {0, 10, 10, 9.28, 0.928}, {-100, 10, 0, 0.5, 0.1}});
  }
}

TEST(MotionCalcTest, TooShortMovesAppendNothing) {
  TMotionCalc calc(4);
  TMotionPktList pkt;
  // The code 1 answers a move without length, and 2 below answers a length of 0.000001 that is
  // there but too short to plan.
  EXPECT_EQ(calc.CalcSpeedProfile(TCVector(1, 2, 3), TCVector(1, 2, 3), 0, 10, 0, 100, -100, pkt),
            1);
  EXPECT_EQ(calc.CalcSpeedProfile(1.0L, 1.000001L, 0, 10, 0, 100, -100, pkt), 2);
  // With two axes a move along z has no direction.
  TMotionCalc planar(2);
  EXPECT_EQ(planar.CalcSpeedProfile(TCVector(0, 0, 0), TCVector(0, 0, 5), 0, 10, 0, 100, -100, pkt),
            1);
  EXPECT_TRUE(pkt.empty());
}

TEST(MotionCalcTest, ParametersTheFormulasCannotTakeAreRefusedBeforeAppending) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double vStart, vMax, vEnd, aI, aII, x;
  };
  // One rule is broken per row. The deceleration must be below 0, the acceleration and the maximum
  // speed above 0, and the start and end speeds not negative; NaN and infinity are refused, in the
  // target as well.
  const Case cases[] = {
      {0, 10, 0, 100, 0, 10},     {0, 10, 0, 100, 50, 10},    {0, 10, 0, 0, -100, 10},
      {0, 0, 0, 100, -100, 10},   {-1, 10, 0, 100, -100, 10}, {0, 10, -1, 100, -100, 10},
      {0, nan, 0, 100, -100, 10}, {0, 10, 0, inf, -100, 10},  {0, 10, 0, 100, -100, nan},
  };
  TMotionCalc calc(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vStart << " " << c.vMax << " " << c.vEnd << " " << c.aI
                                    << " " << c.aII << " " << c.x);
    TMotionPktList pkt;
    try {
      calc.CalcSpeedProfile(TCVector(0, 0, 0), TCVector(c.x, 0, 0), c.vStart, c.vMax, c.vEnd, c.aI,
                            c.aII, pkt);
      // Reached only when no exception was thrown.
      ADD_FAILURE() << "accepted";
    } catch (const platform::Exception& e) {
      EXPECT_STREQ(e.what(), "Speed parameters out of bounds");
    }
    EXPECT_THROW(calc.CalcSpeedProfile(0.0L, c.x, c.vStart, c.vMax, c.vEnd, c.aI, c.aII, pkt),
                 platform::Exception);
    // The list belongs to the caller, so a refused call must not leave half a profile in it.
    EXPECT_TRUE(pkt.empty());
  }
}

// Over a grid of speeds and lengths every profile must be one a machine can
// run, and it must arrive at vEnd whenever vEnd is allowed and reachable.
TEST(MotionCalcTest, EveryProfileIsContinuousAndAddsUpToTheMove) {
  TMotionCalc calc(4);
  const double a1 = 100;
  const TCVector from(1, 2, 3, 4);
  // Has length 1, since 0.36 + 0.64 = 1, so scaling it by D gives a move of length D.
  const TCVector direction(0.6, 0, 0.8, 0);
  int checked = 0;
  for (double a2 : {-100.0, -30.0, -400.0}) {
    for (double D : {0.001, 0.3, 2.0, 10.0, 300.0}) {
      for (double vStart : {0.0, 5.0, 10.0, 12.0, 40.0}) {
        for (double vMax : {1.0, 10.0, 50.0}) {
          for (double vEnd : {0.0, 5.0, 10.0, 12.0, 60.0}) {
            std::ostringstream name;
            name << "a2 " << a2 << " D " << D << " vStart " << vStart << " vMax " << vMax
                 << " vEnd " << vEnd;
            SCOPED_TRACE(name.str());
            TCVector to = direction;
            to.Mul(TCVector(D));
            to.AddOfs(from);
            TMotionPktList pkt;
            ASSERT_EQ(calc.CalcSpeedProfile(from, to, vStart, vMax, vEnd, a1, a2, pkt), 0);
            ASSERT_FALSE(pkt.empty());
            double s = 0;
            // Carries the end speed of one segment to the start of the next; a jump between them
            // fails the first check in the loop.
            double v = vStart;
            for (const Seg& seg : Segments(pkt)) {
              EXPECT_NEAR(seg.vFrom, v, 1e-9);
              EXPECT_GE(seg.s, -1e-9);
              EXPECT_GE(seg.t, -1e-12);
              EXPECT_NEAR(seg.vTo - seg.vFrom, seg.a * seg.t, 1e-9);
              EXPECT_NEAR(seg.s, (seg.vFrom + seg.vTo) / 2 * seg.t, 1e-9);
              // Speed may exceed vMax only where the move already entered faster than that.
              EXPECT_LE(seg.vTo, std::max(vStart, vMax) + 1e-9);
              s += seg.s;
              v = seg.vTo;
            }
            EXPECT_NEAR(s, D, 1e-9 * std::max(1.0, D));
            // From v * v = v0 * v0 + 2 * a * s. Braking from 40 to 0 at -100 needs 1600 / 200 = 8,
            // so a move of 10 can do it and one of 2 cannot. The next line asks the same of
            // speeding up.
            const bool brakeable = vStart * vStart - vEnd * vEnd <= 2 * -a2 * D;
            const bool reachable = vEnd * vEnd <= vStart * vStart + 2 * a1 * D;
            if (vEnd <= vMax && brakeable && reachable) {
              EXPECT_NEAR(v, vEnd, 1e-6);
            }
            ++checked;
          }
        }
      }
    }
  }
  // Shows that the loops covered the whole grid, 1125 profiles.
  EXPECT_EQ(checked, 3 * 5 * 5 * 3 * 5);
}

TEST(MotionCalcTest, TheOneAxisProfileLeavesOutAnEmptyAccelerationAndHasNoDirection) {
  TMotionCalc calc(4);
  TMotionPktList axis;
  // Running from 5 to -5 still counts as a length of 10. The start speed already equals the
  // maximum, so there is no acceleration packet: cruising takes 9.5 and braking 0.5.
  calc.CalcSpeedProfile(5.0L, -5.0L, 10, 10, 0, 100, -100, axis);
  ExpectSegments(axis, {{0, 10, 10, 9.5, 0.95}, {-100, 10, 0, 0.5, 0.1}});
  EXPECT_TRUE(axis.front()->mFactors.Equal(TCVector(0.0), 0));

  TMotionPktList vector;
  calc.CalcSpeedProfile(TCVector(5, 0, 0), TCVector(-5, 0, 0), 10, 10, 0, 100, -100, vector);
  // Code that reads vector profiles must expect a first packet of zero length, here in front of
  // the cruise and the braking.
  EXPECT_EQ(vector.size(), 3u) << "the vector profile keeps it";
  EXPECT_EQ(vector.front()->ms, 0);
  EXPECT_TRUE(vector.front()->mFactors.Equal(TCVector(-1, 0, 0, 0), 1e-15));
}

TEST(MotionCalcTest, MotionVectorsFollowTheDirection) {
  struct Case {
    TCVector factors;
    int dominant;
  };
  // The dominant axis is the one with the largest factor by absolute value, so -0.8 on axis 1
  // beats 0.6 on axis 0.
  const Case cases[] = {
      {TCVector(1, 0, 0, 0), 0},
      {TCVector(0.6, -0.8, 0, 0), 1},
      {TCVector(0, 0.6, -0.6, 0.52915), 1},  // equal ones: the first wins
  };
  for (const Case& c : cases) {
    TMotionPkt pkt(-100, 10, 0, 0.5, 0.1, c.factors);
    // Stays -1 until CalcMotionVec has run, which also fills the two vectors below.
    EXPECT_EQ(pkt.mDominantAXis, -1);
    EXPECT_EQ(pkt.CalcMotionVec(), 0);
    EXPECT_EQ(pkt.mDominantAXis, c.dominant);
    for (int i = 0; i < core::MaxAxis; ++i) {
      // Each component is the packet's scalar times the axis factor. In the second case y gets
      // -0.8 * 0.5 = -0.4 of distance and -0.8 * -100 = 80 of acceleration.
      EXPECT_DOUBLE_EQ(pkt.mdX.GetItem(i), c.factors.GetItem(i) * 0.5);
      EXPECT_DOUBLE_EQ(pkt.mAccelleration.GetItem(i), c.factors.GetItem(i) * -100);
    }
  }
}

TEST(MotionCalcTest, TheHelpersCountOnlyTheirAxes) {
  TMotionCalc planar(2);
  const TCVector a(0, 0, 0, 0);
  const TCVector b(3, 4, 12, 7);
  // Two axes give the root of 9 + 16, three the root of 169. A count of 200 is cut to the four
  // axes there are, with 9 + 16 + 144 + 49 = 218.
  EXPECT_NEAR(static_cast<double>(planar.VecLen(a, b)), 5, 1e-15);
  EXPECT_NEAR(static_cast<double>(DistancenDim(&a, &b, 3)), 13, 1e-15);
  EXPECT_NEAR(static_cast<double>(DistancenDim(&a, &b, 200)), std::sqrt(218.0), 1e-13);
  EXPECT_THROW(DistancenDim(&a, nullptr, 4), platform::Exception);

  // The nines mark the axes that a two-axis calculation must leave untouched. AssignVec differs:
  // it returns a new vector with 0 in those places.
  TCVector factors(9, 9, 9, 9);
  EXPECT_EQ(planar.CalcVecFact(a, b, factors), 0);
  EXPECT_TRUE(factors.Equal(TCVector(0.6, 0.8, 9, 9), 1e-15));
  EXPECT_EQ(planar.ClearVec(factors), 0);
  EXPECT_TRUE(factors.Equal(TCVector(0, 0, 9, 9), 0));
  EXPECT_TRUE(planar.AssignVec(b).Equal(TCVector(3, 4, 0, 0), 0));
}

}  // namespace
}  // namespace nelvo::interp
