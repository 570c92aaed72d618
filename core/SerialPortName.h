#pragma once

#include <string>
#include <string_view>

#include "platform/SerialPortName.h"

namespace nelvo::core {

// Port names resolved against the application-data folder, where the entry
// "ports/COMn" points a settings name at a real device.
std::string ResolvePortName(std::string_view name);
platform::PortPath OpenablePortPath(std::string_view name);

}  // namespace nelvo::core
