// The driver's settings file.

#include <cmath>
#include <limits>

#include "machine/pendant/HandWheelDriver.h"
#include "machine/pendant/HandwheelSettings.h"
#include "machine/pendant/PendantProtocol.h"
#include "machine/settings/SettingsReport.h"
#include "platform/FloatText.h"
#include "platform/IniFile.h"
#include "platform/Rounding.h"
#include "platform/Timer.h"

namespace nelvo::machine {

namespace {

constexpr const char* RS232 = "RS232";
constexpr const char* Param = "Param";
constexpr const char* Keys = "Keys";
constexpr const char* Wheel = "WheelDescriptor";

// The file keeps accelerations in mm/s2 and speeds in mm/min; the pendant
// takes micrometres per second (squared).
constexpr double AccelerationScale = 1000.0;
// Example: 700 mm/min × 1000 / 60 = 11666.67, which ReadScaled rounds to 11667 um/s. Both operands
// are doubles, so the quotient keeps its fraction; integer division would give 16 instead of
// 16.67.
constexpr double SpeedScale = 1000.0 / 60.0;

// Reader and writer both build the section name here, so axis 0 is "Descriptor_0" on either path.
std::string DescriptorSection(int axis) {
  return "Descriptor_" + std::to_string(axis);
}

// The spelling is part of the file format: a key spelled otherwise would no longer find the
// multipliers in existing files, and each would fall back to its default.
std::string MultiplierKey(size_t step) {
  return "Mulitplye" + std::to_string(step);
}

// A real of the file scaled to the pendant's unit; one whose scaled value
// does not fit 32 bits takes the default.
int32_t ReadScaled(const platform::IniFile& ini, const std::string& section, const char* key,
                   double defaultValue, double scale) {
  // Scaling and rounding stay in double, so the range can be tested before the cast; casting a
  // double that int32_t cannot hold is undefined. A NaN fails both comparisons and takes the
  // default as well.
  const double scaled = platform::roundEven(ini.ReadFloat(section, key, defaultValue) * scale);
  if (scaled >= std::numeric_limits<int32_t>::min() &&
      scaled <= std::numeric_limits<int32_t>::max()) {
    return static_cast<int32_t>(scaled);
  }
  // The report shows the default in the file's unit, while the returned value is scaled: for "aI"
  // it names 400 and returns 400000.
  ReportInvalidSetting(ini, section, key, platform::FloatToStr(defaultValue));
  return static_cast<int32_t>(platform::roundEven(defaultValue * scale));
}

// The bounds are exactly those of uint16_t, so the cast loses nothing. fellBack only satisfies the
// call; the callers here don't learn whether the default was used.
uint16_t ReadWord(const platform::IniFile& ini, const std::string& section, const std::string& key,
                  uint16_t defaultValue) {
  bool fellBack = false;
  return static_cast<uint16_t>(
      ReadBoundedInteger(ini, section, key, defaultValue, 0, 65535, fellBack));
}

// Inverse of ReadScaled, with the same scale constant for the same key. The stored integer was
// already rounded, so a speed read as 700 mm/min and held as 11667 um/s goes back as 700.02, which
// reads as 11667 again.
void WriteScaled(platform::IniFile& ini, const std::string& section, const char* key, int32_t value,
                 double scale) {
  ini.WriteFloat(section, key, value / scale);
}

// A repeat below 50 ms would flood the controller with jog events.
uint16_t ReadKeyIntervall(const platform::IniFile& ini) {
  // A value that is too short is replaced by the standard interval, not raised to the limit: 49
  // becomes hwdKEY_STD_INTERVALL, 50 stays 50.
  const uint16_t value = ReadWord(ini, Keys, "Intervall", hwdKEY_STD_INTERVALL);
  return value < 50 ? hwdKEY_STD_INTERVALL : value;
}

}  // namespace

// Fills the descriptor from the axis's section. Returns 1 without touching it when there is no
// file, otherwise 2, even if single entries fell back to defaults. CurrentMultiplyer is not part
// of the file and keeps its value.
int THandWheelDriver::ReadAxisDescriptor(int Axis, TNHWAxisDescriptor& Descriptor,
                                         const platform::IniFile* Ini) {
  if (Ini == nullptr) {
    return 1;
  }
  const std::string section = DescriptorSection(Axis);
  Descriptor.aI = ReadScaled(*Ini, section, "aI", 400, AccelerationScale);
  Descriptor.aII = ReadScaled(*Ini, section, "aII", 700, AccelerationScale);
  Descriptor.vI = ReadScaled(*Ini, section, "vI", 700, SpeedScale);
  Descriptor.vII = ReadScaled(*Ini, section, "vII", 700, SpeedScale);
  Descriptor.vIII = ReadScaled(*Ini, section, "vIII", 700, SpeedScale);
  Descriptor.dvUpMax = ReadScaled(*Ini, section, "dvUpMax", 700, SpeedScale);
  Descriptor.dvDownMax = ReadScaled(*Ini, section, "dvDownMax", 700, SpeedScale);
  // Unlike the other entries, the default is what the descriptor already holds, so a file without
  // this key leaves the resolution unchanged. The caller must therefore pass a descriptor with a
  // meaningful value in it.
  Descriptor.Resolution = ReadWord(*Ini, section, "Resolution", Descriptor.Resolution);
  // Defaults by jog step: without its key, step 0 or 1 gets 1, step 2 gets 4 and step 3 gets 40.
  static constexpr std::array<uint16_t, 4> Multipliers{1, 1, 4, 40};
  for (size_t step = 0; step < Multipliers.size(); ++step) {
    Descriptor.JoggMultiplyer[step] =
        ReadWord(*Ini, section, MultiplierKey(step), Multipliers[step]);
  }
  return 2;
}

// Counterpart of ReadAxisDescriptor with the same keys, scales and return codes. It only sets
// values in Ini; calling UpdateFile is left to the caller, as WriteIniFile does once after all
// axes.
int THandWheelDriver::WriteAxisDescriptor(int Axis, const TNHWAxisDescriptor& Descriptor,
                                          platform::IniFile* Ini) {
  if (Ini == nullptr) {
    return 1;
  }
  const std::string section = DescriptorSection(Axis);
  WriteScaled(*Ini, section, "aI", Descriptor.aI, AccelerationScale);
  WriteScaled(*Ini, section, "aII", Descriptor.aII, AccelerationScale);
  WriteScaled(*Ini, section, "vI", Descriptor.vI, SpeedScale);
  WriteScaled(*Ini, section, "vII", Descriptor.vII, SpeedScale);
  WriteScaled(*Ini, section, "vIII", Descriptor.vIII, SpeedScale);
  WriteScaled(*Ini, section, "dvUpMax", Descriptor.dvUpMax, SpeedScale);
  WriteScaled(*Ini, section, "dvDownMax", Descriptor.dvDownMax, SpeedScale);
  Ini->WriteInteger(section, "Resolution", Descriptor.Resolution);
  for (size_t step = 0; step < Descriptor.JoggMultiplyer.size(); ++step) {
    Ini->WriteInteger(section, MultiplierKey(step), Descriptor.JoggMultiplyer[step]);
  }
  return 2;
}

// Returns 1 and leaves the descriptor alone without a file, otherwise 2. The limits are raw 16-bit
// values without scaling. Their order is not checked, and by default ValMinRight (512) lies above
// ValMaxRight (120), so "Min" must not be taken as the smaller number.
int THandWheelDriver::ReadWheelDescriptor(TNHWWheelDescriptor& Descriptor,
                                          const platform::IniFile* Ini) {
  if (Ini == nullptr) {
    return 1;
  }
  Descriptor.ValMinRight = ReadWord(*Ini, Wheel, "ValMinRight", 512);
  Descriptor.ValMaxRight = ReadWord(*Ini, Wheel, "ValMaxRight", 120);
  Descriptor.ValMinLeft = ReadWord(*Ini, Wheel, "ValMinLeft", 120);
  Descriptor.ValMaxLeft = ReadWord(*Ini, Wheel, "ValMaxLeft", 512);
  return 2;
}

// Uses the keys and return codes of ReadWheelDescriptor and, like WriteAxisDescriptor, leaves
// UpdateFile to the caller.
int THandWheelDriver::WriteWheelDescriptor(const TNHWWheelDescriptor& Descriptor,
                                           platform::IniFile* Ini) {
  if (Ini == nullptr) {
    return 1;
  }
  Ini->WriteInteger(Wheel, "ValMinRight", Descriptor.ValMinRight);
  Ini->WriteInteger(Wheel, "ValMaxRight", Descriptor.ValMaxRight);
  Ini->WriteInteger(Wheel, "ValMinLeft", Descriptor.ValMinLeft);
  Ini->WriteInteger(Wheel, "ValMaxLeft", Descriptor.ValMaxLeft);
  return 2;
}

// Passes on the very name the overload compares with, so the driver's own file is opened with
// SetAside.
void THandWheelDriver::ReadIniFile() {
  ReadIniFile(HandwheelIniFileName(mAppDataDir));
}

void THandWheelDriver::ReadIniFile(const std::string& Filename) {
  // Remembered before the settings are applied, so that the last statement can put the timer back
  // as the caller had it, running or stopped.
  const bool polling = mTimer->Enabled();
  // A file the operator opened is his: refused, never moved aside.
  const auto unreadable = Filename == HandwheelIniFileName(mAppDataDir)
                              ? platform::IniFile::Unreadable::SetAside
                              : platform::IniFile::Unreadable::Refuse;
  RunReported("", [&] {
    // Opened before any member is assigned: if this raises, port, flags and descriptors all keep
    // their previous values.
    const platform::IniFile ini = OpenHandwheelIni(Filename, unreadable);
    SetCom(ini.ReadString(RS232, "Comport", DefaultHandWheelPort));
    mInvertRTS = ini.ReadBool(RS232, "InvertRTS", stdNHWInvertRTS);
    mBuzzerEnabled = ini.ReadBool(Param, "Buzzer", true);
    mKeyIntervall = ReadKeyIntervall(ini);
    // The results need no check here, because the only failure code stands for a null file and
    // &ini is never null.
    for (int axis = 0; axis < MAX_AXIS; ++axis) {
      ReadAxisDescriptor(axis, mNHWAxisDescriptor[static_cast<size_t>(axis)], &ini);
    }
    ReadWheelDescriptor(mNHWWheelDescriptor, &ini);
  });
  mTimer->SetEnabled(polling);
}

void THandWheelDriver::WriteIniFile() {
  WriteIniFile(HandwheelIniFileName(mAppDataDir));
}

// Opens the file as it stands and sets the driver's values over it. Axis 0 is requested from the
// pendant before the file is opened; the other axes go out as the driver holds them.
void THandWheelDriver::WriteIniFile(const std::string& Filename) {
  GetAxisDescriptor(0, rwRAM, mNHWAxisDescriptor[0]);
  RunReported("", [&] {
    platform::IniFile ini = OpenHandwheelIni(Filename);
    ini.WriteString(RS232, "Comport", ComPort());
    ini.WriteBool(RS232, "InvertRTS", mInvertRTS);
    // What the operator chose, not the last state of a pendant that may
    // never have answered.
    ini.WriteBool(Param, "Buzzer", mBuzzerEnabled);
    ini.WriteInteger(Keys, "Intervall", mKeyIntervall);
    for (int axis = 0; axis < MAX_AXIS; ++axis) {
      WriteAxisDescriptor(axis, mNHWAxisDescriptor[static_cast<size_t>(axis)], &ini);
    }
    // Comes after all sections are set, so that a single update covers them together.
    ini.UpdateFile();
  });
}

}  // namespace nelvo::machine
