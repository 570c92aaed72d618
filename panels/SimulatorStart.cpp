/*
 * Finds the simulator program and starts it on a serial port. The port is checked first, then the
 * program's path and its single argument go to the starter passed in. An empty result means
 * success; otherwise the caller gets a text to show.
 */
#include "panels/SimulatorStart.h"

#include <unistd.h>

#include <array>
#include <filesystem>

#include "core/SerialPortName.h"
#include "platform/TerminalHold.h"
#include "platform/Translate.h"

namespace nelvo::panels {

namespace {

// The port without its leading "\" and ".": "\\.\COM12" gives "COM12".
std::string BarePort(const std::string& port) {
  // Only leading characters are stripped, and a port of nothing but backslashes and dots gives an
  // empty string.
  const size_t first = port.find_first_not_of("\\.");
  return first == std::string::npos ? std::string() : port.substr(first);
}

}  // namespace

std::string SimulatorArgument(const std::string& port) {
  return "-c" + BarePort(port);
}

std::string SimulatorProgram(const std::string& programDir) {
  const std::filesystem::path dir(programDir);
  // lexically_normal works on the text alone: "/b/main/../simulator/NelvoSim" becomes
  // "/b/simulator/NelvoSim" without a look at the disk.
  const std::array<std::filesystem::path, 3> candidates{
      dir / "NelvoSim", (dir / ".." / "simulator" / "NelvoSim").lexically_normal(),
      dir / "Controller" / "Simulator" / "NelvoSim"};
  for (const std::filesystem::path& candidate : candidates) {
    std::error_code error;
    // Both tests are needed, because a directory usually has its execute bit set and would pass
    // access alone.
    if (std::filesystem::is_regular_file(candidate, error) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return candidate.lexically_normal().string();
    }
  }
  return candidates.front().lexically_normal().string();
}

std::optional<std::string> StartSimulator(const std::string& programDir, const std::string& port,
                                          const ProcessStarter& start) {
  // A second simulator on the port would answer beside the first.
  if (const std::string device = core::ResolvePortName(port);
      !device.empty() && platform::TerminalHeldElsewhere(device)) {
    return platform::PortInUseText(BarePort(port));
  }
  platform::ProcessOptions options;
  options.Program = SimulatorProgram(programDir);
  options.Arguments = {SimulatorArgument(port)};
  if (start(options).Started()) {
    return std::nullopt;
  }
  return platform::tr("Error on starting Nelvo simulator");
}

}  // namespace nelvo::panels
