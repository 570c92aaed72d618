#pragma once

#include <memory>
#include <vector>

#include "core/CVector.h"
#include "machine/exec/ExecCmdBase.h"

namespace nelvo::machine {

// The Vesko monitor's three test programs, as execution records for the
// driver's queue: 1 "Execution buffer", 2 "Long motion", 3 "Button8" (103
// rapid moves from current to (182, 182, 182, 182)). Line numbers are
// TExecN records of code 123, rapid moves TExecG00 records, feeds mm/min.
std::vector<std::unique_ptr<TExecCmdBase>> VeskoTestProgram(int program,
                                                            const core::TCVector& current);

}  // namespace nelvo::machine
