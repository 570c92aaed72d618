#pragma once

#include <string>

namespace nelvo::machine {

// Opens a serial device the way the port component holds it: read and write,
// no controlling terminal, non-blocking, closed on exec; kept only when it is
// a terminal, and held by this process alone (platform::HoldTerminal). -1
// with the reason in error otherwise; a device another program holds gives
// "<port> is in use by another program", port being the name the operator
// chose.
int OpenPortDevice(const std::string& path, const std::string& port, std::string& error);

// Gives the device up again; the lock goes with the descriptor.
void ClosePortDevice(int fd);

}  // namespace nelvo::machine
