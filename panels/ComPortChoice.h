#pragma once

#include <functional>
#include <string>
#include <vector>

namespace nelvo::panels {

// The serial ports that can be opened now; dialogs hold one so tests can
// give them a list of their own.
using PortLister = std::function<std::vector<std::string>()>;

// EnumPorts over the application-data folder's port links.
std::vector<std::string> ListSerialPorts();

// The ports with port after them when it is not among them and not empty:
// a port held open (by this program while connected, say) is not listed,
// yet it is still the configured one.
std::vector<std::string> PortsWith(std::vector<std::string> ports, const std::string& port);

// The entry to select for port: the first equal one, else the first entry,
// or -1 for an empty list.
int ComPortIndex(const std::vector<std::string>& ports, const std::string& port);

}  // namespace nelvo::panels
