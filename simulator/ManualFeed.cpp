/*
 * Turns the movement of the feed controllers into short constant-speed lines for the execution
 * queue. Jog commands shift the controllers' targets; each Step ticks the controllers, converts
 * their positions to steps and queues the difference from the last tick, moving the planner
 * position along with it.
 */
#include "simulator/ManualFeed.h"

#include "simulator/Board.h"
#include "simulator/MotionPlanner.h"

namespace nelvo::sim {

void TManualFeed::Reset() {
  mAxes.fill(TAxisFeedController{});
}

void TManualFeed::SetAcceleration(std::int32_t a1, std::int32_t a2) {
  for (TAxisFeedController& axis : mAxes) {
    axis.Acceleration = a1;
    axis.Deceleration = a2;
  }
}

void TManualFeed::SetTopSpeed(std::int32_t speed) {
  for (TAxisFeedController& axis : mAxes) {
    axis.TopSpeed = speed;
  }
}

void TManualFeed::SetJogStep(std::size_t axis, std::int16_t step) {
  mAxes[axis].JogStep = step;
}

// Bits 0 to 3 select axes and bits 4 to 7 reverse them: 0x11 moves the target of axis 0 back, 0x21
// moves it forward.
void TManualFeed::JogStepTargets(std::uint8_t keys) {
  for (std::size_t i = 0; i < kAxisCount; ++i) {
    if (keys & (1u << i)) {
      const std::int64_t step = mAxes[i].JogStep;
      mAxes[i].Target += (keys & (0x10u << i)) ? -step : step;
    }
  }
}

void TManualFeed::Step() {
  // A pending line holds back the ticks too, so the controllers do not run ahead of the queue.
  if (!mBoard.Queue.Empty()) {
    return;
  }
  const TBoardState& state = mBoard.State;
  std::array<std::int64_t, kAxisCount> delta{};
  for (std::size_t i = 0; i < kAxisCount; ++i) {
    TAxisFeedController& axis = mAxes[i];
    axis.Tick();
    const __int128 divisor = __int128{state.GearNumerator[i]} * 1000;
    const auto steps =
        static_cast<std::int64_t>(__int128{axis.Position} * state.GearDenominator[i] / divisor);
    // Taking differences of absolute step positions keeps rounding from adding up: 2500 / 1000 and
    // then 3100 / 1000 give 2 steps, then 1 more.
    delta[i] = steps - axis.LastSteps;
    axis.LastSteps = steps;
  }
  const std::int64_t count = StepCount(delta);
  if (count == 0) {
    return;
  }
  TAxes& planner = mBoard.State.PlannerPos;
  for (std::size_t i = 0; i < kAxisCount; ++i) {
    planner[i] = StepSum(planner[i], static_cast<std::int32_t>(delta[i]));
  }
  const TAxisFeedController& dominant = mAxes[DominantAxis(delta)];
  TExecItem::TLine line;
  line.DominantAxis = static_cast<std::uint8_t>(DominantAxis(delta));
  line.ConstSteps = static_cast<std::int32_t>(count);
  line.CruiseSpeed = static_cast<std::int32_t>(dominant.LastIncrement * 1000 / dominant.TickMs);
  line.Target = planner;
  mBoard.Queue.Push(TExecItem::Line(line));
}

}  // namespace nelvo::sim
