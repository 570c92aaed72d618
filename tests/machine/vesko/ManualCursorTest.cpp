/*
 * Drives the manual cursor on a clock that moves only when the test says so. At each timer event
 * the cursor reads the key table, turns it into motion packets and hands them to the event
 * handler, whose result tells it whether the board took the packet. In continuous mode an
 * integrator per axis shapes the speed; in jog mode a press becomes an accelerating and a braking
 * packet. Rounding errors of a jog are carried into the next one so that they do not add up.
 */
#include "machine/vesko/ManualCursor.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/EventLoop.h"
#include "platform/IniFile.h"
#include "tests/machine/settings/ReportRecorder.h"

namespace nelvo::machine {
namespace {

using Axis = std::pair<int64_t, int64_t>;  // acceleration, start velocity
constexpr long double kScale = static_cast<long double>(TicksPerStep);

// A cursor on a manual clock whose packets land in a list; the board takes
// them unless told not to.
class ManualCursorTest : public testing::Test {
protected:
  ManualCursorTest() {
    // The packet is recorded before the answer is given, so refused packets are in the list as
    // well.
    cursor.SetOnCursorEvent([this](TManualCursor&, const TAdpkt& pkt) {
      packets.push_back(pkt);
      return acknowledge;
    });
    cursor.Enable();
  }

  // One round is one timer event. The interval is read anew in each round because switching to jog
  // changes it from 100 to 10 ms.
  void Sample(int n = 1) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(cursor.Timer().Interval());
      loop.ProcessDue();
    }
  }
  std::vector<Axis> X() const {
    std::vector<Axis> out;
    for (const TAdpkt& p : packets) {
      out.emplace_back(p.Acceleration[0], VelTypeToVelocity(p.Velocity[0]));
    }
    return out;
  }
  // Millimetres a packet moves axis i.
  long double Travel(const TAdpkt& p, int i, long double resolution) const {
    const auto a = static_cast<size_t>(i);
    // The cast comes before the division, since an integer division would drop the fraction of a
    // step that the error checks measure.
    return static_cast<long double>(
               PacketTravel(VelTypeToVelocity(p.Velocity[a]), p.Acceleration[a], p.time)) /
           kScale * resolution;
  }
  void SetJogAxis(int i, long double aI, long double aII, long double resolution) {
    // The resolution goes first because the accelerations set next are turned into raw values with
    // it.
    cursor.mSetResolution(i, resolution);
    cursor.mSetaI(i, aI);
    cursor.mSetaII(i, aII);
  }

  platform::ManualClock clock{1000};
  platform::EventLoop loop{clock};
  TKeyStateTable keys;
  // Built from the loop, the keys and the clock, so these must be declared before it and are
  // destroyed after it.
  TManualCursor cursor{loop, keys, clock};
  std::vector<TAdpkt> packets;
  bool acknowledge = true;
  test::ReportRecorder reports;
};

TEST_F(ManualCursorTest, HoldingRightSpeedsXUpAndReleasingBrakesItToRest) {
  keys.SetDown(CURSOR_BTN_POS_X, true);
  Sample(5);
  EXPECT_EQ(
      X(),
      (std::vector<Axis>{
          {1400, 0}, {1400, 3920000000}, {771, 7840000000}, {0, 9998800000}, {0, 9998800000}}));
  for (const TAdpkt& p : packets) {
    EXPECT_EQ(p.time, 2800000u);
    EXPECT_EQ(p.Acceleration[1], 0);
    EXPECT_EQ(VelTypeToVelocity(p.Velocity[2]), 0);
  }
  packets.clear();
  keys.SetDown(CURSOR_BTN_POS_X, false);
  Sample(4);
  // Four samples yield two packets: 3571 * 2800000 is shed as 2000 and then 1571, and an axis at
  // rest with no key down sends nothing.
  EXPECT_EQ(X(), (std::vector<Axis>{{-2000, 9998800000}, {-1571, 4398800000}}));
  EXPECT_TRUE(reports.texts().empty());
}

TEST_F(ManualCursorTest, BothKeysCountAsPositiveAndLosingTheFocusBrakesAlike) {
  keys.SetDown(CURSOR_BTN_POS_X, true);
  keys.SetDown(CURSOR_BTN_NEG_X, true);
  Sample(4);
  EXPECT_EQ(X().back(), (Axis{0, 9998800000}));
  packets.clear();
  keys.Clear();
  Sample(4);
  EXPECT_EQ(X(), (std::vector<Axis>{{-2000, 9998800000}, {-1571, 4398800000}}));
}

