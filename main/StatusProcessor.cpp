/*
 * Takes each status event of the controller through a fixed row of steps that update read-outs and
 * lamps, react to event bits and move the preview. ControllerInfoEvent takes one snapshot, pairs
 * it with the last cleanly processed status and hands both to the steps as a Report. The steps run
 * under guarded, so a failing one does not keep the later ones from running. The old status moves
 * on only after a clean pass, while the report counts and state bits move on with every new
 * report. Dialogs asked for on the way open at the end.
 */
#include "main/StatusProcessor.h"

#include <cmath>
#include <exception>
#include <memory>

#include "core/CTool.h"
#include "core/CToolList.h"
#include "core/Convert.h"
#include "interpreter/LAHBuffer.h"
#include "machine/pendant/HandWheelDriver.h"
#include "machine/protocol/StateBits.h"
#include "machine/settings/CncParams.h"
#include "machine/settings/ControllerInfo.h"
#include "main/StatusBarLayout.h"
#include "platform/FormatFloat.h"
#include "platform/Translate.h"

namespace nelvo::main {

namespace {

using namespace machine::protocol;
using platform::tr;

constexpr uint32_t kM03 = 0x200;  // spindle clockwise
constexpr uint32_t kM04 = 0x100;  // spindle counter-clockwise
constexpr uint32_t kM08 = 0x20;
constexpr uint32_t kM10 = 0x10;
// The hand wheel's lamps of the three outputs.
constexpr uint8_t kSpindleLed = 10;
constexpr uint8_t kCoolantLed = 8;
constexpr uint8_t kM10Led = 9;

int Lamp(bool on) { return on ? 1 : 2; }

// A read-out of a quotient; a zero divisor shows "00000" rather than fail.
std::string Ratio5(double value, double divisor) {
  if (divisor == 0.0) {
    return core::FormatTo5(0);
  }
  return core::FormatTo5(static_cast<int32_t>(std::lround(value / divisor)));
}

}  // namespace

// clean is only ever set to false here, so one failed step marks the whole report while the rest
// still run. failureTold_ keeps a lasting failure from filling the memo. Exceptions not derived
// from std::exception pass through.
template <typename Step>
void StatusProcessor::guarded(bool& clean, Step&& step) {
  try {
    step();
  } catch (const std::exception& e) {
    clean = false;
    if (!failureTold_) {
      failureTold_ = true;
      links_.memo.addLine(tr("Status processing: ") + e.what());
    }
  }
}

// links has been moved from by the time the ports are chosen, so the initialisers read links_. The
// references fall back to this object's own default ports, so links_ and the defaults must stay
// declared before them.
StatusProcessor::StatusProcessor(Links links)
    : links_(std::move(links)),
      dialogs_(links_.dialogs != nullptr ? *links_.dialogs : defaultDialogs_),
      view_(links_.view != nullptr ? *links_.view : defaultView_),
      self_(std::make_shared<StatusProcessor*>(this)) {}

// The slot's lambda holds this, so it must not stay behind; the bound actions therefore have to
// outlive this object.
StatusProcessor::~StatusProcessor() {
  if (bound_ != nullptr) {
    bound_->ControllerInfoEvent = nullptr;
  }
}

void StatusProcessor::Bind(TMainActions& actions) {
  bound_ = &actions;
  actions.ControllerInfoEvent = [this](machine::TControllerInfo& info) {
    ControllerInfoEvent(info);
  };
}

void StatusProcessor::UpdateProcessingState(uint32_t now, uint32_t old) {
  if (BitChanged(now, old, mbCNC_AUTOMATIC)) {
    if ((now & mbCNC_AUTOMATIC) != 0) {
      links_.modes.SetAutomaticMode();
    } else {
      links_.modes.SetManualMode();
    }
  }
  if (BitChanged(now, old, mbCNC_RUN)) {
    links_.screen.SetRunCaption((now & mbCNC_RUN) != 0 ? tr("Run") : tr("Pause"));
  }
  if (BitChanged(now, old, mbCNC_SIMULATION)) {
    links_.screen.SetSimulationImage((now & mbCNC_SIMULATION) != 0 ? 3 : 2);
  }
}

// Does nothing unless the controller is in automatic mode, so limitSwitch can call it without
// asking first.
void StatusProcessor::btnManualClick() {
  machine::TNelvoController* ac = links_.mAC.Get();
  if (ac != nullptr && ac->mGetAuto()) {
    links_.modes.SetManualMode();
    ac->rM30();
  }
}

void StatusProcessor::showReadouts(const Report& r) {
  links_.screen.SetSpeedText(
      Ratio5(r.now.SpindleSpeedValue * r.now.SpindleSpeedFactor, 1000.0));
  links_.screen.SetFeedText(
      Ratio5(r.now.Feed * r.now.FeedFactor, r.ac.ControllerInfo().MaxFeed()));
}

void StatusProcessor::showOutputs(const Report& r) {
  const uint32_t now = r.now.DigitalOut[0];
  const uint32_t old = r.old.DigitalOut[0];
  // One direction at a time: the lamp of the set bit lights, or none.
  machine::THandWheelDriver* wheel = links_.HWD ? links_.HWD() : nullptr;
  const auto led = [wheel](uint8_t number, bool on) {
    if (wheel != nullptr) {
      wheel->SetLed(number, on);
    }
  };
  // Both direction bits share one test because the M04 lamp also depends on M03. With both set,
  // 0x300, M03 lights, M04 stays dark and the wheel's lamp is on.
  if (BitChanged(now, old, kM03 | kM04)) {
    links_.screen.SetLamp("M03", Lamp((now & kM03) != 0));
    links_.screen.SetLamp("M04", Lamp((now & kM03) == 0 && (now & kM04) != 0));
    led(kSpindleLed, (now & (kM03 | kM04)) != 0);
  }
  if (BitChanged(now, old, kM08)) {
    links_.screen.SetLamp("M08", Lamp((now & kM08) != 0));
    led(kCoolantLed, (now & kM08) != 0);
  }
  if (BitChanged(now, old, kM10)) {
    links_.screen.SetLamp("M10", Lamp((now & kM10) != 0));
    led(kM10Led, (now & kM10) != 0);
  }
}

void StatusProcessor::showBuffer(const Report& r) {
  const uint32_t size = r.ac.ControllerInfo().BufSize();
  if (size == 0) {
    return;  // nothing to show; the bar stays
  }
  // Reckoned in double so that a free count above the size gives a negative share instead of
  // wrapping round. With size 8000 and 6000 free the bar gets 25.
  const double used = static_cast<double>(size) - static_cast<double>(r.now.FreeBuf);
  links_.screen.SetBufferBar(static_cast<int>(std::lround(used * 100.0 / size)));
}

void StatusProcessor::programEnd(const Report& r) {
  if ((r.now.ProcessingState & mbCNC_M30_Mask) == 0) {
    return;
  }
  if (links_.planner != nullptr) {
    links_.planner->SaveProfile();
  }
  links_.screen.StopStopwatch();
  animateToEnd();
  // Acknowledged so that the next report does not end the program again. If one of the calls above
  // throws, this is not reached and the step repeats while the board still reports the bit.
  r.ac.SetProcessingState(mbCNC_M30_Mask, 0);
  links_.params.StartAuto = false;
  r.ac.SetManualMode();
  r.ac.GetG92OfsInfo();
  links_.screen.ShowMessageLine(tr("Program end"), 0);
  r.ac.SetFeedRate(links_.panel.FeedSliderPosition());
}

void StatusProcessor::applicationTimeout(const Report& r) {
  // A board left alone before the connect still carries the flag of that
  // wait in the connect's first report (its watchdog clears the flag at its
  // next check after the connect's commands): no time-out of this link.
  if ((r.now.ProcessingState & mbCNC_APP_TIMEOUT_FLAG) == 0 || links_.modes.Connecting()) {
    return;
  }
  if (r.ac.ControllerInfo().PauseOnApplicationTimeout()) {
    links_.memo.addLine(tr("Application timeout occured, pause controller.."));
  } else {
    r.ac.SetManualMode();
    links_.memo.addLine(tr("Timeout on controller.., check application timeout value"));
  }
}

// r.previous is the state of the last new report, and a repeated one is not fresh, so two separate
// reports are needed. All of mask must stand in both: mask 6 with now 6 and previous 4 gives
// false.
bool StatusProcessor::Standing(const Report& r, uint32_t mask) {
  return r.fresh && (r.now.ProcessingState & r.previous & mask) == mask;
}

// The board ends a reference run standing at the reference and keeps the bit
// until it is cleared: two reports running show it with one position.
void StatusProcessor::referenceReached(const Report& r) {
  if ((r.now.ProcessingState & mbCNC_R0_REACHED_Mask) == 0) {
    referenceAt_.reset();
    return;
  }
  if (!r.fresh) {
    return;
  }
  // A kept position means a run of this desk was already seen, so the confirmation goes on even if
  // R0Mode has ended since.
  if (!r.referencing && !referenceAt_) {
    // No reference run of this desk: acknowledged, nothing else.
    r.ac.SetProcessingState(mbCNC_R0_REACHED_Mask, 0);
    return;
  }
  // Only a new position confirms one: the keep-alive's reports carry none.
  if (!r.freshPosition) {
    return;
  }
  // Within the micron the read-outs resolve, on every axis.
  if (!referenceAt_ || !referenceAt_->Equal(r.now.M0, 0.001)) {
    // A different position replaces the kept one, so two in a row have to agree: after 10.000 and
    // 10.004 only a further 10.004 confirms.
    referenceAt_ = r.now.M0;
    return;
  }
  referenceAt_.reset();
  r.ac.SetProcessingState(mbCNC_R0_REACHED_Mask, 0);
  r.ac.GetLimitSwitchState();
  const machine::TControllerInfo& info = r.ac.ControllerInfo();
  const auto& axes = info.AxisIOGroup();
  double m0[4];
  for (int i = 0; i < 4; ++i) {
    // The way travelled since the capture is added to the reference: with R0 at 0, the capture at
    // -5 and the machine at -3, the axis gets 0 - (-5 - (-3)) = 2.
    m0[i] = info.R0().GetItem(i) - (axes.Axis(i).CapturePosition() - r.now.M0.GetItem(i));
  }
  r.ac.SetM0(m0[0], m0[1], m0[2], m0[3]);
  r.ac.SetManualMode();
  links_.modes.R0Mode = false;
  if (axes.CaptureSucceeded()) {
    links_.screen.ShowMessageLine(tr("Reference point R0 reached"), 2000);
  } else {
    links_.screen.Beep();
    links_.screen.ShowMessageLine(tr("Limit switches not found on referencing move"), 5000);
  }
}

void StatusProcessor::workPiecesChanged(const Report& r) {
  // Only once the board has kept the bit for two reports running.
  if (!Standing(r, mbCNC_INFO_CHANGED) || (r.now.ProcessingState & mbCNC_AUTOMATIC) == 0) {
    return;
  }
  r.ac.GetW0Info();
  links_.panel.SetActiveWorkpiece(r.ac.ControllerInfo().WPG().ActiveWPNo());
  // Cleared last: when fetching the workpiece data throws, the bit stays and the step is tried
  // again.
  r.ac.SetProcessingState(mbCNC_INFO_CHANGED, 0);
}

void StatusProcessor::limitSwitch(const Report& r) {
  // A reference run is left out because it looks for these switches itself. The automatic bit is
  // that of the last cleanly processed status.
  if (!r.ac.ControllerInfo().AxisIOGroup().AnyMinMaxLocked() ||
      (r.old.ProcessingState & mbCNC_AUTOMATIC) == 0 || links_.modes.R0Mode) {
    return;
  }
  r.ac.SetProcessingState(mbCNC_ABBORT_INTERPOLATION, 1);
  btnManualClick();
  links_.screen.ShowMessageLine(tr("Limit switch reached, machine stopped "), 0);
  links_.panel.SetSpeedSliderPosition(0);
}

void StatusProcessor::operatorStop(const Report& r) {
  if ((r.now.ProcessingState & mbCNC_EMERGENCY_PRESSED) == 0) {
    return;
  }
  r.ac.SetProcessingState(mbCNC_EMERGENCY_PRESSED, 0);
  links_.params.StartAuto = false;
  r.ac.SetManualMode();
  links_.screen.ShowMessageLine(tr("Machine stopped by user"), 0);
  links_.panel.SetSpeedSliderPosition(0);
}

void StatusProcessor::showPositions(const Report& r) {
  const core::TWorkPieceGroup& wpg = r.ac.ControllerInfo().WPG();
  const std::shared_ptr<core::TCTool> tool = CurrentToolOf(links_.params);
  core::TCVector& c0 = links_.params.C0();
  for (int i = 0; i < 4; ++i) {
    const double m = r.now.M0.GetItem(i);
    // C0 holds what was last shown and changes only together with the display, so slow drift adds
    // up: from 10.0000 a report of 10.0008 is skipped and 10.0016 is shown. moveSpindle reads C0
    // as well, so it runs after this step.
    if (std::fabs(m - c0.GetItem(i)) <= 0.001) {
      continue;
    }
    c0.SetItem(i, m);
    links_.screen.SetStatusPanel(
        i, kStatusAxisNames[static_cast<size_t>(i)] + platform::FormatFloat("###0.000", m));
    links_.panel.SetAxis(i, AxisReadout(m, i, wpg, tool.get()));
  }
  links_.modes.Position().Confirm();
}

void StatusProcessor::lockWheel(const Report& r) {
  if ((r.now.ProcessingState & mbCNC_WHEEL_LOCKED) == 0 || !links_.HWD) {
    return;
  }
  machine::THandWheelDriver* wheel = links_.HWD();
  if (wheel != nullptr && !wheel->Locked()) {
    wheel->LockWheel();
  }
}

void StatusProcessor::ControllerInfoEvent(machine::TControllerInfo& info) {
  machine::TNelvoController* ac = links_.mAC.Get();
  if (ac == nullptr) {
    return;
  }
  // One snapshot with its counts: the keep-alive may change bits between two
  // getters, and a count read apart could take one report for two.
  const machine::TCountedStatus counted = info.CountedStatus();
  const machine::TControllerStatus& now = counted.Status;
  const machine::TControllerStatus old = links_.params.OldCI().Status();
  const bool fresh = counted.Reports != seenReports_;
  const bool freshPosition = counted.PositionReports != seenPositionReports_;
  // R0Mode is taken by value before the steps run, as one of them may end the run. The report
  // refers to locals of this call and must not be kept.
  const Report r{*ac, now, old, links_.modes.R0Mode, fresh, lastFreshState_, freshPosition};
  bool clean = true;
  guarded(clean, [&] {
    if (windows_ != nullptr && windows_->LimitSwitchMonitorVisible()) {
      ac->GetLimitSwitchState();
    }
  });
  guarded(clean, [&] { showReadouts(r); });
  guarded(clean, [&] {
    UpdateProcessingState(now.ProcessingState, old.ProcessingState);
    links_.params.SetCurrentTool(now.CurrentTool);
  });
  guarded(clean, [&] { showOutputs(r); });
  guarded(clean, [&] { showBuffer(r); });
  guarded(clean, [&] { programEnd(r); });
  guarded(clean, [&] { showChuck(r); });
  guarded(clean, [&] { showJog(r); });
  guarded(clean, [&] { applicationTimeout(r); });
  guarded(clean, [&] { referenceReached(r); });
  guarded(clean, [&] { toolChangeRequested(r); });
  guarded(clean, [&] { noToolAvailable(r); });
  guarded(clean, [&] { workPiecesChanged(r); });
  guarded(clean, [&] { limitSwitch(r); });
  guarded(clean, [&] { links_.screen.SetLamp("R0", links_.modes.R0Mode ? 2 : 1); });
  guarded(clean, [&] { operatorStop(r); });
  links_.TMRCor.SetEnabled(true);
  guarded(clean, [&] { showPositions(r); });
  guarded(clean, [&] { moveSpindle(r); });
  guarded(clean, [&] { followListing(r); });
  guarded(clean, [&] { lockWheel(r); });
  if (clean) {
    failureTold_ = false;
    // After a failed step the old status stays, so the same edges show again in the next report: a
    // change of the run bit that failed to reach the screen is tried once more.
    links_.params.OldCI().updateStatus(
        now, machine::csProcessingState | machine::csDigitalOut0 | machine::csDigitalIn0);
  }
  if (fresh) {
    // Advanced even after a failure; otherwise the same report raised again would count as new.
    seenReports_ = counted.Reports;
    seenPositionReports_ = counted.PositionReports;
    lastFreshState_ = now.ProcessingState;
  }
  if (windows_ != nullptr) {
    guarded(clean, [&] { windows_->RefreshVeskoMonitor(); });
  }
  // Comes last, so that a dialog finds the report's bookkeeping done.
  openPendingDialogs();
}

}  // namespace nelvo::main
