#include "panels/SimulatorStart.h"

#include "platform/Translate.h"

namespace nelvo::panels {

std::string SimulatorArgument(const std::string& port) {
  const size_t first = port.find_first_not_of("\\.");
  return "-c" + (first == std::string::npos ? std::string() : port.substr(first));
}

std::optional<std::string> StartSimulator(const std::string& programDir, const std::string& port,
                                          const ProcessStarter& start) {
  platform::ProcessOptions options;
  std::string dir = programDir;
  if (!dir.empty() && dir.back() != '/') {
    dir += '/';
  }
  options.Program = dir + "Controller/Simulator/NelvoSim";
  options.Arguments = {SimulatorArgument(port)};
  if (start(options).Started()) {
    return std::nullopt;
  }
  return platform::tr("Error on starting Nelvo simulator");
}

}  // namespace nelvo::panels
