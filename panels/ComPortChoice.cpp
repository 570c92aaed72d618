/*
 * Gathers the serial port names for a selection list and finds the entry to preselect, so that a
 * configured port missing from the system's list can still be offered.
 */
#include "panels/ComPortChoice.h"

#include <algorithm>

#include "core/AppDataDir.h"
#include "machine/serial/EnumPorts.h"

namespace nelvo::panels {

std::vector<std::string> ListSerialPorts() {
  std::vector<std::string> ports;
  machine::EnumPorts(&ports, core::AppDataDir());
  return ports;
}

std::vector<std::string> PortsWith(std::vector<std::string> ports, const std::string& port) {
  if (!port.empty() && std::find(ports.begin(), ports.end(), port) == ports.end()) {
    ports.push_back(port);
  }
  return ports;
}

int ComPortIndex(const std::vector<std::string>& ports, const std::string& port) {
  if (ports.empty()) {
    return -1;
  }
  const auto found = std::find(ports.begin(), ports.end(), port);
  // With COM3 and COM5 listed, COM5 gives 1 and an unlisted COM9 gives 0.
  return found == ports.end() ? 0 : static_cast<int>(found - ports.begin());
}

}  // namespace nelvo::panels
