#pragma once

#include <string>

namespace nelvo::machine {

// Opens a serial device the way the port component holds it: read and write,
// no controlling terminal, non-blocking, closed on exec; kept only when it is
// a terminal, and exclusive against every other holder (TIOCEXCL does not
// stop root, the advisory lock does). -1 with the reason in error otherwise.
int OpenPortDevice(const std::string& path, std::string& error);

// Gives the device up again; the lock goes with the descriptor.
void ClosePortDevice(int fd);

}  // namespace nelvo::machine
