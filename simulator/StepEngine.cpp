/*
 * Moves the machine position M0 one step at a time along queued lines. Step() spends a timer call
 * on the running line; when the phase has no steps left it enters the next phase or else takes the
 * next queue item. Two counters pace DdaStep(): mStepsLeft ends the phase, mStepsToUpdate calls
 * for a new speed, which ApplyRate() passes to the timer. mReference moves to a line's target as
 * the line starts, so code that cuts a line short has to set it back to M0.
 */
#include "simulator/StepEngine.h"

#include <algorithm>
#include <limits>

#include "machine/protocol/StateBits.h"
#include "simulator/Board.h"
#include "simulator/ItemExecutor.h"

namespace nelvo::sim {

using namespace machine::protocol;

namespace {

constexpr std::int32_t kHoldOff = 6;
constexpr std::uint32_t kBetweenItemsRate = 100000;
constexpr std::uint64_t kMinimumRampRate = 20;
// Positive and negative lock bits of x, y, z, a in the board's switch order.
constexpr std::array<std::uint8_t, kAxisCount> kLockPos{0x08, 0x04, 0x20, 0x80};
constexpr std::array<std::uint8_t, kAxisCount> kLockNeg{0x10, 0x01, 0x02, 0x40};

// Acceleration / 200 with the sign kept, so a negative a2 lowers the speed. The first division
// drops the last two digits: 150050 gives 1500 * 5000 / 10000 = 750.
std::int64_t SpeedIncrement(std::int32_t acceleration) {
  return std::int64_t{acceleration / 100} * 5000 / 10000;
}

}  // namespace

bool TStepEngine::Locked(std::size_t axis, std::int32_t direction) const {
  const TLimitSwitchParams& ls = mBoard.State.LimitSwitches;
  return direction > 0 ? (ls.AxisLockedPos & kLockPos[axis]) != 0
                       : (ls.AxisLockedNeg & kLockNeg[axis]) != 0;
}

// Steps from rest to speed v, v² / 2a, with Resolution in nm per step: v = 10000, a = 100000 and
// Resolution 1000 give 50 * 10000 / 1000 = 500. A negative acceleration gives a negative result.
std::int64_t TStepEngine::Distance(std::int64_t v) const {
  if (mAcceleration == 0) {
    return 0;
  }
  return ((v * 1000 / mAcceleration) / 2) * v / mBoard.State.Resolution[mDominant];
}

std::int64_t TStepEngine::StepsUntilUpdate(std::int64_t from, std::int64_t to) const {
  const std::int64_t steps = Distance(to) - Distance(from);
  // The difference is negative when a deceleration carries the speed through zero; the way down to
  // zero and the way beyond it are then added.
  return steps < 0 ? -Distance(to) - Distance(from) : steps;
}

void TStepEngine::ApplyRate(std::uint64_t minimum) {
  const TBoardState& state = mBoard.State;
  const std::uint64_t speed = static_cast<std::uint64_t>(mSpeed < 0 ? -mSpeed : mSpeed);
  std::uint64_t rate = speed * 1000 / static_cast<std::uint64_t>(state.Resolution[mDominant]);
  rate = state.EffectiveOverride * rate / state.MaxFeed;
  rate = std::max({rate, minimum, std::uint64_t{1}});
  mBoard.Timer.SetStepRate(static_cast<std::uint32_t>(
      std::min<std::uint64_t>(rate, std::numeric_limits<std::uint32_t>::max())));
  mHoldOff = kHoldOff;
}

void TStepEngine::ClearLine() {
  mPhase = TPhase::Idle;
  mStepsLeft = 0;
  mAccelSteps = mConstSteps = mDecelSteps = 0;
}

void TStepEngine::StopMotion() {
  ClearLine();
  mBoard.Queue.Clear();
  // The rest of the stopped line is never stepped: the next line must start
  // from where the machine stands, not from the stopped line's target.
  mReference = mBoard.State.M0;
  mBoard.State.PlannerPos = mBoard.State.M0;
}

void TStepEngine::ResetExecution() {
  mBoard.Queue.Clear();
  ClearLine();
  mPhase = TPhase::Reset;
  mStepsToUpdate = 0;
  mSpeed = mSpeedIncrement = 0;
  mAcceleration = 0;
  mCruise = 0;
  mDda = {};
  mMajor = 0;
  mDominant = 0;
  mHoldOff = 0;
  mRateChangeRequest = false;
  mReference = mBoard.State.M0;
  mBoard.State.PlannerPos = mBoard.State.M0;
  mBoard.Timer.Start();
  mBoard.Wait.Remove();
}

void TStepEngine::StartLine(const TExecItem::TLine& line) {
  mDominant = line.DominantAxis;
  for (std::size_t i = 0; i < kAxisCount; ++i) {
    const std::int64_t d = StepDelta(line.Target[i], mReference[i]);
    mDda[i].AbsDelta = d < 0 ? -d : d;
    mDda[i].Direction = d > 0 ? 1 : (d < 0 ? -1 : 0);
  }
  mMajor = mDda[mDominant].AbsDelta;
  for (std::size_t i = 0; i < kAxisCount; ++i) {
    // With 10 dominant steps and 3 on this axis the error starts at 6 - 10 = -4 and is zero or
    // more at calls 3, 6 and 9.
    mDda[i].Error = i == mDominant ? 0 : 2 * mDda[i].AbsDelta - mMajor;
  }
  mReference = line.Target;
  mAccelSteps = line.AccelSteps;
  mConstSteps = line.ConstSteps;
  mDecelSteps = line.DecelSteps;
  mCruise = line.CruiseSpeed;
  if (mAccelSteps > 0) {
    EnterRamp(TPhase::Accel, mBoard.State.a1, line.StartSpeed);
  } else if (mConstSteps > 0) {
    EnterConstant();
  } else if (mDecelSteps > 0) {
    EnterRamp(TPhase::Decel, mBoard.State.a2, line.StartSpeed);
  } else {
    ClearLine();
  }
  ApplyRate();
}

// A ramp phase starts half an increment past its start speed, so the first
// update lands in the middle of the first speed step.
void TStepEngine::EnterRamp(TPhase phase, std::int32_t acceleration, std::int64_t from) {
  mPhase = phase;
  mAcceleration = acceleration;
  mSpeedIncrement = SpeedIncrement(acceleration);
  // From rest with an increment of 500 the speeds run 250, 750, 1250.
  mSpeed = from + mSpeedIncrement / 2;
  mStepsToUpdate = StepsUntilUpdate(from, mSpeed);
  mStepsLeft = phase == TPhase::Accel ? mAccelSteps : mDecelSteps;
}

void TStepEngine::EnterConstant() {
  mPhase = TPhase::Constant;
  mAcceleration = 0;
  mSpeedIncrement = 0;
  mSpeed = mCruise;
  mStepsLeft = mStepsToUpdate = mConstSteps;
}

// Deceleration continues from the speed reached, a full increment down.
bool TStepEngine::EnterNextPhase() {
  // An acceleration without constant steps goes straight to deceleration. Nothing follows Decel,
  // Idle or Reset, and the false result sends Step() to the queue.
  const bool toConstant = mPhase == TPhase::Accel && mConstSteps > 0;
  const bool toDecel =
      (mPhase == TPhase::Accel || mPhase == TPhase::Constant) && !toConstant && mDecelSteps > 0;
  if (toConstant) {
    EnterConstant();
  } else if (toDecel) {
    mPhase = TPhase::Decel;
    mAcceleration = mBoard.State.a2;
    mSpeedIncrement = SpeedIncrement(mAcceleration);
    const std::int64_t from = mSpeed;
    mSpeed += mSpeedIncrement;
    mStepsToUpdate = StepsUntilUpdate(from, mSpeed);
    mStepsLeft = mDecelSteps;
  }
  return toConstant || toDecel;
}

void TStepEngine::UpdateSpeed() {
  const std::int64_t from = mSpeed;
  mSpeed += mSpeedIncrement;
  mStepsToUpdate = StepsUntilUpdate(from, mSpeed);
  // The floor of 20 steps/s keeps the period at 50 ms or less when a ramp comes near zero speed.
  ApplyRate(kMinimumRampRate);
}

bool TStepEngine::DdaStep() {
  TBoardState& state = mBoard.State;
  for (std::size_t i = 0; i < kAxisCount; ++i) {
    TAxisDda& axis = mDda[i];
    if (axis.Error >= 0) {
      // The error is paid back even when the axis is locked: its step is lost, but the other axes
      // keep their schedule.
      axis.Error -= mMajor;
      if (axis.Direction != 0 && !Locked(i, axis.Direction)) {
        state.M0[i] = StepSum(state.M0[i], axis.Direction);
      }
    }
  }
  for (TAxisDda& axis : mDda) {
    axis.Error += axis.AbsDelta;
  }
  --mStepsLeft;
  --mStepsToUpdate;
  if (mHoldOff > 0) {
    --mHoldOff;
  }
  const bool simulation = state.Has(mbCNC_SIMULATION);
  if (mStepsToUpdate > 0) {
    // The sixth step after a rate change is the first to serve a request. Speed updates that come
    // sooner read the override in ApplyRate() anyway.
    if (mRateChangeRequest && mHoldOff <= 0) {
      if (simulation) {
        StopMotion();
        return false;
      }
      mRateChangeRequest = false;
      ApplyRate();
    }
    return true;
  }
  if (simulation) {
    StopMotion();
    return false;
  }
  if (mStepsLeft > 0) {
    UpdateSpeed();
  }
  return true;
}

void TStepEngine::Step() {
  if (mStepsLeft <= 0) {
    if (!EnterNextPhase()) {
      TakeNextItem();
      return;
    }
    ApplyRate();
  }
  if (!DdaStep()) {
    TakeNextItem();
  }
}

void TStepEngine::TakeNextItem() {
  TBoardState& state = mBoard.State;
  // Tested before Pop(), so the next item stays queued while the wheel is locked.
  if (mAutomatic && state.Has(mbCNC_WHEEL_LOCKED)) {
    return;
  }
  const std::optional<TExecItem> item = mBoard.Queue.Pop();
  if (!item || !item->IsLine()) {
    if (item && mAutomatic) {
      ExecuteCommandItem(mBoard, *item);
    }
    // In manual mode a command item is dropped unexecuted. The rate is left alone only when the
    // automatic engine finds the queue empty.
    if (item || !mAutomatic) {
      mBoard.Timer.SetStepRate(kBetweenItemsRate);
    }
    return;
  }
  const TExecItem::TLine line = item->AsLine();
  if (mAutomatic && state.Has(mbCNC_SIMULATION)) {
    state.M0 = line.Target;
    mReference = line.Target;
    return;
  }
  StartLine(line);
  // A line without steps leaves the phase Idle; stepping it would count mStepsLeft below zero.
  if (mPhase != TPhase::Idle) {
    DdaStep();
  }
}

}  // namespace nelvo::sim
