#pragma once

#include <array>
#include <string>

#include "machine/settings/ManualFeedConfig.h"

namespace nelvo::machine {

// The manual-feed edits both boards' configuration dialogs share, axis order
// X, Y, Z, A: accelerations in mm/s2, speeds in mm/min.
struct TManualFeedForm {
  using Axes = std::array<std::string, 4>;

  Axes a1{"10", "10", "10", "10"};
  Axes a2{"30", "30", "30", "30"};
  Axes vMin{"20", "20", "20", "20"};
  Axes vMax{"20", "20", "20", "20"};

  // "##0.0" of each setting.
  void Fill(const TManualFeedConfig& config);
  // a1 of the four axes, then a2, vMin, vMax; a text that is no number
  // raises EConvertError there, the values before it stay stored.
  void Store(TManualFeedConfig& config) const;
  void SetDefaultValues();
};

}  // namespace nelvo::machine
