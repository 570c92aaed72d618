#pragma once

#include <string>

namespace nelvo::platform {

// The rule of the application-data folder, from the three variables (null or
// empty when unset): NELVO_APPDATA as it stands, else $XDG_DATA_HOME/Nelvo/
// (only an absolute XDG_DATA_HOME counts), else $HOME/.local/share/Nelvo/
// (the account's home when HOME is unset), else the bare "Nelvo/" relative
// to the current folder. Always with a trailing "/". NelvoDesk and NelvoSim
// both follow it, so the simulator finds the desktop's ports/ links.
std::string AppDataFolderFor(const char* nelvoAppData, const char* xdgDataHome, const char* home);

// The same rule on this process's environment.
std::string AppDataFolderFromEnvironment();

}  // namespace nelvo::platform
