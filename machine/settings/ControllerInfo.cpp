/*
 * Loads and saves the controller's settings and gives access to its status, flags and axis
 * resolution. ReadIni and WriteIni hand most groups of settings to RunReported one at a time and
 * gather the failures into a single result. The resolution used at run time comes from the gear
 * ratio, so ReadGear must follow the plain read of the stored resolution. Limits are corrected
 * after they are read, before anything can use them.
 */
#include "machine/settings/ControllerInfo.h"

#include "machine/settings/SettingsReport.h"
#include "platform/Exceptions.h"

namespace nelvo::machine {

namespace {

constexpr const char* cMachine = "MachineSettings";
constexpr const char* cMachineLower = "Machinesettings";  // the same section
constexpr const char* cAutomaticFeed = "AutomaticFeedConfig";
constexpr const char* cLpc = "LPCController";

bool IsAxis(int aAxis) {
  return aAxis >= 0 && aAxis < core::MaxAxis;
}

// A gear value of 0 would make the resolution infinite: the key takes its
// default 1 instead.
bool RepairZeroGear(const platform::IniFile& Ini, std::string_view key, TJogInt32Vector& gear) {
  bool fellBack = false;
  for (int axis = 0; axis < TJogInt32Vector::Count; ++axis) {
    if (gear.mGetValue(axis) != 0)
      continue;
    // The axis number completes the key, so a zero for axis 2 of Nominator is reported as
    // Nominator2.
    ReportInvalidSetting(Ini, cMachine, std::string(key) + std::to_string(axis), "1");
    gear.mSetValue(axis, 1);
    fellBack = true;
  }
  return fellBack;
}

}  // namespace

int WritePtStr(platform::IniFile& ini, std::string_view Key, std::string_view ID, double Value) {
  ini.WriteFloat(Key, ID, Value);  // the settings file always writes reals with "."
  return 0;
}

// Touches the bits in aMask and no others: with flags 0x05 and mask 0x04, disabling gives 0x01 and
// enabling leaves 0x05.
void TControllerInfo::SetFlags(uint32_t aMask, bool aEnable) {
  mFlags = aEnable ? (mFlags | aMask) : (mFlags & ~aMask);
}

int TControllerInfo::SetJogMode(uint8_t aMode) {
  mJogInfo.SetJogMode(aMode);
  return 0;
}

// A bad axis raises an error here, while SetResolution answers it with -1 and leaves the vector as
// it was.
double TControllerInfo::mGetResolution(int aAxis) const {
  if (!IsAxis(aAxis))
    throw platform::ERangeError("Index of Vector Resolution out of bounds");
  return mResolution.GetItem(aAxis);
}

int TControllerInfo::SetResolution(int aAxis, double aValue) {
  if (!IsAxis(aAxis))
    return -1;
  mResolution.SetItem(aAxis, aValue);
  return 0;
}

void TControllerInfo::mSetPauseOnApplicationTimeout(bool Enable) {
  mPauseOnApplicationTimeout = Enable;
}

void TControllerInfo::updateStatus(const TControllerStatus& status, TStatusFields fields) {
  mStatus.UpdateReport(status, fields);
}

// Takes over the status alone; settings such as gear, limits and offsets stay those of this
// object. Copying from itself does nothing.
void TControllerInfo::CopyStatusFrom(const TControllerInfo& other) {
  if (&other != this)
    mStatus.Update(other.Status(), csAllStatus);
}

bool TControllerInfo::ReadGear(const platform::IniFile& Ini) {
  bool fellBack = mGear.Nominator.ReadIni(Ini, cMachine, "Nominator", 1) != 0;
  fellBack |= mGear.Denominator.ReadIni(Ini, cMachine, "Denominator", 1) != 0;
  // The zero repair has to come between reading the gear and the division below, which relies on
  // no denominator being 0. It also relies on the gear vectors covering at least core::MaxAxis
  // axes.
  fellBack |= RepairZeroGear(Ini, "Nominator", mGear.Nominator);
  fellBack |= RepairZeroGear(Ini, "Denominator", mGear.Denominator);
  // The gear ratio is the resolution; the stored resolution only documents it.
  for (int axis = 0; axis < core::MaxAxis; ++axis) {
    // A nominator of 1 and a denominator of 200 give 0.005; without the cast the integer division
    // would give 0.
    mResolution.SetItem(axis, static_cast<double>(mGear.Nominator.mGetValue(axis)) /
                                  mGear.Denominator.mGetValue(axis));
  }
  return fellBack;
}

int TControllerInfo::ReadIni(const platform::IniFile& Ini) {
  bool fellBack = false;
  // Each part runs whatever an earlier one met, so a damaged value never
  // leaves later sections at defaults that the next write would store.
  const auto part = [&](auto&& read) { fellBack |= RunReported("", read) != 0; };

  part([&] { return mJogInfo.ReadIni(Ini); });
  // Must stay ahead of ReadGear: in the other order the stored figures would replace the computed
  // ratios.
  mResolution.ReadIni(Ini, cMachine, "Resolution", 0.001);
  // RunReported's result counts as a failure when it is not 0, so the bool from ReadGear is turned
  // into -1 or 0.
  part([&] { return ReadGear(Ini) ? -1 : 0; });
  mR0.ReadIni(Ini, cMachine, "R0", 0.0);
  mMaxSpeed = Ini.ReadFloat(cMachine, "MaxSpeed", 10000);
  mMaxFeed = Ini.ReadFloat(cMachine, "MaxFeed", 1000);
  mG00Feed = Ini.ReadFloat(cMachine, "G00Feed", 1000);
  mSpeedOverride = Ini.ReadFloat(cMachine, "SpeedOverride", 30);
  ma1 = Ini.ReadFloat(cAutomaticFeed, "a1", 100);
  ma2 = Ini.ReadFloat(cAutomaticFeed, "a2", -100);
  mRadiusError = Ini.ReadFloat(cMachine, "RadiusError", 0.02);
  // A smaller tolerance, zero and negative ones included, is raised to 0.001 without a report, and
  // the result of ReadIni does not show it.
  if (mRadiusError < 0.001)
    mRadiusError = 0.001;
  mApplicationTimeout = static_cast<uint32_t>(Ini.ReadInteger(cLpc, "ApplicationTimeout", 1000));
  if (mMaxSpeed <= 0)
    mMaxSpeed = 10000;
  // The replacement differs from the default of a missing key: no MaxFeed in the file gives 1000,
  // a stored 0 or negative one gives 2000. G00Feed behaves the same way.
  if (mMaxFeed <= 0)
    mMaxFeed = 2000;
  if (mG00Feed <= 0)
    mG00Feed = 2000;
  part([&] { return mJogInfo.ReadIni(Ini); });
  part([&] { return mManualFeedConfig.ReadIni(Ini); });
  part([&] { return mAxisIOGroup.ReadIni(Ini); });
  part([&] { return mWorkPieceGroup.ReadIni(Ini); });
  mActG92Ofs.ReadIni(Ini, cMachineLower, "G92Ofs", 0.0);
  mPauseOnApplicationTimeout = Ini.ReadBool(cLpc, "PauseOnApplicationTimeout", false);
  return fellBack ? -1 : 0;
}

// A part that reports failure does not stop the ones after it, so -1 means that some part failed,
// not that nothing was written.
int TControllerInfo::WriteIni(platform::IniFile& Ini) const {
  bool failed = false;
  const auto part = [&](auto&& write) { failed |= RunReported("", write) != 0; };

  part([&] { return mJogInfo.WriteIni(Ini); });
  mResolution.WriteIni(Ini, cMachine, "Resolution");
  // The next ReadIni computes the resolution from these two vectors, so a value changed through
  // SetResolution alone returns to the gear ratio then.
  part([&] { return mGear.Nominator.WriteIni(Ini, cMachine, "Nominator"); });
  part([&] { return mGear.Denominator.WriteIni(Ini, cMachine, "Denominator"); });
  mR0.WriteIni(Ini, cMachine, "R0");
  WritePtStr(Ini, cMachine, "MaxSpeed", mMaxSpeed);
  WritePtStr(Ini, cMachine, "SpeedOverride", mSpeedOverride);
  WritePtStr(Ini, cMachine, "MaxFeed", mMaxFeed);
  WritePtStr(Ini, cMachine, "G00Feed", mG00Feed);
  Ini.WriteFloat(cMachine, "RadiusError", mRadiusError);
  WritePtStr(Ini, cAutomaticFeed, "a1", ma1);
  WritePtStr(Ini, cAutomaticFeed, "a2", ma2);
  mActG92Ofs.WriteIni(Ini, cMachineLower, "G92Ofs");
  // Reverses the cast in ReadIni, so the stored number survives a read and a write: -1 is held as
  // 4294967295 and written as -1 again.
  Ini.WriteInteger(cLpc, "ApplicationTimeout", static_cast<int32_t>(mApplicationTimeout));
  part([&] { return mManualFeedConfig.WriteIni(Ini); });
  part([&] { return mAxisIOGroup.WriteIni(Ini); });
  part([&] { return mWorkPieceGroup.WriteIni(Ini); });
  Ini.WriteBool(cLpc, "PauseOnApplicationTimeout", mPauseOnApplicationTimeout);
  return failed ? -1 : 0;
}

}  // namespace nelvo::machine
