/*
 * Forwards port-name lookups to the platform functions of the same names, adding AppDataDir() as
 * their folder.
 */
#include "core/SerialPortName.h"

#include "core/AppDataDir.h"

namespace nelvo::core {

std::string ResolvePortName(std::string_view name) {
  return platform::ResolvePortName(name, AppDataDir());
}

platform::PortPath OpenablePortPath(std::string_view name) {
  return platform::OpenablePortPath(name, AppDataDir());
}

}  // namespace nelvo::core
