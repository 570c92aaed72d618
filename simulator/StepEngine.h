#pragma once

#include <array>
#include <cstdint>

#include "simulator/BoardState.h"
#include "simulator/ExecItem.h"

namespace nelvo::sim {

class TBoard;

// The step engine is the step timer's callback: one call, one step.
//
// A line runs as a Bresenham DDA over the four axes, driven by its dominant
// axis: every call steps the dominant axis, and each other axis steps when
// its error term has grown past zero, so all axes arrive together after N
// calls. The line's N steps are split by the planner into three phases:
//
//   v |     ________
//     |    /        \        phase 0: v rises by dv = a1 / 200 per update
//     |   /          \       phase 1: v = cruise, no update
//     |  /            \      phase 2: v falls by dv = a2 / 200 per update
//     +-----------------
//       0      1      2
//
// The speed is updated at the step where the distance rule says the
// previous speed has been held long enough, and the step rate follows the
// speed: rate = |v| / resolution, scaled by the effective feed override.
// Between lines the engine takes the next item: a line starts, a command
// item is executed and the rate is set high so the next item follows at
// once. The reference position is the target of the last line stepped;
// the DDA moves by target minus reference, so it must equal the machine
// position whenever the engine is idle.
class TStepEngine {
public:
  explicit TStepEngine(TBoard& board) : mBoard(board) {}

  enum class TPhase : std::uint8_t { Accel = 0, Constant = 1, Decel = 2, Idle = 3, Reset = 4 };

  // Automatic: every item; manual: line items only.
  void Select(bool automatic) { mAutomatic = automatic; }
  bool Automatic() const { return mAutomatic; }
  // One call of the selected engine.
  void Step();

  // Ends the line where it is and empties the queue.
  void StopMotion();
  // Empties the queue and clears the whole engine state.
  void ResetExecution();

  void RequestRateChange() { mRateChangeRequest = true; }
  void SetReference(std::size_t axis, std::int32_t value) { mReference[axis] = value; }
  const TAxes& Reference() const { return mReference; }
  TPhase Phase() const { return mPhase; }
  std::int64_t Speed() const { return mSpeed; }

private:
  struct TAxisDda {
    std::int64_t AbsDelta = 0;
    std::int64_t Error = 0;
    std::int32_t Direction = 0;
  };

  void TakeNextItem();
  void StartLine(const TExecItem::TLine& line);
  bool EnterNextPhase();
  void EnterConstant();
  void EnterRamp(TPhase phase, std::int32_t acceleration, std::int64_t from);
  // One DDA step; false when the step stopped the motion.
  bool DdaStep();
  void UpdateSpeed();
  void ApplyRate(std::uint64_t minimum = 1);
  std::int64_t Distance(std::int64_t v) const;
  std::int64_t StepsUntilUpdate(std::int64_t from, std::int64_t to) const;
  bool Locked(std::size_t axis, std::int32_t direction) const;
  void ClearLine();

  TBoard& mBoard;
  bool mAutomatic = false;
  TPhase mPhase = TPhase::Idle;
  std::int64_t mStepsLeft = 0;
  std::int64_t mStepsToUpdate = 0;
  std::int64_t mSpeed = 0;           // µm/s
  std::int64_t mSpeedIncrement = 0;  // µm/s per update
  std::int32_t mAcceleration = 0;    // of the phase, µm/s²
  std::int64_t mAccelSteps = 0;
  std::int64_t mConstSteps = 0;
  std::int64_t mDecelSteps = 0;
  std::int64_t mCruise = 0;  // µm/s
  std::array<TAxisDda, kAxisCount> mDda{};
  std::int64_t mMajor = 0;
  std::size_t mDominant = 0;
  TAxes mReference{};
  // Set whenever a rate is set and counted down by every step, so that a
  // rate-change request (feed-override ramp, new feed) reaches a running
  // line a few steps after the last rate change instead of never.
  std::int32_t mHoldOff = 0;
  bool mRateChangeRequest = false;
};

}  // namespace nelvo::sim
