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

// The entry to select for port: the first equal one, else the first entry,
// or -1 for an empty list.
int ComPortIndex(const std::vector<std::string>& ports, const std::string& port);

}  // namespace nelvo::panels
