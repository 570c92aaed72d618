#pragma once

#include "simulator/SequenceRing.h"

namespace nelvo::sim {

class TBoard;

// Takes one sub-command from the ring per main-loop pass: lines are planned
// at once into line items, everything else is queued as a command item for
// the step engine. The ring is not read while a probing move holds it or
// while the queue is full.
class TSequenceInterpreter {
public:
  explicit TSequenceInterpreter(TBoard& board) : mBoard(board) {}

  void ExecuteSequenceCommand();

private:
  void PlanLine(const TSubCommand& cmd);
  void TakeG92(const TSubCommand& cmd);

  TBoard& mBoard;
};

}  // namespace nelvo::sim
