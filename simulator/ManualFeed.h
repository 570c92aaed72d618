#pragma once

#include <array>
#include <cstdint>

#include "simulator/AxisFeedController.h"
#include "simulator/BoardState.h"

namespace nelvo::sim {

class TBoard;

// Jog mode: the four per-axis feed controllers run towards targets that the
// jog step commands move, and each tick's motion goes to the queue as one
// constant-speed line, once the previous one has been executed.
class TManualFeed {
public:
  explicit TManualFeed(TBoard& board) : mBoard(board) {}

  void Reset();
  // From the periodic tasks in jog mode.
  void Step();
  // Moves the targets of the axes in the key byte by their jog steps.
  void JogStepTargets(std::uint8_t keys);

  void SetAcceleration(std::int32_t a1, std::int32_t a2);
  void SetTopSpeed(std::int32_t speed);
  void SetJogStep(std::size_t axis, std::int16_t step);

  const TAxisFeedController& Axis(std::size_t axis) const { return mAxes[axis]; }

private:
  TBoard& mBoard;
  std::array<TAxisFeedController, kAxisCount> mAxes{};
};

}  // namespace nelvo::sim
