#pragma once

#include <string>
#include <vector>

namespace nelvo::machine {

// Appends to PortList, after what it holds, every serial port that opens as
// the port component opens it (the device is closed again at once): "COM1"
// to "COM9" and "\\.\COM10" to "\\.\COM256" through their ports/ links in
// appDataDir or /dev/ttyS(n-1), then the USB adapters /dev/ttyUSB* and
// /dev/ttyACM* as paths in numeric order, unless a COMn already names the
// device. Ports held open, by this program or another, are not listed, and
// a pseudo-terminal is listed only through a COMn link. No list: nothing.
// The result is 0.
int EnumPorts(std::vector<std::string>* PortList, const std::string& appDataDir);

}  // namespace nelvo::machine
