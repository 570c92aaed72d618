/*
 * Turns held keys into short queued lines. A due Tick ramps the axis speeds, turns them into steps
 * and queues one line that moves all axes together. PlannerPos in the board state holds the end of
 * the last segment, where the next one begins. The limits start at 0, so LimitTo has to be called
 * before a key moves an axis.
 */
#include "simulator/KeyboardJog.h"

#include <algorithm>
#include <cstdlib>

#include "simulator/Board.h"
#include "simulator/MotionPlanner.h"

namespace nelvo::sim {

void TKeyboardJog::Reset() {
  for (TAxisJog& axis : mAxes) {
    // The limit survives a reset, while speeds, directions and steps go back to 0.
    const std::int32_t limit = axis.Limit;
    axis = TAxisJog{};
    axis.Limit = limit;
  }
  mTicked = false;
}

void TKeyboardJog::LimitTo(std::uint16_t feed) {
  const auto& vMax = mBoard.State.ManualFeed.vMax;
  const auto limit = static_cast<std::int16_t>(feed);
  for (std::size_t i = 0; i < kAxisCount; ++i) {
    mAxes[i].Limit = std::min(vMax[i], limit);
  }
}

void TKeyboardJog::Tick() {
  const std::int64_t now = mBoard.Time.NowMs();
  if (mTicked && now - mLastTickMs < kTickMs) {
    return;
  }
  // Returning before the tick time is noted leaves the tick due, so it runs as soon as the queue
  // has drained to three items. The speeds stand still meanwhile.
  if (mBoard.Queue.Count() > kMaxQueued) {
    return;
  }
  mTicked = true;
  mLastTickMs = now;
  Ramp(mBoard.State.JogKeys);
  QueueSegment();
}

void TKeyboardJog::RampAxis(std::size_t i, bool active, bool negative) {
  const TBoardState& state = mBoard.State;
  TAxisJog& axis = mAxes[i];
  const std::int32_t a1 = state.ManualFeed.a1[i];
  // The braking rate a2 has to be negative: adding it lowers a positive speed, subtracting it
  // raises a negative one. With a2 = -30 and vMin = 20, a released key takes 100 to 70, 40, 10 and
  // then 0.
  const std::int32_t a2 = state.ManualFeed.a2[i];
  const std::int32_t vMin = state.ManualFeed.vMin[i];
  std::int32_t& c = axis.Speed;
  if (active && negative) {
    const std::int32_t t = -axis.Limit;
    if (c <= 0) {
      if (c > t) {
        c = std::max(c - a1, t);
      } else if (c < t) {
        // The speed exceeds a lowered limit, so it brakes towards it: -500 with a2 = -50 and limit
        // 300 becomes -450.
        c = std::min(c - a2, t);
      }
      axis.Direction = -1;
    } else {
      c += a2;
      axis.Direction = 1;
    }
  } else if (active) {
    const std::int32_t t = axis.Limit;
    if (c < 0) {
      c = std::min(c - a2, 0);
    } else {
      if (c < t) {
        c = std::min(c + a1, t);
      } else if (c > t) {
        c = std::max(c + a2, t);
      }
      axis.Direction = 1;
    }
  } else if (c < -vMin) {
    c = std::min(c - a2, 0);
  } else if (c > vMin) {
    c = std::max(c + a2, 0);
  } else {
    c = 0;
  }
  axis.AbsSpeed = std::abs(c);
  // Speed 600 gives 100000 nm, or 100 steps at a resolution of 1000. The product is 64-bit so that
  // it cannot overflow.
  const std::int64_t nm = std::int64_t{c} * 1000 / 6;
  axis.StepDelta = c == 0 ? 0 : static_cast<std::int32_t>(nm / state.Resolution[i]);
}

void TKeyboardJog::Ramp(std::uint8_t keys) {
  for (std::size_t i = 0; i < kAxisCount; ++i) {
    // The low four bits select the axes and the high four their negative direction: 0x44 jogs z
    // backwards. A direction bit alone only brakes.
    RampAxis(i, keys & (1u << i), keys & (0x10u << i));
  }
}

void TKeyboardJog::QueueSegment() {
  std::array<std::int64_t, kAxisCount> delta{};
  for (std::size_t i = 0; i < kAxisCount; ++i) {
    delta[i] = mAxes[i].StepDelta;
  }
  const std::int64_t steps = StepCount(delta);
  if (steps <= 0) {
    return;
  }
  TAxes& planner = mBoard.State.PlannerPos;
  for (std::size_t i = 0; i < kAxisCount; ++i) {
    planner[i] = StepSum(planner[i], mAxes[i].StepDelta);
  }
  const std::size_t dominant = DominantAxis(delta);
  const std::int32_t speed = mAxes[dominant].AbsSpeed;
  TExecItem::TLine line;
  line.DominantAxis = static_cast<std::uint8_t>(dominant);
  // The whole segment runs at constant speed; ramping happens from one segment to the next.
  line.ConstSteps = static_cast<std::int32_t>(steps);
  line.StartSpeed = speed;
  line.CruiseSpeed = speed * 100 / 6;
  line.Target = planner;
  mBoard.Queue.Push(TExecItem::Line(line));
}

}  // namespace nelvo::sim
