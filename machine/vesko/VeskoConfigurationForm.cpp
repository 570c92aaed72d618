/*
 * Carries values between the hardware dialog's texts and the driver's live settings. Filling
 * formats the current settings into a new form. Applying runs the other way in stages: zero
 * resolutions are replaced, the settings are parsed and stored, the change event is raised, and
 * last the manual cursor is set up. The cursor stage reads back the settings stored just before,
 * so the stages cannot be swapped. Nothing is rolled back when a later stage fails.
 */
#include "machine/vesko/VeskoConfigurationForm.h"

#include <algorithm>
#include <exception>

#include "core/Convert.h"
#include "machine/controller/FormText.h"
#include "machine/vesko/FpgaFormat.h"
#include "machine/vesko/VeskoController.h"
#include "platform/ErrorReport.h"
#include "platform/FormatFloat.h"

namespace nelvo::machine {
namespace {

std::string Fmt(const char* pattern, double value) {
  return platform::FormatFloat(pattern, value);
}

std::string InvalidValue(const char* label, int64_t value) {
  return std::string("Invalid value for ") + label + ": " + std::to_string(value);
}

// Steps 1 to 6: the settings. A text that does not read stops here.
void StoreSettings(const TVeskoConfigurationForm& f, VeskoController& vesko) {
  TControllerInfo& info = vesko.ControllerInfo();
  f.manual.Store(info.ManualFeedConfig());
  info.Seta1(core::StrToE(f.autoA1));
  // The stored a2 is zero or negative whichever sign was typed: "100" and "-100" both give -100.
  const double a2 = core::StrToE(f.autoA2);
  info.Seta2(a2 > 0 ? -a2 : a2);
  info.SetG00Feed(core::StrToE(f.g00Feed));
  info.SetMaxSpeed(core::StrToE(f.maxSpindleSpeed));
  info.SetMaxFeed(core::StrToE(f.maxFeed));
  for (int i = 0; i < 4; ++i) {
    info.SetResolution(i, core::StrToE(f.resolution[i]));
  }
  vesko.MotorController().SetEnableActiveHigh(f.enableActiveHigh);
}

// Steps 8 and 9: the manual cursor. Returns the report of a refused timing
// value, empty when both were taken.
std::string StoreCursor(const TVeskoConfigurationForm& f, VeskoController& vesko) {
  TManualCursor& cursor = vesko.Cursor();
  std::string refused;
  // The range is checked on the 64-bit value because the cast below would wrap: 4294967296 would
  // become an interval of 0.
  if (f.tSample >= 1 && f.tSample <= static_cast<int64_t>(UINT32_MAX)) {
    cursor.Timer().SetInterval(static_cast<uint32_t>(f.tSample));
  } else {
    refused = InvalidValue("T-Sample", f.tSample);
  }
  // The setter stands left of the && so that it runs even after a refused T-Sample; the first
  // refusal is the one reported.
  if (!cursor.SetdtMotionPackage(f.cursorUpdate) && refused.empty()) {
    refused = InvalidValue("Cursor update", f.cursorUpdate);
  }
  const TControllerInfo& info = vesko.ControllerInfo();
  const TManualFeedConfig& manual = info.ManualFeedConfig();
  for (int i = 0; i < 4; ++i) {
    const long double resolution = info.Resolution().GetItem(i);
    cursor.SetaI(i, Narrow<int16_t>(aToaValue(manual.a1(i), resolution)));
    cursor.SetaII(i, Narrow<int16_t>(aToaValue(manual.a2(i), resolution)));
    cursor.mSetvMaxPos(i, manual.vMax(i));
    cursor.mSetvMaxNeg(i, -manual.vMax(i));
  }
  return refused;
}

}  // namespace

void TVeskoConfigurationForm::SetApplicationTimeOut(int ms) {
  applicationTimeout = ms;
  // The bar is held in its range while the stored value stays as given: 10 ms leaves 10 in
  // applicationTimeout and 100 on the bar.
  applicationTimeoutBar = std::clamp(ms, kApplicationTimeoutMin, kApplicationTimeoutMax);
}

void TVeskoConfigurationForm::SetDefaultValues() {
  manual.SetDefaultValues();
  resolution.fill("0.005");
  maxFeed = "2000";
  enableActiveHigh = true;
  imaxActiveHigh = true;
  maxSpindleSpeed = "15000";
  SetApplicationTimeOut(10000);
  tSampleFeedBar = 90;
  dvUp = 150;
  dvDn = -150;
  autoA1 = "100.000";
  autoA2 = "-100.000";
  g00Feed = "2000.000";
  cursorUpdate = 2800000;
  tSample = 100;
}

TVeskoConfigurationForm FillVeskoConfigurationForm(VeskoController& vesko) {
  TControllerInfo& info = vesko.ControllerInfo();
  // Members not assigned below, such as imaxActiveHigh and the time-outs, keep their initial
  // values and do not mirror the driver.
  TVeskoConfigurationForm f;
  f.manual.Fill(info.ManualFeedConfig());
  f.g00Feed = Fmt("###0.0", info.G00Feed());
  f.maxFeed = Fmt("###0.0", info.MaxFeed());
  f.maxSpindleSpeed = Fmt("###0.0", info.MaxSpeed());
  f.tSample = vesko.Cursor().Timer().Interval();
  f.cursorUpdate = static_cast<int32_t>(vesko.Cursor().dt());
  for (int i = 0; i < 4; ++i) {
    f.resolution[i] = Fmt("0.#####0", info.Resolution().GetItem(i));
  }
  f.autoA1 = Fmt("0.000", info.a1());
  if (info.a2() > 0) {
    info.Seta2(-info.a2());
  }
  f.autoA2 = Fmt("0.000", info.a2());
  f.enableActiveHigh = vesko.MotorController().EnableActiveHigh();
  return f;
}

void TVeskoConfigurationForm::CorrectResolutions() {
  for (std::string& text : resolution) {
    if (core::StrToE(text) == 0) {
      text = "0.02";
    }
  }
}

int UpdateVeskoController(TVeskoConfigurationForm& form, VeskoController& vesko) {
  form.CorrectResolutions();
  std::string refused;
  try {
    StoreSettings(form, vesko);
    // Listeners run before the cursor is touched, so they see the new settings beside the cursor's
    // old values, and they are called even when a cursor value is then refused.
    vesko.myConfigDataChangedEvent();
    refused = StoreCursor(form, vesko);
  } catch (const std::exception& e) {
    platform::ReportError(e.what());
    return -1;
  }
  if (!refused.empty()) {
    platform::ReportError(refused);
    return -1;
  }
  return 0;
}

}  // namespace nelvo::machine
