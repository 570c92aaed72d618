#pragma once

#include <optional>
#include <string>

#include "panels/WebAddress.h"

namespace nelvo::panels {

// NelvoSim's one argument: "-c" + the port without its leading "\" and "."
// ("\\.\COM12" gives "-cCOM12"); a device path ("/dev/ttyUSB0") passes whole.
std::string SimulatorArgument(const std::string& port);

// Where NelvoSim is found from NelvoDesk's folder, the first executable of:
// programDir + "NelvoSim" (installed, both programs in one folder),
// programDir + "../simulator/NelvoSim" (the build tree, main/ and
// simulator/ side by side, which scripts/start runs too) and
// programDir + "Controller/Simulator/NelvoSim". The first of them when none
// is there, so the start fails and says so.
std::string SimulatorProgram(const std::string& programDir);

// Starts SimulatorProgram(programDir) with that argument, without a shell
// and without waiting (the child is reaped in the background). The error
// text "Error on starting Nelvo simulator" when it did not start, and
// "<port> is in use by another program" without a start while another
// program (a simulator already running, say) holds the port.
std::optional<std::string> StartSimulator(const std::string& programDir, const std::string& port,
                                          const ProcessStarter& start = platform::StartProcess);

}  // namespace nelvo::panels
