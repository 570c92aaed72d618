#pragma once

#include <cstdint>

namespace nelvo::sim {

class TBoard;

// The board's switched outputs: spindle with its direction, coolant, vacuum,
// the tool clamp (M68 locks it, M69 releases it) and the plain outputs A00 to
// A06, all bits of DOutPort; and the programmed feed and spindle speed.
class TOutputs {
public:
  explicit TOutputs(TBoard& board) : mBoard(board) {}

  enum class TDirection { Clockwise, CounterClockwise };
  void SpindleOn(TDirection direction);
  void SpindleOff();
  void Coolant(bool on);
  void Vacuum(bool on);
  // M68 (clamp locked) when on, M69 when off.
  void ToolClamp(bool locked);
  // Operation 1 sets the mask bits, any other clears them.
  void SetOutputs(std::uint16_t mask, std::uint8_t operation);

  // Also limits the keyboard jog to the new feed and asks the step engine
  // for a new rate.
  void SetFeed(std::uint16_t feed);
  void SetSpindleSpeed(std::uint16_t speed);

private:
  void Output(std::uint16_t bits, bool on);

  TBoard& mBoard;
};

}  // namespace nelvo::sim
