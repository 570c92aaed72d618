/*
 * Finds the pendant's settings file in a directory whatever the case of its name, and opens a
 * named file with the caller's choice for unreadable ones.
 */
#include "machine/pendant/HandwheelSettings.h"

#include "platform/FileNameCase.h"

namespace nelvo::machine {

std::string HandwheelIniFileName(const std::string& dir) {
  return platform::FindFileIgnoringCase(dir, HandwheelIniName);
}

platform::IniFile OpenHandwheelIni(const std::string& fileName,
                                   platform::IniFile::Unreadable unreadable) {
  return platform::OpenIniFile(fileName, unreadable);
}

}  // namespace nelvo::machine
