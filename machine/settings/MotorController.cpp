/*
 * Keeps the active-high flags of the enable, clock and direction outputs and moves them to and
 * from the settings file. Reading and writing each run as one reported step, so the first
 * exception ends the whole pass and the keys after it are left alone. Indexed access goes through
 * one range check.
 */
#include "machine/settings/MotorController.h"

#include <string>

#include "machine/settings/SettingsReport.h"
#include "platform/Exceptions.h"

namespace nelvo::machine {

namespace {

constexpr const char* cSection = "MotorControllerInfo";

size_t CheckedAxis(int Index) {
  // Negative values are refused before the cast, which would turn them into huge indexes.
  if (Index < 0 || Index >= cMAX_AXES) {
    throw platform::ERangeError("Index of motor axis out of range");
  }
  return static_cast<size_t>(Index);
}

// Index 2 gives "ClkActiveHigh[2]"; reading and writing both build their keys here, so a change of
// format would orphan values already stored.
std::string AxisKey(const char* name, size_t i) {
  return std::string(name) + "[" + std::to_string(i) + "]";
}

}  // namespace

bool TMotorController::mGetClkValue(int Index) const {
  return mClkActiveHigh[CheckedAxis(Index)];
}

bool TMotorController::mGetDirValue(int Index) const {
  return mDirActiveHigh[CheckedAxis(Index)];
}

void TMotorController::SetClkActiveHigh(int Index, bool value) {
  mClkActiveHigh[CheckedAxis(Index)] = value;
}

void TMotorController::SetDirActiveHigh(int Index, bool value) {
  mDirActiveHigh[CheckedAxis(Index)] = value;
}

int TMotorController::ReadIni(const platform::IniFile& Ini) {
  return RunReported("", [&] {
    mEnableActiveHigh = Ini.ReadBool(cSection, "EnableActiveHigh", true);
    for (size_t i = 0; i < cMAX_AXES; ++i) {
      mClkActiveHigh[i] = Ini.ReadBool(cSection, AxisKey("ClkActiveHigh", i), true);
      mDirActiveHigh[i] = Ini.ReadBool(cSection, AxisKey("DirActiveHigh", i), true);
    }
  });
}

int TMotorController::WriteIni(platform::IniFile& Ini) const {
  return RunReported("", [&] {
    Ini.WriteBool(cSection, "EnableActiveHigh", mEnableActiveHigh);
    for (size_t i = 0; i < cMAX_AXES; ++i) {
      Ini.WriteBool(cSection, AxisKey("ClkActiveHigh", i), mClkActiveHigh[i]);
      Ini.WriteBool(cSection, AxisKey("DirActiveHigh", i), mDirActiveHigh[i]);
    }
  });
}

}  // namespace nelvo::machine
