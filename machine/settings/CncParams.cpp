/*
 * Loads and stores the machine parameters and answers which turret holds a tool place. ReadIni
 * takes the turret count first, then ReadTurrets fills the table and adds up mToolCount. The two
 * lookups find a place by running a sum over the turrets' tool counts, so changing one turret's
 * count shifts the places of all turrets after it.
 */
#include "machine/settings/CncParams.h"

#include "core/SerialPortName.h"
#include "machine/settings/SettingsReport.h"
#include "platform/Exceptions.h"

namespace nelvo::machine {

namespace {

constexpr const char* cRs232 = "RS232";
constexpr const char* cMachine = "MachineSettings";
constexpr const char* cSimulator = "Simulator";

// Guards the casts to size_t below, where a negative number would become a huge index.
bool IsTurret(int32_t TurretNo) {
  return TurretNo >= 0 && TurretNo < MAX_TURRET_COUNT;
}

// "Turret00" .. "Turret03".
std::string TurretSection(int32_t n) {
  return "Turret0" + std::to_string(n);
}

// A stepper level is a byte; another value takes the key's default.
uint8_t ReadLevel(const platform::IniFile& Ini, const char* key, uint8_t defaultValue,
                  bool& fellBack) {
  return static_cast<uint8_t>(
      ReadBoundedInteger(Ini, cMachine, key, defaultValue, 0, 255, fellBack));
}

}  // namespace

// Created with the object, so OldCI can dereference it without a test.
TCncParams::TCncParams() : mOldControllerInfo(std::make_unique<TControllerInfo>()) {}

TCncParams::~TCncParams() = default;

// Resolved at each call and not stored, so a changed port name counts from the next call on.
std::string TCncParams::ComPortDevice() const {
  return core::ResolvePortName(mComSettings.ComPort);
}

std::string TCncParams::SimulatorPortDevice() const {
  return core::ResolvePortName(mSimulatorInfo.Port);
}

// The limit applies to this turret alone: four turrets of 64 places each are accepted. mToolCount
// is not adjusted here; ReadTurrets computes it.
int TCncParams::SetTurretToolCount(int32_t TurretNo, int32_t ToolCount) {
  if (!IsTurret(TurretNo) || ToolCount > MAX_TOOL_COUNT)
    return 1;
  Turret[static_cast<size_t>(TurretNo)].ToolCount = ToolCount;
  return 0;
}

int TCncParams::SetTurretMode(int32_t TurretNo, bool ManualControl) {
  if (!IsTurret(TurretNo) || mToolCount > MAX_TOOL_COUNT)
    return 1;
  Turret[static_cast<size_t>(TurretNo)].ManualTurret = ManualControl;
  return 0;
}

// The cap keeps the loop in GetTurretMode inside the table.
void TCncParams::mSetTurretCount(int32_t count) {
  mTurretCount = count > MAX_TURRET_COUNT ? MAX_TURRET_COUNT : count;
}

// With 8 places in turret 0, 4 in turret 1 and none elsewhere, place 7 gives 0 and place 8 gives
// 1, since 8 < 12. Place 12 is in no turret and gives 0 as well, so a result of 0 does not prove
// that turret 0 holds the place.
int32_t TCncParams::GetTurretIndex(int32_t aTool) const {
  if (aTool < 0) {
    throw platform::ERangeError("mTool out of bounds, value of Tool=" + std::to_string(aTool));
  }
  // 64 bits, so four int32_t counts cannot overflow the sum.
  int64_t sum = 0;
  for (int32_t n = 0; n < MAX_TURRET_COUNT; ++n) {
    sum += Turret[static_cast<size_t>(n)].ToolCount;
    if (aTool < sum)
      return n;
  }
  return 0;
}

// Searches the turrets in use, where GetTurretIndex searches the whole table. With counts 8 and 4
// but one turret in use, place 9 gives true here whatever turret 1's flag says, while
// GetTurretIndex gives 1.
bool TCncParams::GetTurretMode(int32_t ToolNumber) const {
  int64_t sum = 0;
  for (int32_t n = 0; n < mTurretCount; ++n) {
    const TTurretInfo& turret = Turret[static_cast<size_t>(n)];
    sum += turret.ToolCount;
    if (sum > ToolNumber)
      return turret.ManualTurret;
  }
  return true;
}

// Reads all four sections whatever the turret count is, so turrets not in use keep their data when
// WriteIni stores the table.
bool TCncParams::ReadTurrets(const platform::IniFile& Ini) {
  bool fellBack = false;
  mToolCount = 0;
  for (int32_t n = 0; n < MAX_TURRET_COUNT; ++n) {
    const std::string section = TurretSection(n);
    TTurretInfo& turret = Turret[static_cast<size_t>(n)];
    if (SetTurretToolCount(n, Ini.ReadInteger(section, "ToolCount", 0)) != 0) {
      ReportInvalidSetting(Ini, section, "ToolCount", "0");
      // The refused call left the previous count standing, so it is cleared here to match the
      // reported default.
      turret.ToolCount = 0;
      fellBack = true;
    }
    const bool manual = Ini.ReadBool(section, "ManualTurret", true);
    // mToolCount holds the turrets before this one. With 40 places in each of the first two,
    // turret 1 is checked against 40 and accepted, and turret 2 is refused at 80.
    SetTurretMode(n, manual);
    mToolCount += turret.ToolCount;
    // The flag is the operator's even when the table is too full to take it.
    turret.ManualTurret = manual;
  }
  return fellBack;
}

int TCncParams::ReadIni(const platform::IniFile& Ini) {
  bool fellBack = false;
  mComSettings.Baudrate = Ini.ReadInteger(cRs232, "Baudrate", 115200);
  mComSettings.ComPort = Ini.ReadString(cRs232, "Comport", "COM5");
  mResolutionAux.ReadIni(Ini, cMachine, "ResolutionAux", 0.01);
  IMaxActiveHigh = ReadLevel(Ini, "ImaxActiveHigh", 0, fellBack);
  EnableActiveHigh = ReadLevel(Ini, "EnableActiveHigh", 0, fellBack);
  HalfStepActiveHigh = ReadLevel(Ini, "HalfStepActiveHigh", 0, fellBack);
  FullStepOn = ReadLevel(Ini, "FullStepOn", 1, fellBack);
  mHighSpeed = Ini.ReadBool("Communication", "HighSpeed", false);
  mWithLAHB = Ini.ReadBool(cMachine, "LAHB", true);
  mAnimAtion = Ini.ReadBool("Animation", "Animation", true);
  mSetTurretCount(Ini.ReadInteger("Turret", "TurretCount", 1));
  // The |= runs ReadTurrets even after a level fell back; a short-circuiting || would skip the
  // turret table.
  fellBack |= ReadTurrets(Ini);
  mSimulatorInfo.Port = Ini.ReadString(cSimulator, "Port", "COM2");
  mCloseAfterCompilation = Ini.ReadBool("Menusettings", "mnuCloseAfterCompilation", true);
  mHandwheelInstalled = Ini.ReadBool("Handwheel", "installed", false);
  return fellBack ? -1 : 0;
}

// Keys that ReadIni takes but this does not write, such as HighSpeed, keep whatever value Ini
// already holds.
int TCncParams::WriteIni(platform::IniFile& Ini) const {
  Ini.WriteInteger(cRs232, "Baudrate", mComSettings.Baudrate);
  Ini.WriteString(cRs232, "Comport", mComSettings.ComPort);
  mResolutionAux.WriteIni(Ini, cMachine, "ResolutionAux");
  Ini.WriteInteger(cMachine, "FullStepOn", FullStepOn);
  Ini.WriteBool(cMachine, "LAHB", mWithLAHB);
  Ini.WriteBool("Animation", "Animation", mAnimAtion);
  Ini.WriteBool("Menusettings", "mnuCloseAfterCompilation", mCloseAfterCompilation);
  Ini.WriteString(cSimulator, "Port", mSimulatorInfo.Port);
  Ini.WriteInteger("Turret", "TurretCount", mTurretCount);
  for (int32_t n = 0; n < MAX_TURRET_COUNT; ++n) {
    const TTurretInfo& turret = Turret[static_cast<size_t>(n)];
    Ini.WriteInteger(TurretSection(n), "ToolCount", turret.ToolCount);
    Ini.WriteBool(TurretSection(n), "ManualTurret", turret.ManualTurret);
  }
  Ini.WriteBool("Handwheel", "installed", mHandwheelInstalled);
  return 0;
}

}  // namespace nelvo::machine
