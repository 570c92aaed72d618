#pragma once

#include <string>

namespace nelvo::core {

// The folder under which every settings file, tool table, sequence file and
// parser output lives, with a trailing "/". Fixed on first use (before any
// window exists) and read-only afterwards; created with its parents when
// missing. Every file name built from it simply appends a relative name.
const std::string& AppDataDir();

// The rule AppDataDir follows, from the three variables (null or empty when
// unset): NELVO_APPDATA as it stands, else $XDG_DATA_HOME/Nelvo/ (only an
// absolute XDG_DATA_HOME counts), else $HOME/.local/share/Nelvo/, else the
// bare "Nelvo/" relative to the current folder.
std::string AppDataDirFor(const char* nelvoAppData, const char* xdgDataHome, const char* home);

// Creates the folder and its missing parents, each without group or world
// write permission, since the folder holds G-code that moves the machine.
// A failure is reported ("Exception message = " + the error text) and gives
// false; the program goes on without the folder.
bool CreateAppDataDir(const std::string& dir);

}  // namespace nelvo::core
