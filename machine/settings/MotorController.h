#pragma once

#include <array>

#include "platform/IniFile.h"

namespace nelvo::machine {

inline constexpr int cMAX_AXES = 4;

// Signal polarity of the stepper drive outputs: the enable line, and the
// clock and direction lines of each axis. Section "MotorControllerInfo".
class TMotorController {
public:
  TMotorController() = default;
  TMotorController(const TMotorController&) = delete;
  TMotorController& operator=(const TMotorController&) = delete;

  bool EnableActiveHigh() const { return mEnableActiveHigh; }
  void SetEnableActiveHigh(bool value) { mEnableActiveHigh = value; }
  // Index 0..3 = x, y, z, a; another raises an ERangeError.
  bool mGetClkValue(int Index) const;
  bool mGetDirValue(int Index) const;
  bool ClkActiveHigh(int Index) const { return mGetClkValue(Index); }
  bool DirActiveHigh(int Index) const { return mGetDirValue(Index); }
  void SetClkActiveHigh(int Index, bool value);
  void SetDirActiveHigh(int Index, bool value);

  // Missing keys read as true. Results 0, or -1 after an error that was
  // shown to the operator; values read before it stay.
  int ReadIni(const platform::IniFile& Ini);
  int WriteIni(platform::IniFile& Ini) const;

private:
  bool mEnableActiveHigh = true;
  std::array<bool, cMAX_AXES> mClkActiveHigh{};
  std::array<bool, cMAX_AXES> mDirActiveHigh{};
};

}  // namespace nelvo::machine
