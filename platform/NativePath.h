#pragma once

#include <string>
#include <string_view>

namespace nelvo::platform {

// File names are written with "\" throughout the settings and the program
// ("Controller\LPCUSB\lpcprog.exe", "Turret\"); on this system they become
// "/" paths.
std::string ToNativePath(std::string_view name);

// The running program's file (from /proc/self/exe) and its folder with a
// trailing "/"; empty when the system cannot tell.
const std::string& ExecutablePath();
std::string ExecutableDir();

}  // namespace nelvo::platform
