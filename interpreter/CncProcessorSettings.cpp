#include <filesystem>
#include <string>

#include "core/AppDataDir.h"
#include "interpreter/CncProcessor.h"
#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"

// The interpreter's settings file "CamProcessor.ini".
namespace nelvo::interp {

namespace {

constexpr const char* Section = "CamProcessorSettings";

std::string SettingsFileName() {
  return core::AppDataDir() + "CamProcessor" + ".ini";
}

// Writes the three keys, keeping whatever else the file holds.
void StoreSettings(const std::string& name, bool arcApproximation, double safetyZUp) {
  platform::IniFile ini = platform::OpenIniFile(name);
  ini.WriteFloat(Section, "ArcApproximationError", 0.01);
  ini.WriteBool(Section, "ArcApproximation", arcApproximation);
  ini.WriteFloat(Section, "SafetyZUp", safetyZUp);
  ini.UpdateFile();
}

}  // namespace

int32_t TCncProcessor::ReadConfiguration() {
  mArcApproximation = true;
  try {
    const std::string name = SettingsFileName();
    std::error_code error;
    if (std::filesystem::exists(name, error)) {
      const platform::IniFile ini = platform::OpenIniFile(name);
      mArcApproximation = ini.ReadBool(Section, "ArcApproximation", false);
      mSafetyZUp = ini.ReadFloat(Section, "SafetyZUp", 5.0);
    } else {
      StoreSettings(name, mArcApproximation, mSafetyZUp);
    }
  } catch (const std::exception& e) {
    platform::ReportError(e.what());
    return -1;
  }
  return Generators.ReadSettings();
}

int32_t TCncProcessor::WriteIniFile() {
  int32_t result = 0;
  try {
    StoreSettings(SettingsFileName(), mArcApproximation, mSafetyZUp);
  } catch (const std::exception& e) {
    platform::ReportError(e.what());
    result = 1;
  }
  // The generators' files are written even when ours could not be: the
  // knife settings of the dialog would otherwise be lost at shut-down.
  return Generators.WriteSettings() != 0 ? 1 : result;
}

}  // namespace nelvo::interp
