#pragma once

#include "simulator/ExecItem.h"

namespace nelvo::sim {

class TBoard;

// Executes one command item of the program as the automatic step engine
// takes it from the queue; codes without an action are passed over.
void ExecuteCommandItem(TBoard& board, const TExecItem& item);

}  // namespace nelvo::sim