TEST_F(ManualCursorTest, AnAxisWithUnusableSettingsIsRefusedAtEachPress) {
  // An acceleration of zero makes only this axis unusable. The refusal is reported once per press,
  // not per sample: two presses of three samples give two reports.
  cursor.SetaI(1, 0);
  for (int press = 0; press < 2; ++press) {
    keys.SetDown(CURSOR_BTN_POS_Y, true);
    Sample(3);
    keys.SetDown(CURSOR_BTN_POS_Y, false);
    Sample(1);
  }
  EXPECT_TRUE(packets.empty());
  EXPECT_EQ(reports.texts(),
            (std::vector<std::string>(
                2, "Manual move refused: invalid acceleration or speed on axis Y")));
}

TEST_F(ManualCursorTest, AnUnansweredPacketIsReportedOnceThenStandstillsUntilOneIsTaken) {
  keys.SetDown(CURSOR_BTN_POS_A, true);
  acknowledge = false;
  Sample(2);
  keys.SetDown(CURSOR_BTN_POS_A, false);
  Sample(2);  // braking: still the integrator's packets
  // Two packets speed up to 7840000000 and two brake, by 2000 and then 800. Braking goes on
  // although no packet was acknowledged.
  ASSERT_EQ(packets.size(), 4u);
  Sample(2);  // at rest: standstills
  acknowledge = true;
  Sample(1);
  Sample(3);  // taken: nothing more
  // Two standstills go unanswered and the third is taken, which ends the repetition. The failure
  // is reported once for the whole run of refusals.
  ASSERT_EQ(packets.size(), 7u);
  for (size_t i = 4; i < 7; ++i) {
    EXPECT_EQ(packets[i], (TAdpkt{2800000, {}, {}})) << i;
  }
  EXPECT_EQ(reports.texts(), std::vector<std::string>{"No answer on sending motion command"});
}

TEST_F(ManualCursorTest, StoppingTheCursorWhileMovingSendsAStandstill) {
  keys.SetDown(CURSOR_BTN_NEG_Z, true);
  Sample(2);
  // Disabling must not leave the board at speed: it sends a standstill at once, without waiting
  // for a timer event, and clears the integrator's velocity so that a later start begins from
  // rest.
  cursor.Disable();
  ASSERT_EQ(packets.size(), 3u);
  EXPECT_EQ(packets.back(), (TAdpkt{2800000, {}, {}}));
  EXPECT_EQ(cursor.Integrator(2).mvCur, 0);
  Sample(3);
  EXPECT_EQ(packets.size(), 3u);
}

TEST_F(ManualCursorTest, FeedRateScalesTheLimitsWithinZeroToOne) {
  cursor.SetFeedRate(0.5);
  EXPECT_EQ(cursor.Integrator(0).vMaxPosCur, 5000000000);
  EXPECT_EQ(cursor.Integrator(0).vMaxNegCur, -5000000000);
  cursor.SetFeedRate(3.0);
  // Rates are held between 0 and 1, so 3.0 becomes 1 and -1 becomes 0, which still leaves the axis
  // valid but at a limit of zero.
  EXPECT_EQ(cursor.FeedRate(), 1.0);
  cursor.SetFeedRate(-1);
  EXPECT_EQ(cursor.Integrator(3).vMaxPosCur, 0);
  cursor.SetFeedRate(0.5);
  cursor.mSetResolution(0, 0.005);
  cursor.mSetvMaxPos(0, 6000);  // the current limit follows at once
  EXPECT_EQ(cursor.Integrator(0).vMaxPos, 7036874418);
  // The rate of 0.5 set earlier is applied to the new maximum: 7036874418 / 2 is 3518437209.
  EXPECT_EQ(cursor.Integrator(0).vMaxPosCur, 3518437209);
}

TEST_F(ManualCursorTest, MillimetreSettingsTheBoardCannotTakeLeaveTheAxisRefused) {
  cursor.mSetResolution(0, 0.001);
  EXPECT_THROW(cursor.mSetaI(0, 10000), platform::ERangeError);  // 70369 raw
  // The raw 70369 exceeds the 32767 a packet can carry. The failed call leaves the axis invalid,
  // so it cannot move on with its earlier acceleration.
  EXPECT_FALSE(cursor.Integrator(0).Valid());
  EXPECT_THROW(cursor.mSetvMaxNeg(1, -1e30), platform::ERangeError);
  EXPECT_FALSE(cursor.Integrator(1).Valid());
  EXPECT_THROW(cursor.mGetaI(4), platform::ERangeError);
}

