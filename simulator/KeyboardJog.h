#pragma once

#include <array>
#include <cstdint>

#include "simulator/BoardState.h"

namespace nelvo::sim {

class TBoard;

// Continuous jog with the keys the host holds (the jog key byte): every
// 8 ms each axis ramps its jog speed towards the jog limit in the key's
// direction, or brakes to 0 without a key, and the distance of one tick at
// that speed goes to the queue as a constant-speed line.
class TKeyboardJog {
public:
  explicit TKeyboardJog(TBoard& board) : mBoard(board) {}

  static constexpr std::int64_t kTickMs = 8;
  // Jog segments wait in the queue only this deep, so releasing a key stops
  // the axis within a few ticks.
  static constexpr std::uint16_t kMaxQueued = 3;

  // The jog limit of each axis: its manual-feed vMax, at most the feed.
  void LimitTo(std::uint16_t feed);
  // From the periodic tasks; does nothing until the next tick is due.
  void Tick();
  void Reset();

  // One ramp step for the key byte; the step deltas of the tick.
  void Ramp(std::uint8_t keys);

  struct TAxisJog {
    std::int32_t Speed = 0;      // signed jog speed c
    std::int32_t AbsSpeed = 0;   // |c|
    std::int32_t Direction = 0;  // -1, 0, +1
    std::int32_t StepDelta = 0;  // steps of this tick
    std::int32_t Limit = 0;      // jog speed limit
  };
  const TAxisJog& Axis(std::size_t axis) const { return mAxes[axis]; }

private:
  void RampAxis(std::size_t axis, bool active, bool negative);
  void QueueSegment();

  TBoard& mBoard;
  std::array<TAxisJog, kAxisCount> mAxes{};
  std::int64_t mLastTickMs = 0;
  bool mTicked = false;
};

}  // namespace nelvo::sim
