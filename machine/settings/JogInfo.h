#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/IniFile.h"

namespace nelvo::machine {

// Jog modes 0..2 have steps; mode MAX_JOG_MODES is "off".
inline constexpr uint8_t MAX_JOG_MODES = 3;

// Four integers x, y, z, a kept under the keys Key + "0" .. Key + "3".
class TJogInt32Vector {
public:
  static constexpr int Count = 4;

  TJogInt32Vector() = default;
  TJogInt32Vector(int32_t ax, int32_t ay, int32_t az, int32_t aa) : mValue{ax, ay, az, aa} {}
  // A copy of aVec; all zero when aVec is missing.
  explicit TJogInt32Vector(const TJogInt32Vector* aVec);

  void Assign(int32_t ax, int32_t ay, int32_t az, int32_t aa) { mValue = {ax, ay, az, aa}; }
  void Assign(const TJogInt32Vector& aVec) { mValue = aVec.mValue; }
  void clear() { mValue = {}; }

  // Index 0..3; another raises "Index of vector out of range".
  int32_t mGetValue(int Index) const;
  void mSetValue(int Index, int32_t value);
  int32_t operator[](int Index) const { return mGetValue(Index); }

  // Results 0, or -1 after an error that was shown to the operator; values
  // read before it stay.
  int ReadIni(const platform::IniFile& Ini, std::string_view Group, std::string_view Key,
              int32_t DefaultValue);
  int WriteIni(platform::IniFile& Ini, std::string_view Group, std::string_view Key) const;

  friend bool operator==(const TJogInt32Vector&, const TJogInt32Vector&) = default;

private:
  std::array<int32_t, Count> mValue{};
};

// The step-wise jog modes with their steps per axis and captions, the mode
// selected and whether jogging is on. Section "JogInfo"; the off mode is
// never stored.
class TJogInfo {
public:
  TJogInfo();
  TJogInfo(const TJogInfo&) = delete;
  TJogInfo& operator=(const TJogInfo&) = delete;

  // Results 0, or -1 when a part could not be read or written.
  int ReadIni(const platform::IniFile& Ini);
  int WriteIni(platform::IniFile& Ini) const;

  // 0 for a mode above 2 or an axis above 3.
  int32_t StepValue(int Mode, int Axis) const;
  // 1 for a mode above 2, 2 for an axis above 3 (nothing changes), else 0.
  int SetStepValue(int Mode, int Axis, uint16_t Value);
  // The step of the selected mode; 0 in the off mode and for an axis above 3.
  int32_t mGetSelValue(int Axis) const;
  int32_t SelValue(int Axis) const { return mGetSelValue(Axis); }

  // Selects aMode and switches jogging on for a mode with steps, off else.
  void SetJogMode(uint8_t aMode);
  // 0 -> 1 -> 2 -> off -> 0; Enabled stays.
  void IncMode();
  // off -> 2 -> 1 -> 0 -> off.
  void DecMode();

  uint8_t SelMode() const { return mSelMode; }
  void mSetSelMode(uint8_t value) { mSelMode = value; }
  bool Enabled() const { return mEnabled; }
  void mSetEnabled(bool value) { mEnabled = value; }

  // Modes 0..3; another gives "Jog mode out of range" (read) or is ignored.
  std::string mGetCaption(int i) const;
  void mSetCaption(int i, std::string value);
  std::string Caption(int i) const { return mGetCaption(i); }
  std::string GetCurrentModeCaption() const { return mGetCaption(mSelMode); }

private:
  std::array<TJogInt32Vector, MAX_JOG_MODES + 1> mJogValue;
  std::array<std::string, MAX_JOG_MODES + 1> mCaption;
  uint8_t mSelMode = MAX_JOG_MODES;
  bool mEnabled = false;
};

}  // namespace nelvo::machine
