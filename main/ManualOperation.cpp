/*
 * Turns keys, buttons and slider changes into controller commands and shows the outcome on the
 * panel and the pendant. Controller and pendant may both be absent, so methods check for them
 * before use. The feed and speed keys only move sliders; FeedOnChange and sbSpeedChange carry the
 * slider positions on to the controller and the bars. Bind connects the jog handlers to the shared
 * actions, and TMRCursorTimer has to keep running so that feed-key holds end.
 */
#include "main/ManualOperation.h"

#include "machine/controller/NelvoController.h"
#include "machine/protocol/StateBits.h"
#include "machine/settings/CncParams.h"
#include "machine/settings/JogInfo.h"
#include "platform/Translate.h"

namespace nelvo::main {

namespace {

constexpr int32_t kSpeedKeyStep = 250;
constexpr uint8_t kJogOff = 3;
constexpr uint8_t kLedOff = 0;
constexpr uint8_t kLedOn = 1;

}  // namespace

ManualOperation::~ManualOperation() {
  // The bound slots capture this, so they are emptied before the object goes; a later call would
  // otherwise reach a destroyed object. An object that was never bound leaves the slots alone, as
  // they may belong to someone else.
  if (bound_) {
    TMainActions& a = links_.actions;
    a.DisableJogMode = nullptr;
    a.JogChanged = nullptr;
  }
}

void ManualOperation::Bind() {
  bound_ = true;
  TMainActions& a = links_.actions;
  a.DisableJogMode = [this] { DisableJogMode(); };
  a.JogChanged = [this] { JogChanged(); };
}

uint8_t ManualOperation::jogMode() const {
  // Without a controller the mode counts as off, so the pendant can still be given a definite
  // mode.
  return links_.mAC ? links_.mAC->ControllerInfo().JogInfo().SelMode() : kJogOff;
}

uint32_t ManualOperation::spindleOutputs() const {
  return links_.mAC ? links_.mAC->ControllerInfo().DigitalOut()[0] : 0;
}

void ManualOperation::FormKeyDown(uint16_t key) {
  machine::TNelvoController* ac = links_.mAC.Get();
  PanelPort& panel = links_.panel;
  switch (key) {
    case NOTAUS_BTN:
      btnEmergencyClick();
      break;
    case BTN_SPACE:
      if (links_.mAC.Automatic()) {
        Invoke(links_.actions.btnPauseClick);
      }
      break;
    case SPEED_UP_BTN:
      panel.SetSpeedSliderPosition(panel.SpeedSliderPosition() + kSpeedKeyStep);
      break;
    case SPEED_DOWN_BTN:
      panel.SetSpeedSliderPosition(panel.SpeedSliderPosition() - kSpeedKeyStep);
      break;
    case SPEED_OFF_BTN:
      if (ac != nullptr) {
        ac->rM05();
      }
      break;
    case HOME_BTN:
      // The key is ignored in automatic mode, so it cannot change the jog mode during a run.
      if (ac != nullptr && !links_.mAC.Automatic()) {
        ac->IncJogMode();
      }
      break;
    case FEED_DOWN_BTN:
      feedKey(mFeedDn, kFeedDownThresholds, -1);
      break;
    case FEED_UP_BTN:
      feedKey(mFeedUp, kFeedUpThresholds, +1);
      break;
    case DEBUG_WINDOW_BTN:
      Invoke(links_.toggleDebugWindow);
      break;
    default:
      break;
  }
}

void ManualOperation::feedKey(TFeedKey& key, const TFeedKeyThresholds& thresholds, int32_t sign) {
  // Held for 700 ms, the feed-down key yields 10 and moves the slider by -10. The feed-up key
  // yields only 5 after the same time, because its step of 10 starts at 800 ms.
  const int32_t step = FeedKeyStep(key, links_.clock.TickCount(), thresholds);
  if (step != 0) {
    links_.panel.SetFeedSliderPosition(links_.panel.FeedSliderPosition() + sign * step);
  }
}

void ManualOperation::TMRCursorTimer() {
  // An empty keyDown slot reports the keys as up, so a hold then ends at the next timer call.
  const auto down = [this](int code) { return links_.keyDown && links_.keyDown(code); };
  ReleaseFeedKey(mFeedDn, down(FEED_DOWN_BTN));
  ReleaseFeedKey(mFeedUp, down(FEED_UP_BTN));
}

void ManualOperation::FeedOnChange() {
  // Without a connection nothing is sent, and the bar shows 0 whatever the slider says.
  if (!links_.mAC.Connected()) {
    links_.panel.SetFeedBarPosition(0);
    return;
  }
  const int32_t position = links_.panel.FeedSliderPosition();
  links_.mAC->SetFeedRate(position);
  links_.panel.SetFeedBarPosition(position);
}

void ManualOperation::sbSpeedChange() {
  if (!links_.mAC.Connected()) {
    links_.panel.SetSpeedBarPosition(0);
    return;
  }
  const int32_t position = links_.panel.SpeedSliderPosition();
  links_.mAC->SetSpeedRate(0, position);
  links_.panel.SetSpeedBarPosition(position);
}

void ManualOperation::OnJogModeChanged() {
  if (links_.mAC) {
    links_.mAC->IncJogMode();
  }
}

void ManualOperation::btnM03Click() {
  if (!links_.mAC) {
    return;
  }
  // The controller's output bit decides, not a flag kept here, so a spindle started by other means
  // is also stopped by this click.
  if ((spindleOutputs() & machine::protocol::pfCNC_M03_MASK) != 0) {
    links_.mAC->rM05();
  } else {
    links_.mAC->rM03();
  }
}

void ManualOperation::btnM04Click() {
  if (!links_.mAC) {
    return;
  }
  if ((spindleOutputs() & machine::protocol::pfCNC_M04_MASK) != 0) {
    links_.mAC->rM05();
  } else {
    links_.mAC->rM04();
  }
}

void ManualOperation::btnM10Click() {
  if (links_.mAC) {
    if (links_.panel.M10State() == 1) {
      links_.mAC->rM11();
    } else {
      links_.mAC->rM10();
    }
  }
  if (PendantPort* pendant = links_.pendant ? links_.pendant() : nullptr) {
    // The state is read again after the command, so a change already made to the panel is shown.
    // The LED is set even without a controller.
    pendant->SetLed(9, links_.panel.M10State());
  }
}

void ManualOperation::btnEmergencyClick() {
  machine::TNelvoController* ac = links_.mAC.Get();
  // The mode changes come first because UpdateJogHWD, called next, reads the jog mode and
  // Automatic() to choose what the pendant shows.
  if (ac != nullptr) {
    ac->SetManualMode();
    ac->SetJogMode(kJogOff);
  }
  UpdateJogHWD(jogMode());
  PanelPort& panel = links_.panel;
  panel.SetFeedSliderPosition(0);
  panel.SetSpeedBarPosition(0);
  panel.SetSpeedSliderPosition(0);
  // The zeros are sent directly, so the halt does not rely on the slider moves above leading to a
  // command.
  if (ac != nullptr) {
    ac->SetFeedRate(0);
    ac->SetSpeedRate(0, 0);
  }
  panel.SetFeedBarPosition(0);
  links_.screen.ShowMessageLine(platform::tr("Program HALT"), 0);
}

void ManualOperation::JogChanged() {
  // Done before the controller check, so the pendant is told the off mode even when there is no
  // controller; the panel then stays as it was.
  UpdateJogHWD(jogMode());
  machine::TNelvoController* ac = links_.mAC.Get();
  if (ac == nullptr) {
    return;
  }
  const machine::TJogInfo& jog = ac->ControllerInfo().JogInfo();
  links_.panel.SetJogModeCaption(jog.GetCurrentModeCaption());
  links_.panel.SetStateJogMode(jog.Enabled(), jog.SelMode());
}

void ManualOperation::SetJogMode(uint8_t mode) {
  if (links_.mAC) {
    links_.mAC->SetJogMode(mode);
  }
}

void ManualOperation::DisableJogMode() {
  if (links_.mAC) {
    links_.mAC->DisableJogMode();
  }
  links_.panel.SetFeedSliderPosition(0);
  // Called directly, so the controller and the bar get the 0 even if the slider already stood
  // there and reports no change.
  FeedOnChange();
}

int ManualOperation::UpdateJogHWD(uint8_t mode) {
  PendantPort* pendant = links_.pendant ? links_.pendant() : nullptr;
  // The mode is sent inside this condition, before any LED is touched. A missing pendant or a
  // nonzero result ends here with -1 and leaves the LEDs as they are.
  if (pendant == nullptr || pendant->SetJogMode(mode) != 0) {
    return -1;
  }
  // Automatic mode takes precedence over an enabled jog. In manual mode with jog disabled no LED
  // is changed, and the result is still 0.
  if (links_.mAC.Automatic()) {
    for (uint8_t led : {1, 3, 4}) {
      pendant->SetLed(led, kLedOff);
    }
  } else if (links_.mAC && links_.mAC->ControllerInfo().JogInfo().Enabled()) {
    pendant->SetLed(1, kLedOn);
  }
  return 0;
}

// Only the sign of wheelDelta counts, not its size: a zoom of 100 becomes about 105 or 95. The two
// steps do not cancel out exactly, as one each way leaves about 99.75.
float ManualOperation::WheelZoom(float zoom, int wheelDelta) {
  if (wheelDelta < 0) {
    return zoom * 1.05f;
  }
  if (wheelDelta > 0) {
    return zoom * 0.95f;
  }
  return zoom;
}

}  // namespace nelvo::main