TEST_F(ManualCursorTest, OneJogPressMovesByTheJogDistanceWithTheCarriedError) {
  SetJogAxis(2, 100, -100, 0.005);
  cursor.mSetCursorMode(TManualCursor::CURSOR_JOG1);
  EXPECT_EQ(cursor.Timer().Interval(), 10u);
  keys.SetDown(CURSOR_BTN_POS_Z, true);
  Sample(1);
  keys.SetDown(CURSOR_BTN_POS_Z, false);
  Sample(30);
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(VelTypeToVelocity(packets[0].Velocity[2]), 0);
  // The braking packet has to start at exactly the velocity where the accelerating one ends, or
  // the board would see a jump in speed.
  EXPECT_EQ(VelTypeToVelocity(packets[1].Velocity[2]),
            int64_t{packets[0].Acceleration[2]} * packets[0].time);
  EXPECT_GT(packets[0].Acceleration[2], 0);
  EXPECT_LT(packets[1].Acceleration[2], 0);
  const long double travel = Travel(packets[0], 2, 0.005) + Travel(packets[1], 2, 0.005);
  // The error is the wanted distance minus the distance travelled, so the two add up to the full
  // millimetre. It stays below one step of 0.005.
  EXPECT_NEAR(travel + cursor.MotionError(2), 1.0L, 1e-12);
  EXPECT_LT(std::fabs(cursor.MotionError(2)), 0.005L);
  EXPECT_EQ(packets[0].Acceleration[0], 0);
}

TEST_F(ManualCursorTest, AHeldJogKeyRepeatsEvery200Ms) {
  SetJogAxis(2, 100, -100, 0.005);
  cursor.mSetCursorMode(TManualCursor::CURSOR_JOG1);
  cursor.mSetdsJog(2, 0.5);
  keys.SetDown(CURSOR_BTN_NEG_Z, true);
  Sample(110);  // 1.1 s: events at 0, 200 .. 1000 ms
  keys.SetDown(CURSOR_BTN_NEG_Z, false);
  // Lets the jogs still under way send their packets before the travel is summed.
  Sample(30);
  long double travel = 0;
  for (const TAdpkt& p : packets) {
    travel += Travel(p, 2, 0.005);
  }
  // Six events of 0.5 mm in the negative direction make -3.0 mm.
  EXPECT_NEAR(travel + cursor.MotionError(2), -3.0L, 1e-9);
}

TEST_F(ManualCursorTest, AJogWithoutAccelerationIsRefusedWithoutAPacket) {
  SetJogAxis(0, 0, -100, 0.005);
  cursor.mSetCursorMode(TManualCursor::CURSOR_JOG1);
  keys.SetDown(CURSOR_BTN_POS_X, true);
  // 500 ms would cover three repeats of the key, but the refusal is reported once.
  Sample(50);
  EXPECT_TRUE(packets.empty());
  EXPECT_EQ(reports.texts(), std::vector<std::string>{
                                 "Manual move refused: invalid acceleration or speed on axis X"});
}

TEST_F(ManualCursorTest, JogAxesShareThePhaseTimesAndCarryTheirErrors) {
  SetJogAxis(0, 100, -200, 0.001);
  SetJogAxis(1, 50, -50, 0.005);
  TAdpkt p1;
  TAdpkt p2;
  // X and Y get the same two phase times, so their accelerations must be scaled to reach different
  // distances together. Whole-number accelerations cannot hit these exactly, which is where the
  // error comes from.
  cursor.CalcJog({0.3L, -2.0L, 0, 0}, p1, p2);
  EXPECT_GT(p1.time, 0u);
  EXPECT_GT(p2.time, 0u);
  EXPECT_GT(p1.Acceleration[0], 0);
  EXPECT_LT(p1.Acceleration[1], 0);
  EXPECT_EQ(p1.Acceleration[2], 0);
  const long double e0 = cursor.MotionError(0);
  EXPECT_NEAR(Travel(p1, 0, 0.001) + Travel(p2, 0, 0.001) + e0, 0.3L, 1e-12);
  EXPECT_NEAR(Travel(p1, 1, 0.005) + Travel(p2, 1, 0.005) + cursor.MotionError(1), -2.0L, 1e-12);
  // The next jog of X makes good its error; an axis not jogged drops its own.
  cursor.CalcJog({0.3L, 0, 0, 0}, p1, p2);
  // The target of the second jog is 0.3 + e0, the new distance plus what the first one missed.
  EXPECT_NEAR(Travel(p1, 0, 0.001) + Travel(p2, 0, 0.001) + cursor.MotionError(0), 0.3L + e0,
              1e-12);
  EXPECT_EQ(cursor.MotionError(1), 0);
  cursor.CalcJog({0, 0, 0, 0}, p1, p2);
  // With nothing to move the packet is reset, so the values of the previous jog cannot be sent
  // again.
  EXPECT_EQ(p1, TAdpkt{});
}

