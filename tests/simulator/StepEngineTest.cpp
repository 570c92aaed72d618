/*
 * Checks how the step engine turns queued items into single steps of M0, and which rate it sets on
 * the step timer. Tests with TEngineFixture push items straight into the queue and call Step
 * themselves, so they can count calls; those with a bare TSimHarness and StartAutomatic send
 * blocks from the host and let main-loop passes and the clock do the stepping. Line targets are
 * absolute, and the engine measures a line from its own reference position, which can differ from
 * M0 when an axis is held.
 */
#include "simulator/StepEngine.h"

#include <gtest/gtest.h>

#include "machine/protocol/CommandCodes.h"
#include "machine/protocol/LimitSwitchBits.h"
#include "machine/protocol/Requests.h"
#include "machine/protocol/StateBits.h"
#include "tests/simulator/SimHarness.h"

namespace nelvo::sim::test {
namespace {

using namespace machine::protocol;

// A constant-speed line item straight into the queue.
TExecItem ConstantLine(const TAxes& target, std::int32_t steps, std::size_t dominant,
                       std::int32_t speed = 10000) {
  // The acceleration and deceleration counts keep their defaults, so the line runs in the constant
  // phase. The caller must pass the step count and dominant axis that fit the distance from the
  // engine's reference; nothing here derives them from target.
  TExecItem::TLine line;
  line.DominantAxis = static_cast<std::uint8_t>(dominant);
  line.ConstSteps = steps;
  line.CruiseSpeed = speed;
  line.Target = target;
  return TExecItem::Line(line);
}

// The engine driven call by call, without the scheduler.
struct TEngineFixture {
  TEngineFixture() {
    // After the boot the manual engine is selected, and it drops command items, so the program
    // engine has to be chosen first.
    h.board().Engine.Select(true);
    // No passes run here to climb the feed ramp, so the override is put at full scale by hand.
    h.state().EffectiveOverride = h.state().MaxFeed;
  }
  void Calls(int count) {
    for (int i = 0; i < count; ++i) {
      h.board().Engine.Step();
    }
  }
  TSimHarness h;
};

TEST(StepEngineTest, LineFromTheHostReachesItsTarget) {
  TSimHarness h;
  h.StartAutomatic();
  h.Block(Hex("68 0B 00 10 27 00 00 00 00 58 02 00 00"));  // x to 10000 at 0/600/0
  ASSERT_TRUE(h.RunUntil([&] { return h.state().M0[0] == 10000; }, 100000));
  EXPECT_EQ(h.state().M0, (TAxes{10000, 0, 0, 0}));
  // Further passes show that the axis stays on the target instead of stepping past it.
  h.Passes(10, 1);
  EXPECT_EQ(h.state().M0, (TAxes{10000, 0, 0, 0}));
  EXPECT_EQ(h.board().Engine.Reference(), (TAxes{10000, 0, 0, 0}));
}

TEST(StepEngineTest, EveryAxisArrivesAfterExactlyTheDominantCount) {
  const TAxes targets[] = {{7, 3, 0, 0}, {-10, 10, -1, 9}, {1, 2, 3, 40}, {-500, 499, 250, -1}};
  for (const TAxes& target : targets) {
    // A new fixture for each target starts at zero, so the target's coordinates are also the
    // distances.
    TEngineFixture f;
    std::array<std::int64_t, 4> delta{};
    for (std::size_t i = 0; i < 4; ++i) {
      delta[i] = target[i];
    }
    const auto steps = static_cast<std::int32_t>(StepCount(delta));
    f.h.board().Queue.Push(ConstantLine(target, steps, DominantAxis(delta)));
    // One call short of the dominant count the position must still be off: for {7, 3, 0, 0} the
    // target is missed after 6 calls and met after 7.
    f.Calls(steps - 1);
    EXPECT_NE(f.h.state().M0, target);
    f.Calls(1);
    EXPECT_EQ(f.h.state().M0, target);
  }
}

TEST(StepEngineTest, LockedDirectionHoldsItsAxisWhileTheOthersStep) {
  TEngineFixture f;
  f.h.Cmd(LimitSwitchByteRequest(lsSET_AXIS_LOCKED_POS, lsSET_BYTE, 0x08));
  f.h.board().Queue.Push(ConstantLine({50, 100, 0, 0}, 100, 1));
  f.Calls(100);
  EXPECT_EQ(f.h.state().M0, (TAxes{0, 100, 0, 0}));
  // The reference went on to x 50 although M0 stayed at 0, so a target of 0 means 50 steps in the
  // negative direction and M0 ends at -50.
  f.h.board().Queue.Push(ConstantLine({0, 100, 0, 0}, 50, 0));
  f.Calls(50);
  // The lock holds the positive direction only.
  EXPECT_EQ(f.h.state().M0, (TAxes{-50, 100, 0, 0}));
}

TEST(StepEngineTest, SimulationMovesToTheTargetAtOnceAndEndsARunningLine) {
  TEngineFixture f;
  f.h.Cmd("E1 00");
  f.h.board().Queue.Push(ConstantLine({300, -20, 0, 0}, 300, 0));
  f.Calls(1);
  EXPECT_EQ(f.h.state().M0, (TAxes{300, -20, 0, 0}));

  f.h.Cmd("E2 00");
  TExecItem::TLine accelerating;
  // x stands at 300, so the 1000 acceleration steps cover the whole way to 1300 and the line is
  // still accelerating when simulation is switched on.
  accelerating.AccelSteps = 1000;
  accelerating.CruiseSpeed = 10000;
  accelerating.Target = {1300, -20, 0, 0};
  f.h.board().Queue.Push(TExecItem::Line(accelerating));
  f.h.board().Queue.Push(ConstantLine({2300, -20, 0, 0}, 1000, 0));
  f.Calls(10);
  f.h.Cmd("E1 00");
  f.Calls(1000);
  // Neither the running line nor the queued one to 2300 is carried through: x stays short of 1300
  // although the queue is empty and the engine idle.
  EXPECT_LT(f.h.state().M0[0], 1300);
  EXPECT_TRUE(f.h.board().Queue.Empty());
  EXPECT_EQ(f.h.board().Engine.Phase(), TStepEngine::TPhase::Idle);
}

TEST(StepEngineTest, AfterAStopInTheMiddleANewLineEndsAtItsTarget) {
  TSimHarness h;
  h.StartAutomatic();
  h.Block(Hex("68 0B 00 10 27 00 00 00 00 58 02 00 00"));
  ASSERT_TRUE(h.RunUntil([&] { return h.state().M0[0] > 2000; }, 100000));
  h.Cmd("DD 01 00");  // manual mode stops the motion
  const std::int32_t stoppedAt = h.state().M0[0];
  h.Passes(20, 1);
  EXPECT_EQ(h.state().M0[0], stoppedAt);
  h.StartAutomatic();
  // This only ends at 5000 if planning restarts from where the motion stopped. Planned from the
  // old target of 10000, it would move by -5000 steps from stoppedAt.
  h.Block(Hex("68 0B 00 88 13 00 00 00 00 58 02 00 00"));  // x to 5000
  ASSERT_TRUE(
      h.RunUntil([&] { return h.board().Queue.Empty() && h.state().M0[0] == 5000; }, 100000));
  h.Passes(100, 1);
  EXPECT_EQ(h.state().M0[0], 5000);
}

// The host tells program end by the item behind the last move; the machine
// must not report it while that move still steps.
TEST(StepEngineTest, ProgramEndWaitsForTheLastStepOfTheMoveBeforeIt) {
  TSimHarness h;
  h.StartAutomatic();
  // x to -1750 and y to -900 at 0/2000/0, then program end
  h.Block(Hex("6A 0F 00 2A F9 FF FF 7C FC FF FF 00 00 D0 07 00 00 0E 00"));
  const TAxes target{-1750, -900, 0, 0};
  int passesWhileMoving = 0;
  ASSERT_TRUE(h.RunUntil(
      [&] {
        const bool ended = h.state().Has(mbCNC_M30_Mask);
        if (!ended && h.state().M0 != target) {
          ++passesWhileMoving;
        }
        // Tested on every look at the state, so a program end reported even one pass before the
        // last step fails here.
        EXPECT_TRUE(!ended || h.state().M0 == target) << "program end at x " << h.state().M0[0];
        return ended;
      },
      100000));
  // Makes sure the move really spread over several passes; otherwise the check above would never
  // have seen the end item waiting behind a moving axis.
  EXPECT_GT(passesWhileMoving, 10);
  EXPECT_EQ(h.state().M0, target);
  EXPECT_TRUE(h.board().Queue.Empty());
}

TEST(StepEngineTest, RateFollowsSpeedAndOverride) {
  TEngineFixture f;
  TStepTimer& timer = f.h.board().Timer;
  f.h.state().Resolution = {1000, 1000, 1000, 1000};
  f.h.board().Queue.Push(ConstantLine({1000, 0, 0, 0}, 1000, 0, 5000));
  f.Calls(1);
  EXPECT_EQ(timer.Rate(), 5000u);
  // With the first call this makes 999 of 1000 steps, so the rate is read just before the line's
  // last step.
  f.Calls(998);
  EXPECT_EQ(timer.Rate(), 5000u);  // constant speed keeps its rate to the end
  f.h.state().EffectiveOverride = 0;
  f.h.board().Queue.Push(ConstantLine({2000, 0, 0, 0}, 1000, 0, 5000));
  // The first call makes the last step of the old line and the second starts the new one. An
  // override of zero gives a rate of 1, not 0.
  f.Calls(2);
  EXPECT_EQ(timer.Rate(), 1u);
}

// x by 100 mm at F600 on 1000 steps per millimetre: 10000 steps per
// second once the feed ramp has brought the override to full scale, also
// when the ramp was still climbing as the line began and after a pause and
// run in the middle of the line.
TEST(StepEngineTest, RunningLineFollowsTheOverrideRampToTheProgrammedFeed) {
  TSimHarness h;
  h.StartAutomatic();
  TBytes line{104, 11, 0};
  PutLong(line, 100000);
  PutWord(line, 0);
  PutWord(line, 600);
  PutWord(line, 0);
  h.Block(line);
  // Both conditions are needed: the override must have reached its goal, and the line must have
  // left its acceleration phase, where the rate is still below the programmed one.
  const auto rampSettled = [&] {
    return h.state().EffectiveOverride == h.state().FeedFactor &&
           h.board().Engine.Phase() == TStepEngine::TPhase::Constant;
  };
  ASSERT_TRUE(h.RunUntil(rampSettled, 2000));
  h.Passes(20, 1);
  EXPECT_EQ(h.board().Timer.Rate(), 10000u);

  h.Cmd("D9 00");
  ASSERT_TRUE(h.RunUntil([&] { return h.state().EffectiveOverride == 0; }, 2000));
  h.Cmd("DC 00");
  ASSERT_TRUE(h.RunUntil(rampSettled, 2000));
  h.Passes(20, 1);
  // Shows that the rate below belongs to a line still under way. At 10000 steps per second the
  // line needs at least 10 s, and all the waits together allow about 6 s.
  EXPECT_LT(h.state().M0[0], 100000);
  EXPECT_EQ(h.board().Timer.Rate(), 10000u);
}

TEST(StepEngineTest, AccelerationRaisesTheRateStepByStep) {
  TEngineFixture f;
  f.h.state().Resolution = {1000, 1000, 1000, 1000};
  TExecItem::TLine line;
  // 500 + 9000 + 500 steps make up the 10000 to the target, and the calls below follow the same
  // three parts.
  line.AccelSteps = 500;
  line.ConstSteps = 9000;
  line.DecelSteps = 500;
  line.CruiseSpeed = 10000;
  line.Target = {10000, 0, 0, 0};
  f.h.board().Queue.Push(TExecItem::Line(line));
  std::uint32_t last = 0;
  for (int i = 0; i < 500; ++i) {
    f.Calls(1);
    EXPECT_GE(f.h.board().Timer.Rate(), last);
    last = f.h.board().Timer.Rate();
  }
  EXPECT_GT(last, 9000u);
  f.Calls(9000);
  EXPECT_EQ(f.h.board().Timer.Rate(), 10000u);
  f.Calls(500);
  EXPECT_LT(f.h.board().Timer.Rate(), 1000u);
  EXPECT_EQ(f.h.state().M0[0], 10000);
}

TEST(StepEngineTest, ManualEngineDropsCommandItems) {
  TSimHarness h;  // the manual engine after the boot
  h.board().Queue.Push(*TExecItem::Command(CNC_M08S, {}));
  h.board().Queue.Push(ConstantLine({5, 0, 0, 0}, 5, 0));
  for (int i = 0; i < 10; ++i) {
    h.board().Engine.Step();
  }
  EXPECT_EQ(h.state().DOutPort & pfCNC_M08_MASK, 0);
  EXPECT_EQ(h.state().M0[0], 5);
  // The manual engine's rate is not taken from the line, whose speed is 10000.
  EXPECT_EQ(h.board().Timer.Rate(), 100000u);
}

TEST(StepEngineTest, PausedProgramTakesNoItem) {
  TEngineFixture f;
  f.h.board().Queue.Push(*TExecItem::Command(CNC_PAUS, {}));
  f.h.board().Queue.Push(*TExecItem::Command(CNC_M08S, {}));
  // The first call takes the pause; the other four must leave the second item in the queue until
  // DC 00 sets the program running again.
  f.Calls(5);
  EXPECT_TRUE(f.h.state().Has(mbCNC_WHEEL_LOCKED));
  EXPECT_FALSE(f.h.state().Has(mbCNC_RUN));
  EXPECT_EQ(f.h.board().Queue.Count(), 1);
  f.h.Cmd("DC 00");
  f.Calls(1);
  EXPECT_EQ(f.h.state().DOutPort & pfCNC_M08_MASK, pfCNC_M08_MASK);
}

}  // namespace
}  // namespace nelvo::sim::test
