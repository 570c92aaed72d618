/*
 * Loads and stores the settings of the isel reader in an ini file. ReadIni and WriteIni take path
 * and section from the same two places, so they cannot drift apart. Standard exceptions are
 * reported and become the result 1, which lets callers go on with the values they have.
 */
#include "import/IselSettings.h"

#include <exception>

#include "core/AppDataDir.h"
#include "import/IselReader.h"
#include "platform/ErrorReport.h"
#include "platform/IniFile.h"

namespace nelvo::import {

// The name is appended as it is, so the folder must come with its closing separator.
std::string IselSettingsFile() {
  return core::AppDataDir() + "IselFileReader.ini";
}

int32_t TIselReader::ReadIni(const std::string& /*fileName*/) {
  try {
    const platform::IniFile ini = platform::OpenIniFile(IselSettingsFile());
    const char* section = cIselSettingsSection;
    // A missing key gives an empty name, which replaces the initial "not specified".
    mInFileName = ini.ReadString(section, "InFilename", "");
    mOutFileName = ini.ReadString(section, "OutFilename", "");
    mLineNumberIncrement =
        static_cast<uint32_t>(ini.ReadInteger(section, "LineNumberIncrement", 10));
    // Here a missing key keeps the present value.
    mAddLineNumber = ini.ReadBool(section, "AddLineNumber", mAddLineNumber);
  } catch (const std::exception& e) {
    platform::ReportError(e.what());
    return 1;
  }
  return 0;
}

int32_t TIselReader::WriteIni(const std::string& /*fileName*/) const {
  try {
    platform::IniFile ini = platform::OpenIniFile(IselSettingsFile());
    const char* section = cIselSettingsSection;
    ini.WriteString(section, "InFilename", mInFileName);
    ini.WriteString(section, "OutFilename", mOutFileName);
    ini.WriteString(section, "DecimalSeparator", std::string(1, DecimalPoint(mDecimalPointIdx)));
    ini.WriteInteger(section, "LineNumberIncrement", static_cast<int32_t>(mLineNumberIncrement));
    ini.WriteBool(section, "AddLineNumber", mAddLineNumber);
    // Kept inside the try block, so a failure while saving is reported like one while opening.
    ini.UpdateFile();
  } catch (const std::exception& e) {
    platform::ReportError(e.what());
    return 1;
  }
  return 0;
}

}  // namespace nelvo::import
