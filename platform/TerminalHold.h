#pragma once

#include <string>
#include <string_view>

namespace nelvo::platform {

// How NelvoDesk and NelvoSim hold a serial terminal they have opened, so
// that one port has one owner:
// - an advisory lock on the open device, which the kernel drops with the
//   last descriptor, so it ends with the process however the process ends;
// - the terminal's exclusive flag, against programs that do not lock.
// The flag belongs to the terminal, not to a descriptor: on a
// pseudo-terminal whose other end stays open it outlives a killed holder,
// so a pseudo-terminal is held by the lock alone.
// A flag on a terminal that no other process has open is such a leftover
// and does not count.
// 0 when fd is held now, EBUSY when another program holds the terminal, or
// the system's error code.
int HoldTerminal(int fd);

// Whether another program holds the terminal at path now, by the same rule.
// The device is opened and closed again for the look, but not held.
bool TerminalHeldElsewhere(const std::string& path);

// Clears the exclusive flag; the lock goes when fd is closed.
void ReleaseTerminal(int fd);

// "<port> is in use by another program".
std::string PortInUseText(std::string_view port);

}  // namespace nelvo::platform