TEST_F(ManualCursorTest, SwitchingToJogDropsTheCarriedError) {
  SetJogAxis(0, 100, -200, 0.001);
  TAdpkt p1;
  TAdpkt p2;
  cursor.CalcJog({0.3L, 0, 0, 0}, p1, p2);
  ASSERT_NE(cursor.MotionError(0), 0);
  cursor.mSetCursorMode(TManualCursor::CURSOR_JOG2);
  EXPECT_EQ(cursor.MotionError(0), 0);
}

TEST_F(ManualCursorTest, GetMaxValueIndexTakesTheFirstOfEqualValues) {
  EXPECT_EQ(TManualCursor::GetMaxValueIndex({1, 3, 3, 2}), 1);
  EXPECT_EQ(TManualCursor::GetMaxValueIndex({0, 0, 0, 0}), 0);
  // The comparison is by signed value, not by magnitude: -0.5 wins over -3.
  EXPECT_EQ(TManualCursor::GetMaxValueIndex({-1, -3, -0.5, -2}), 2);
}

TEST_F(ManualCursorTest, SettingsOutsideTheirRangeTakeTheirDefaultsAndAreReported) {
  platform::IniFile ini;
  ini.WriteString("FPGACursor", "dt_MotionPackage", "0");
  ini.WriteString("FPGACursor", "TimerInterval", "0");
  cursor.ReadIni(ini);
  EXPECT_EQ(cursor.dt(), 2800000);
  EXPECT_EQ(cursor.Timer().Interval(), 100u);
  EXPECT_EQ(reports.texts(),
            (std::vector<std::string>{
                "Invalid value in settings [FPGACursor] dt_MotionPackage=0, default 2800000 used",
                "Invalid value in settings [FPGACursor] TimerInterval=0, default 100 used"}));
  // With the interval valid again, the three rounds below add one report each to the first two,
  // making five.
  ini.WriteString("FPGACursor", "TimerInterval", "100");
  // 4294967296 is one more than the 32-bit packet time can hold; 4294967295 is still accepted.
  for (const char* bad : {"4294967296", "-3", "fast"}) {
    ini.WriteString("FPGACursor", "dt_MotionPackage", bad);
    cursor.ReadIni(ini);
    EXPECT_EQ(cursor.dt(), 2800000) << bad;
  }
  EXPECT_EQ(reports.texts().size(), 5u);
}

TEST_F(ManualCursorTest, TheIntegratorsTakeThePacketLengthOfTheSettings) {
  platform::IniFile ini;
  ini.WriteString("FPGACursor", "dt_MotionPackage", "4294967295");
  ini.WriteString("FPGACursor", "TimerInterval", "80");
  cursor.ReadIni(ini);
  EXPECT_EQ(cursor.dt(), 4294967295);
  EXPECT_EQ(cursor.Integrator(3).dt(), 4294967295);
  EXPECT_EQ(cursor.Timer().Interval(), 80u);
  platform::IniFile out;
  cursor.WriteIni(out);
  EXPECT_EQ(out.ReadString("FPGACursor", "dt_MotionPackage", ""), "4294967295");
  EXPECT_EQ(out.ReadInteger("FPGACursor", "TimerInterval", 0), 80);
  ini.WriteString("FPGACursor", "dt_MotionPackage", "1400000");
  cursor.ReadIni(ini);
  keys.SetDown(CURSOR_BTN_POS_X, true);
  Sample(1);
  keys.SetDown(CURSOR_BTN_POS_X, false);
  Sample(3);
  // Up one step, down one step: the board is at rest again.
  ASSERT_EQ(packets.size(), 2u);
  // With half the packet length one step reaches 1400 * 1400000. Undoing it takes -1400, within
  // the limit of 2000, so a single packet ends at zero.
  EXPECT_EQ(PacketEndVelocity(VelTypeToVelocity(packets[1].Velocity[0]), packets[1].Acceleration[0],
                              packets[1].time),
            0);
  EXPECT_EQ(packets[0].time, 1400000u);
}

}  // namespace
}  // namespace nelvo::machine
