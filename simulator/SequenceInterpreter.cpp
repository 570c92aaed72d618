/*
 * Moves at most one sub-command per call from the ring towards the step engine. Lines go through
 * the planner; the rest are queued as command items, after any effect on planning has been applied
 * to the board state.
 */
#include "simulator/SequenceInterpreter.h"

#include "machine/protocol/CommandCodes.h"
#include "machine/protocol/LineCommand.h"
#include "platform/Exceptions.h"
#include "simulator/Board.h"
#include "simulator/PaddedData.h"

namespace nelvo::sim {

using namespace machine::protocol;

namespace {

constexpr std::uint16_t kQueueHighWater = 254;

}  // namespace

void TSequenceInterpreter::ExecuteSequenceCommand() {
  // Tested before Take, which removes the sub-command from the ring: without room in the queue it
  // would be lost.
  if (mBoard.State.Has(kSequenceHold) || mBoard.Queue.Count() > kQueueHighWater) {
    return;
  }
  const std::optional<TSubCommand> cmd = mBoard.Ring.Take();
  if (!cmd) {
    return;
  }
  if (IsLineCode(cmd->Code)) {
    PlanLine(*cmd);
    return;
  }
  // Planning runs ahead of the step engine, so the planner position changes here, before a later
  // line is planned from it; the item is still queued.
  if (cmd->Code == CNC_G92S) {
    TakeG92(*cmd);
  } else if (cmd->Code == CNC_M53S) {
    mBoard.State.Set(kSequenceHold);
  }
  if (const auto item = TExecItem::Command(cmd->Code, cmd->Bytes())) {
    mBoard.Queue.Push(*item);
  }
}

void TSequenceInterpreter::PlanLine(const TSubCommand& cmd) {
  std::array<std::uint8_t, 2 + TSubCommand::kMaxData> raw{};
  raw[0] = cmd.Code;
  raw[1] = cmd.Length;
  std::copy(cmd.Bytes().begin(), cmd.Bytes().end(), raw.begin() + 2);
  TLineCommand line;
  try {
    line = DecodeLine(std::span(raw).first(2 + cmd.Length));
  } catch (const platform::ERangeError&) {
    // A line whose length does not match its code: the board would read
    // the following bytes as its fields; we pass it over.
    mBoard.Diagnostic("Line sub-command " + std::to_string(cmd.Code) + " of wrong length");
    return;
  }
  // Axes the line does not name stay where the planner left them: mask 5 replaces only axes 0 and
  // 2.
  TAxes target = mBoard.State.PlannerPos;
  for (std::size_t axis = 0; axis < kAxisCount; ++axis) {
    if (line.Axes & (1u << axis)) {
      target[axis] = line.Target[axis];
    }
  }
  mBoard.Planner.PlanLine(target, line.vI, line.vII, line.vIII);
}

void TSequenceInterpreter::TakeG92(const TSubCommand& cmd) {
  const TPaddedData data(cmd.Bytes());
  const std::uint8_t mask = data.Byte(0);
  for (std::size_t axis = 0; axis < kAxisCount; ++axis) {
    if (mask & (1u << axis)) {
      // Every axis has its four-byte slot whether or not its bit is set, so axis 2 is read at
      // offset 9.
      mBoard.State.PlannerPos[axis] = data.Long(1 + 4 * axis);
    }
  }
}

}  // namespace nelvo::sim
