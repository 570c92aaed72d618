#pragma once

#include <string>
#include <vector>

namespace nelvo::sim {

// The serial port the command line asks for. "-cCOM" followed by a number
// names a port as the desktop's settings do; "-c" followed by a path that
// starts with "/" names a device as it stands. The last such argument
// wins; without one the port is COM2.
struct TPortChoice {
  int Number = 2;
  // The device path of a "-c/..." argument; empty for a numbered port.
  std::string DevicePath;
  // What the "Connected on:" line shows after "COM" (the text given after
  // "-cCOM") or, for a device path, the path itself.
  std::string Shown;

  bool IsPath() const { return !DevicePath.empty(); }
};

TPortChoice ParseCommandLine(const std::vector<std::string>& arguments);

// The port's name in the desktop's own form: "COM2" for port 0, "COM1" to
// "COM9", "\\.\COM10" and up (also for a negative number).
std::string PortName(int number);

}  // namespace nelvo::sim
