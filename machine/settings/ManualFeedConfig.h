#pragma once

#include <array>

#include "platform/IniFile.h"

namespace nelvo::machine {

// Speed and acceleration limits of manual moves per axis x, y, z, a, in the
// board's units; decelerations are negative.
struct TManualFeed {
  std::array<double, 4> vMax{};
  std::array<double, 4> a1{};
  std::array<double, 4> a2{};
  std::array<double, 4> vMin{};
  std::array<double, 4> v2{};  // not used
  std::array<double, 4> v{};   // not used
};

// The manual-feed limits of section "ManualFeedConfig", keys vx2Min, vxMax,
// a1x, a2x, then the same for y, z and a.
class TManualFeedConfig {
public:
  TManualFeedConfig();
  TManualFeedConfig(const TManualFeedConfig&) = delete;
  TManualFeedConfig& operator=(const TManualFeedConfig&) = delete;

  const TManualFeed& Config() const { return mConfig; }
  void SetConfig(const TManualFeed& value) { mConfig = value; }

  // -1.0 for an axis outside 0..3.
  double vMax(int i) const;
  // These refuse an axis outside 0..3 with an ERangeError, as the setters do.
  double a1(int i) const;
  double a2(int i) const;
  double vMin(int i) const;
  void SetvMax(int i, double value);
  void Seta1(int i, double value);
  void Seta2(int i, double value);
  void SetvMin(int i, double value);

  // Exceptions of the settings file go to the caller. Results 0.
  int ReadIni(const platform::IniFile& Ini);
  int WriteIni(platform::IniFile& Ini) const;

private:
  TManualFeed mConfig;
};

}  // namespace nelvo::machine
