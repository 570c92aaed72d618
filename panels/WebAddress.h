#pragma once

#include <functional>
#include <string>

#include "platform/Process.h"

namespace nelvo::panels {

// The product's web site, fixed when the program is built.
inline constexpr const char* kNelvoWebUrl = NELVO_WEB_URL;
// The serial-port pair tool that links NelvoDesk and NelvoSim here.
inline constexpr const char* kPortPairToolUrl = "http://www.dest-unreach.org/socat/";

using ProcessStarter = std::function<platform::ProcessResult(const platform::ProcessOptions&)>;

// Hands a compiled-in address to the desktop's browser ("xdg-open"), without
// a shell and without waiting for it. False when the opener did not start.
bool OpenWebAddress(const std::string& address,
                    const ProcessStarter& start = platform::StartProcess);

}  // namespace nelvo::panels
