#pragma once

#include <string>

#include "platform/IniFile.h"

namespace nelvo::machine {

// The pendant's settings file: port, buzzer, key repeat, the jog parameters
// of the four axes and the wheel limits.
inline constexpr const char* HandwheelIniName = "Handwheel.ini";

// The settings file in dir (which ends with "/"). Names differ in case only
// on this system, so a file that the pendant windows wrote as
// "Handwheel.INI" is the same file: the exact name when it exists, else the
// first name equal to it ignoring case, else dir + "Handwheel.ini".
std::string HandwheelIniFileName(const std::string& dir);

// The file as it stands; a missing file reads as empty. A name that exists
// but cannot be read raises EIniFileError, so settings are never lost
// unnoticed.
platform::IniFile OpenHandwheelIni(
    const std::string& fileName,
    platform::IniFile::Unreadable unreadable = platform::IniFile::Unreadable::SetAside);

}  // namespace nelvo::machine
