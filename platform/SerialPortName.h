#pragma once

#include <string>
#include <string_view>

namespace nelvo::platform {

// Serial ports keep the names the settings store ("COM5", "\\.\COM16").
// A name COMn, with or without the "\\.\" prefix and in any case, resolves
// to the entry appDataDir + "ports/COMn" when it exists (a symbolic link to
// /dev/ttyUSB0 or to one end of a pseudo-terminal pair), else to
// /dev/ttyS(n-1). A name starting with "/" is a device path as it stands.
// Anything else resolves to an empty text. appDataDir ends with "/".
std::string ResolvePortName(std::string_view name, const std::string& appDataDir);

struct PortPath {
  std::string Path;
  // Empty when Path is a terminal device that opens; else says why not,
  // naming the port.
  std::string Error;

  bool Ok() const { return Error.empty(); }
};

// Resolves the name and accepts the result only when it is a terminal
// device, so a settings typo never has the machine talk to a plain file.
PortPath OpenablePortPath(std::string_view name, const std::string& appDataDir);

}  // namespace nelvo::platform
