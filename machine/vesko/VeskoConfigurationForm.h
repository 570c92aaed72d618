#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "machine/controller/ManualFeedForm.h"

namespace nelvo::machine {

class VeskoController;

// What the Vesko hardware configuration dialog holds, axis order X, Y, Z, A.
// Only the edits the board's motion depends on reach the driver; the IMAX
// polarity, the two bars and the dv/dt edits stay in the dialog.
struct TVeskoConfigurationForm {
  using Axes = std::array<std::string, 4>;

  TManualFeedForm manual;
  Axes resolution{"0.02", "0.02", "0.02", "0.02"};  // mm/step
  std::string maxSpindleSpeed = "30000";
  std::string maxFeed = "3000";
  // Automatic mode, the float edits' texts.
  std::string autoA1 = "100";
  std::string autoA2 = "0";
  std::string g00Feed = "2000";
  bool enableActiveHigh = true;
  bool imaxActiveHigh = true;
  int applicationTimeout = 100;     // ms, what the dialog stores
  int applicationTimeoutBar = 100;  // ms, 100..50000
  int tSampleFeedBar = 120;         // us, 10..120
  int32_t dvUp = 150;
  int32_t dvDn = -2;
  int64_t tSample = 5;       // ms, the cursor's sampling period
  int64_t cursorUpdate = 5;  // ticks per motion packet

  static constexpr int kApplicationTimeoutMin = 100;
  static constexpr int kApplicationTimeoutMax = 50000;

  void SetApplicationTimeOut(int ms);
  void SetDefaultValues();
  // Resolutions reading 0 (or no number) become "0.02".
  void CorrectResolutions();
};

// The dialog from the settings; a positive automatic a2 is first negated in
// the settings.
TVeskoConfigurationForm FillVeskoConfigurationForm(VeskoController& controller);

// "Update Controller" and deactivation: zero resolutions become "0.02" in
// the form, the values go into the settings and the manual cursor, and the
// driver raises OnConfigChanged; nothing is sent. The first error stops the
// apply with one report, the values before it stay stored. A sampling
// period or packet time of 0 would stop keyboard motion: it is reported and
// left out, the rest applies. Result 0, or -1 after a report.
int UpdateVeskoController(TVeskoConfigurationForm& form, VeskoController& controller);

}  // namespace nelvo::machine
