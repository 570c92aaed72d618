#pragma once

#include <array>
#include <string>

#include "machine/controller/ManualFeedForm.h"

namespace nelvo::machine {

class TLPCController;

// What the ARM7 hardware configuration dialog holds: the edits' texts, the
// check boxes and the two time-out bars, axis order X, Y, Z, A.
struct TLpcConfigurationForm {
  using Axes = std::array<std::string, 4>;

  TManualFeedForm manual;
  // mm/step, and the gear ratio per axis.
  Axes resolution{"0.001", "0.001", "0.001", "0.001"};
  Axes numerator{"10", "10", "10", "10"};
  Axes denominator{"10", "10", "10", "10"};
  std::string maxFeed = "2000";
  // Automatic mode.
  std::string autoA1 = "200";
  std::string autoA2 = "-200";
  std::string g00Feed = "2000";
  // Spindle, 1/min and %.
  std::string maxSpindleSpeed = "5000";
  std::string speedOverride = "100";
  // Feed ramp on pause and run: mm/s2, ms.
  std::string dvUp = "100";
  std::string dvDn = "100";
  std::string tSample = "100";
  bool enableActiveHigh = true;
  int applicationTimeout = 500;     // ms, what the dialog stores
  int applicationTimeoutBar = 500;  // ms, 500..50000
  int cursorTimeoutBar = 50;        // units of 100 ms, 1..50
  bool pauseOnApplicationTimeout = true;

  static constexpr int kApplicationTimeoutMin = 500;
  static constexpr int kApplicationTimeoutMax = 50000;
  static constexpr int kCursorTimeoutMin = 1;
  static constexpr int kCursorTimeoutMax = 50;

  // Stores the time-out and moves the bar there, kept within its range.
  void SetApplicationTimeOut(int ms);
  // "Set default values": everything but the gears and the pause box.
  void SetDefaultValues();
  // Empty or "0" gear edits become "1": a zero divisor would reach the board.
  void NormalizeGears();
  // The resolution a gear gives, "#0.0##########"; empty when it does not read.
  static std::string GearResolution(const std::string& numerator, const std::string& denominator);
};

// The dialog's texts from the driver's settings; a positive automatic a2 is
// first made negative in the settings.
TLpcConfigurationForm FillLpcConfigurationForm(TLPCController& controller);

// "Update Controller": resolutions reading 0 become "0.02" in the form, the
// values go into the settings in the dialog's order and the driver resends.
// A text that does not read stops the apply there with one report: the
// values before it stay stored, nothing is sent. Result 0 or -1.
int UpdateLpcController(TLpcConfigurationForm& form, TLPCController& controller);

}  // namespace nelvo::machine
