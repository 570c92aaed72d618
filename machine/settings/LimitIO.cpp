/*
 * Loads and stores the limit switch settings of the four axes and answers questions about all
 * switches at once. TAxisIOGroup owns the axes, and each TAxisIO passes its minimum and maximum
 * switch a key prefix. A switch reads its keys in layers: TLimitIO calls TCaptureIO, which calls
 * TIO, and each layer adds its own items and hands on the result of the layer below. Results are 0
 * or -1 and are joined with |, so one fallback marks the whole read.
 */
#include "machine/settings/LimitIO.h"

#include <utility>

#include "machine/settings/SettingsReport.h"
#include "platform/Exceptions.h"

namespace nelvo::machine {

namespace {

// The trailing dot is part of the axis name and separates it from the switch name in the keys.
constexpr std::array<const char*, TAxisIOGroup::AxisCount> cAxisNames{"xAxis.", "yAxis.", "zAxis.",
                                                                      "aAxis."};

bool IsAxisIndex(int index) {
  return index >= 0 && index < TAxisIOGroup::AxisCount;
}

constexpr const char* cExceptionText = "Exception in reading limit switches from ini file = ";

}  // namespace

// --- TIO --------------------------------------------------------------------

TIO::TIO(std::string AName) : mName(std::move(AName)) {}

// Prefix, switch name and item are joined as they stand, so a prefix must bring its own separator:
// "xAxis." before the name, ".Invert" after it.
std::string TIO::Key(std::string_view AKeyPref, std::string_view item) const {
  return std::string(AKeyPref) + mName + std::string(item);
}

int TIO::ReadIni(const platform::IniFile& Ini) {
  return ReadIni(Ini, cLimitSwitchSection, "");
}

int TIO::WriteIni(platform::IniFile& Ini) const {
  return WriteIni(Ini, cLimitSwitchSection, "");
}

int TIO::ReadIni(const platform::IniFile& Ini, std::string_view ASection,
                 std::string_view AKeyPref) {
  bool fellBack = false;
  // The bounds 0..255 keep the cast to uint8_t from cutting off digits of the channel number; a
  // fallback turns the result into -1.
  mChannelNo = static_cast<uint8_t>(
      ReadBoundedInteger(Ini, ASection, Key(AKeyPref, ".ChannelNo"), 0, 0, 255, fellBack));
  mInvertDef = Ini.ReadBool(ASection, Key(AKeyPref, ".Invert"), false);
  // The loaded value is kept twice: mInvert is the working copy, and WriteIni stores mInvertDef,
  // so a differing mInvert does not reach the file. The axis locks of TLimitIO follow the same
  // rule.
  mInvert = mInvertDef;
  mEnabled = Ini.ReadBool(ASection, Key(AKeyPref, ".Enabled"), false);
  return fellBack ? -1 : 0;
}

int TIO::WriteIni(platform::IniFile& Ini, std::string_view ASection,
                  std::string_view AKeyPref) const {
  Ini.WriteInteger(ASection, Key(AKeyPref, ".ChannelNo"), mChannelNo);
  Ini.WriteBool(ASection, Key(AKeyPref, ".Invert"), mInvertDef);
  Ini.WriteBool(ASection, Key(AKeyPref, ".Enabled"), mEnabled);
  return 0;
}

// --- TCaptureIO -------------------------------------------------------------

TCaptureIO::TCaptureIO(std::string AName) : TIO(std::move(AName)) {
  ResetCaptureInfo();
}

void TCaptureIO::ResetCaptureInfo() {
  mCaptureTriggerEdge = false;
  mCaptured = false;
  mCapture = false;
  mPosition = 0;
}

// Loads only the trigger edge and the capture request. mCaptured and mPosition are not settings
// and keep their values until ResetCaptureInfo.
int TCaptureIO::ReadIni(const platform::IniFile& Ini, std::string_view ASection,
                        std::string_view AKeyPref) {
  const int result = TIO::ReadIni(Ini, ASection, AKeyPref);
  mCaptureTriggerEdge = Ini.ReadBool(ASection, Key(AKeyPref, ".CaptureTrigEdge"), false);
  mCapture = Ini.ReadBool(ASection, Key(AKeyPref, ".Capture"), false);
  return result;
}

int TCaptureIO::WriteIni(platform::IniFile& Ini, std::string_view ASection,
                         std::string_view AKeyPref) const {
  const int result = TIO::WriteIni(Ini, ASection, AKeyPref);
  Ini.WriteBool(ASection, Key(AKeyPref, ".CaptureTrigEdge"), mCaptureTriggerEdge);
  Ini.WriteBool(ASection, Key(AKeyPref, ".Capture"), mCapture);
  return result;
}

// --- TLimitIO ---------------------------------------------------------------

TLimitIO::TLimitIO(std::string AName) : TCaptureIO(std::move(AName)) {}

int TLimitIO::ReadIni(const platform::IniFile& Ini, std::string_view ASection,
                      std::string_view AKeyPref) {
  const int result = TCaptureIO::ReadIni(Ini, ASection, AKeyPref);
  mAxisLockNegDef = Ini.ReadBool(ASection, Key(AKeyPref, ".AxisLockNeg"), false);
  mAxisLockNeg = mAxisLockNegDef;
  mAxisLockPosDef = Ini.ReadBool(ASection, Key(AKeyPref, ".AxisLockPos"), false);
  mAxisLockPos = mAxisLockPosDef;
  return result;
}

int TLimitIO::WriteIni(platform::IniFile& Ini, std::string_view ASection,
                       std::string_view AKeyPref) const {
  const int result = TCaptureIO::WriteIni(Ini, ASection, AKeyPref);
  Ini.WriteBool(ASection, Key(AKeyPref, ".AxisLockNeg"), mAxisLockNegDef);
  Ini.WriteBool(ASection, Key(AKeyPref, ".AxisLockPos"), mAxisLockPosDef);
  return result;
}

// --- TAxisIO ----------------------------------------------------------------

TAxisIO::TAxisIO(std::string AName) : mName(std::move(AName)) {}

// Leaves the axis name out of the keys, so it does not find what the overload with section and
// prefix wrote. The group uses that overload, which keeps the axes apart.
int TAxisIO::ReadIni(const platform::IniFile& Ini) {
  return ReadSwitches(Ini, cLimitSwitchSection, "");
}

int TAxisIO::WriteIni(platform::IniFile& Ini) const {
  return WriteSwitches(Ini, cLimitSwitchSection, "");
}

int TAxisIO::ReadIni(const platform::IniFile& Ini, std::string_view ASection,
                     std::string_view AKeyPref) {
  return ReadSwitches(Ini, ASection, std::string(AKeyPref) + mName);
}

int TAxisIO::WriteIni(platform::IniFile& Ini, std::string_view ASection,
                      std::string_view AKeyPref) const {
  return WriteSwitches(Ini, ASection, std::string(AKeyPref) + mName);
}

int TAxisIO::ReadSwitches(const platform::IniFile& Ini, std::string_view section,
                          std::string_view prefix) {
  return RunReported(cExceptionText, [&] {
    // The separate statement fixes the order, minimum before maximum, which the operands of |
    // would not. Both switches are read even when the first gives -1; only an exception from the
    // first skips the second.
    const int min = mLimitMin.ReadIni(Ini, section, prefix);
    return min | mLimitMax.ReadIni(Ini, section, prefix);
  });
}

int TAxisIO::WriteSwitches(platform::IniFile& Ini, std::string_view section,
                           std::string_view prefix) const {
  return RunReported(cExceptionText, [&] {
    const int min = mLimitMin.WriteIni(Ini, section, prefix);
    return min | mLimitMax.WriteIni(Ini, section, prefix);
  });
}

// --- TAxisIOGroup -----------------------------------------------------------

TAxisIOGroup::TAxisIOGroup(std::string AName) : mName(std::move(AName)) {
  for (size_t i = 0; i < mAxis.size(); ++i)
    mAxis[i] = std::make_unique<TAxisIO>(cAxisNames[i]);
}

TAxisIO& TAxisIOGroup::GetAxis(int Index) {
  // Shares the range check of the const overload; the cast only takes off the const that as_const
  // added.
  return const_cast<TAxisIO&>(std::as_const(*this).GetAxis(Index));
}

const TAxisIO& TAxisIOGroup::GetAxis(int Index) const {
  if (!IsAxisIndex(Index))
    throw platform::ERangeError("access to undefined Axus");
  return *mAxis[static_cast<size_t>(Index)];
}

// Takes ownership of Value and hands the former axis back; if the caller drops it, references from
// GetAxis to it dangle. On an error the slot stays unchanged, but the axis passed in is destroyed
// with the parameter. Refusing null matters because the other methods dereference the slots
// unchecked. The new axis is stored under its own name, not that of the slot.
std::unique_ptr<TAxisIO> TAxisIOGroup::SetAxis(int index, std::unique_ptr<TAxisIO> Value) {
  if (!IsAxisIndex(index) || !Value)
    throw platform::ERangeError("access to undefined Axis");
  return std::exchange(mAxis[static_cast<size_t>(index)], std::move(Value));
}

// Stops at the first switch that passes the test, taking the minimum before the maximum of each
// axis.
template <typename F>
bool TAxisIOGroup::AnySwitch(F test) const {
  for (const auto& axis : mAxis) {
    if (test(axis->LimitMin()) || test(axis->LimitMax()))
      return true;
  }
  return false;
}

bool TAxisIOGroup::AnyMinMaxLocked() const {
  return AnySwitch([](const TLimitIO& s) {
    // All three conditions must hold on the same switch: one that is enabled with State() true but
    // locks neither direction does not count.
    return s.Enabled() && s.State() && (s.AxisLockNeg() || s.AxisLockPos());
  });
}

bool TAxisIOGroup::CaptureSucceeded() const {
  // True when no switch still waits for its capture, so also when none was requested. With two
  // requested and one captured it is false. Enabled() plays no part.
  return !AnySwitch([](const TLimitIO& s) { return s.Capture() && !s.Captured(); });
}

int TAxisIOGroup::ReadIni(const platform::IniFile& Ini) {
  int result = 0;
  // |= calls ReadIni for every axis even after a -1, where a short-circuit || would leave the
  // remaining axes unread.
  for (auto& axis : mAxis)
    result |= axis->ReadIni(Ini, cLimitSwitchSection, "");
  return result;
}

int TAxisIOGroup::WriteIni(platform::IniFile& Ini) const {
  int result = 0;
  for (const auto& axis : mAxis)
    result |= axis->WriteIni(Ini, cLimitSwitchSection, "");
  return result;
}

}  // namespace nelvo::machine
