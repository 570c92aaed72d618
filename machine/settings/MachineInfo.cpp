/*
 * Loads and stores the per-axis travel limits by handing one vector to its own ini methods, inside
 * a wrapper that turns a std::exception into an operator message and -1.
 */
#include "machine/settings/MachineInfo.h"

#include "machine/settings/SettingsReport.h"

namespace nelvo::machine {

namespace {

constexpr const char* cSection = "MachineSettings";
constexpr const char* cKey = "MachineMax";
constexpr double cDefaultTravel = 300.0;  // mm

}  // namespace

int TMachineInfo::ReadIni(const platform::IniFile& Ini) {
  return RunReported("", [&] { return mMachineMax.ReadIni(Ini, cSection, cKey, cDefaultTravel); });
}

int TMachineInfo::WriteIni(platform::IniFile& Ini) const {
  return RunReported("", [&] { return mMachineMax.WriteIni(Ini, cSection, cKey); });
}

}  // namespace nelvo::machine
