/*
 * Switches bits of DOutPort through one set-or-clear helper and keeps the programmed feed and
 * spindle speed in the board state, passing a new feed on to the jog and the step engine.
 */
#include "simulator/Outputs.h"

#include "machine/protocol/StateBits.h"
#include "simulator/Board.h"

namespace nelvo::sim {

using namespace machine::protocol;

void TOutputs::Output(std::uint16_t bits, bool on) {
  std::uint16_t& port = mBoard.State.DOutPort;
  port = static_cast<std::uint16_t>(on ? port | bits : port & ~bits);
}

void TOutputs::SpindleOn(TDirection direction) {
  // Replaces whatever speed was programmed before with the maximum.
  SetSpindleSpeed(mBoard.State.MaxSpindleSpeed);
  const bool clockwise = direction == TDirection::Clockwise;
  Output(pfCNC_M03_MASK, clockwise);
  Output(pfCNC_M04_MASK, !clockwise);
}

void TOutputs::SpindleOff() {
  Output(pfCNC_M03_MASK | pfCNC_M04_MASK, false);
}

void TOutputs::Coolant(bool on) {
  Output(pfCNC_M08_MASK, on);
}

void TOutputs::Vacuum(bool on) {
  Output(pfCNC_M10_MASK, on);
}

void TOutputs::ToolClamp(bool locked) {
  mBoard.State.Put(mbCNC_TOOLCHUCK_LOCKED, locked);
  // The output is the inverse of the locked state: on while the clamp is released.
  Output(pfCNC_M68_MASK, !locked);
}

void TOutputs::SetOutputs(std::uint16_t mask, std::uint8_t operation) {
  Output(mask, operation == 1);
}

void TOutputs::SetFeed(std::uint16_t feed) {
  TBoardState& state = mBoard.State;
  state.Feed = feed;
  mBoard.Jog.LimitTo(feed);
  // No new rate is requested when the scaled feed rounds down to 0, as 100 x 5 / 1000 does.
  if (feed != 0 && std::uint32_t{feed} * state.FeedFactor / state.MaxFeed != 0) {
    mBoard.Engine.RequestRateChange();
  }
}

void TOutputs::SetSpindleSpeed(std::uint16_t speed) {
  mBoard.State.SpindleSpeed = speed;
}

}  // namespace nelvo::sim
