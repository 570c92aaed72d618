/*
 * Carries the texts of the ARM7 configuration dialog to the driver's settings and back. Filling
 * formats the settings into text and fits the two time-outs to their bars; applying converts the
 * texts in a fixed order, writes them straight into the live settings and signals the driver once
 * the last one is stored. The form itself is plain data, so defaults and gear corrections change
 * texts only and reach the driver with the next apply.
 */
#include "machine/arm7/LpcConfigurationForm.h"

#include <algorithm>
#include <exception>

#include "core/Convert.h"
#include "machine/arm7/LPCController.h"
#include "machine/controller/FormText.h"
#include "platform/ErrorReport.h"
#include "platform/FormatFloat.h"
#include "platform/IntText.h"

namespace nelvo::machine {
namespace {

std::string Fmt(const char* pattern, double value) {
  return platform::FormatFloat(pattern, value);
}

// Steps 1 to 7 of the apply; a conversion error leaves the rest unread.
void StoreForm(const TLpcConfigurationForm& f, TLPCController& lpc) {
  // The references returned here are the driver's own records, so each assignment takes effect at
  // once and an exception further down undoes nothing.
  TControllerInfo& info = lpc.ControllerInfo();
  f.manual.Store(info.ManualFeedConfig());
  info.Seta1(core::StrToE(f.autoA1));
  const double a2 = core::StrToE(f.autoA2);
  // a2 is a deceleration and is kept negative whichever sign was typed: "100" and "-100" both
  // store -100.
  info.Seta2(a2 > 0 ? -a2 : a2);
  TFeedRate& rate = lpc.FeedRate();
  rate.dvUp = static_cast<uint16_t>(FormInt(f.dvUp, 0, UINT16_MAX));
  rate.dvDn = static_cast<uint16_t>(FormInt(f.dvDn, 0, UINT16_MAX));
  rate.TSample = static_cast<uint32_t>(FormInt(f.tSample, 0, INT32_MAX));
  info.SetG00Feed(core::StrToE(f.g00Feed));
  // One bar unit is 100 ms, so position 50 stores 5000 ms.
  lpc.SetCursorTimeout(static_cast<uint32_t>(f.cursorTimeoutBar) * 100);
  // A negative time-out would become a huge number in the unsigned cast, so it is raised to 0
  // first.
  info.SetApplicationTimeOut(static_cast<uint32_t>(std::max(f.applicationTimeout, 0)));
  info.SetMaxSpeed(core::StrToE(f.maxSpindleSpeed));
  info.SetMaxFeed(core::StrToE(f.maxFeed));
  for (int i = 0; i < 4; ++i) {
    info.SetResolution(i, core::StrToE(f.resolution[i]));
  }
  for (int i = 0; i < 4; ++i) {
    info.Gear().Nominator.mSetValue(i, static_cast<int32_t>(FormInt(f.numerator[i])));
  }
  for (int i = 0; i < 4; ++i) {
    info.Gear().Denominator.mSetValue(i, static_cast<int32_t>(FormInt(f.denominator[i])));
  }
  lpc.MotorController().SetEnableActiveHigh(f.enableActiveHigh);
  info.SetSpeedOverride(core::StrToE(f.speedOverride));
  info.mSetPauseOnApplicationTimeout(f.pauseOnApplicationTimeout);
}

}  // namespace

// The two fields may differ on purpose: 100 ms is stored as 100 while the bar stands at 500, so a
// value outside the bar's range survives until the bar is moved.
void TLpcConfigurationForm::SetApplicationTimeOut(int ms) {
  applicationTimeout = ms;
  applicationTimeoutBar = std::clamp(ms, kApplicationTimeoutMin, kApplicationTimeoutMax);
}

void TLpcConfigurationForm::SetDefaultValues() {
  manual.SetDefaultValues();
  // The gears keep their texts, so these resolutions need not match the ratios shown beside them.
  resolution.fill("0.005");
  maxFeed = "2000";
  enableActiveHigh = true;
  maxSpindleSpeed = "15000";
  SetApplicationTimeOut(10000);
  cursorTimeoutBar = kCursorTimeoutMax;
  dvUp = "150";
  dvDn = "150";
  tSample = "100";
  autoA1 = "200";
  autoA2 = "-100";
  g00Feed = "2000";
  speedOverride = "30";
}

void TLpcConfigurationForm::NormalizeGears() {
  for (auto* axes : {&numerator, &denominator}) {
    for (std::string& text : *axes) {
      int32_t value = 0;
      // Text that is not a number, such as a lone "-", is left as typed; "0" and "00" both read as
      // zero and are replaced.
      if (text.empty() || (platform::TryStrToInt(text, value) && value == 0)) {
        text = "1";
      }
    }
  }
  for (int i = 0; i < 4; ++i) {
    const std::string shown = GearResolution(numerator[i], denominator[i]);
    // An unreadable gear leaves that axis with the resolution it had.
    if (!shown.empty()) {
      resolution[i] = shown;
    }
  }
}

std::string TLpcConfigurationForm::GearResolution(const std::string& numerator,
                                                  const std::string& denominator) {
  int32_t num = 0;
  int32_t den = 0;
  if (!platform::TryStrToInt(numerator, num) || !platform::TryStrToInt(denominator, den) ||
      den == 0) {
    return {};
  }
  // The cast comes before the division, as whole numbers would cut 1/200 to 0 instead of giving
  // "0.005".
  return Fmt("#0.0##########", static_cast<double>(num) / den);
}

TLpcConfigurationForm FillLpcConfigurationForm(TLPCController& lpc) {
  TControllerInfo& info = lpc.ControllerInfo();
  if (info.a2() > 0) {
    info.Seta2(-info.a2());
  }
  TLpcConfigurationForm f;
  f.manual.Fill(info.ManualFeedConfig());
  for (int i = 0; i < 4; ++i) {
    f.resolution[i] = Fmt("0.#####0", info.mGetResolution(i));
    f.numerator[i] = std::to_string(info.Gear().Nominator.mGetValue(i));
    f.denominator[i] = std::to_string(info.Gear().Denominator.mGetValue(i));
  }
  f.g00Feed = Fmt("###0", info.G00Feed());
  f.maxFeed = Fmt("###0", info.MaxFeed());
  f.maxSpindleSpeed = Fmt("###0", info.MaxSpeed());
  f.dvUp = std::to_string(lpc.FeedRate().dvUp);
  f.dvDn = std::to_string(lpc.FeedRate().dvDn);
  f.tSample = std::to_string(lpc.FeedRate().TSample);
  f.autoA1 = Fmt("##0", info.a1());
  f.autoA2 = Fmt("##0", info.a2());
  f.speedOverride = Fmt("##0.0", info.SpeedOverride());
  f.enableActiveHigh = lpc.MotorController().EnableActiveHigh();
  // The division drops the rest and the clamp catches the ends: 250 ms gives position 2, 50 ms
  // gives 0 and is raised to 1. The driver keeps its exact value until an apply writes the bar's
  // back.
  f.cursorTimeoutBar = std::clamp(static_cast<int>(lpc.CursorTimeout() / 100),
                                  TLpcConfigurationForm::kCursorTimeoutMin,
                                  TLpcConfigurationForm::kCursorTimeoutMax);
  f.SetApplicationTimeOut(static_cast<int>(info.ApplicationTimeOut()));
  f.pauseOnApplicationTimeout = info.PauseOnApplicationTimeout();
  return f;
}

int UpdateLpcController(TLpcConfigurationForm& form, TLPCController& lpc) {
  // Runs before anything is stored, so a resolution of zero does not reach the settings, and the
  // caller's form shows the replacement afterwards.
  for (std::string& text : form.resolution) {
    if (core::StrToE(text) == 0) {
      text = "0.02";
    }
  }
  try {
    StoreForm(form, lpc);
  } catch (const std::exception& e) {
    platform::ReportError(e.what());
    return -1;
  }
  // Reached only after a complete store, so a half-applied form is not announced to the driver.
  lpc.myConfigDataChangedEvent();
  return 0;
}

}  // namespace nelvo::machine
