/*
 * Moves the effective override by one step per interval. Start installs the ramp, and Tick picks
 * Running or Pausing by the run bit; both write the override in the board state and ask the engine
 * for a new rate. At 0 the step timer stops, and a flag remembers this so that a later climb
 * restarts it.
 */
#include "simulator/FeedRamp.h"

#include <algorithm>

#include "machine/protocol/StateBits.h"
#include "simulator/Board.h"

namespace nelvo::sim {

void TFeedRamp::SetDefaults(std::uint32_t fullScale) {
  mSettings = TSettings{};
  mSettings.FullScale = fullScale;
}

void TFeedRamp::Start() {
  mInstalled = true;
  mNextDueMs = mBoard.Time.NowMs();
}

void TFeedRamp::Stop() {
  mInstalled = false;
  mTimerStopped = true;
}

void TFeedRamp::Tick() {
  const std::int64_t now = mBoard.Time.NowMs();
  if (!mInstalled || now < mNextDueMs) {
    return;
  }
  // Counted from now, not from the missed due time, so a late pass causes no burst of steps.
  mNextDueMs = now + mSettings.IntervalMs;
  TBoardState& state = mBoard.State;
  if (state.Has(machine::protocol::mbCNC_RUN)) {
    Running(state.EffectiveOverride, state.FeedFactor);
  } else {
    Pausing(state.EffectiveOverride);
  }
}

void TFeedRamp::Running(std::uint16_t& override, std::uint16_t factor) {
  if (factor < override) {
    // Below one full step the subtraction would wrap the unsigned value, so the factor is taken
    // directly.
    override = override >= mSettings.StepDown
                   ? static_cast<std::uint16_t>(override - mSettings.StepDown)
                   : factor;
    if (override == 0) {
      mBoard.Timer.Stop();
      mTimerStopped = true;
    }
  } else if (factor > override) {
    // The sum is made in 32 bits so that it cannot wrap before the factor caps it.
    override = static_cast<std::uint16_t>(
        std::min<std::uint32_t>(factor, std::uint32_t{override} + mSettings.StepUp));
    if (mTimerStopped) {
      mTimerStopped = false;
      mBoard.Timer.SetStepRate(1000);
    }
  } else {
    return;
  }
  mBoard.Engine.RequestRateChange();
}

void TFeedRamp::Pausing(std::uint16_t& override) {
  if (override != 0 && override >= mSettings.StepDown) {
    override = static_cast<std::uint16_t>(override - mSettings.StepDown);
    mBoard.Engine.RequestRateChange();
    return;
  }
  // From 600 with a step of 250 the passes give 350, 100, then 0, where the ramp removes itself.
  override = 0;
  mInstalled = false;
  mBoard.Timer.Stop();
  mTimerStopped = true;
}

}  // namespace nelvo::sim
