/*
 * Turns what the hand-wheel pendant reports into actions on the controller, the panel and the open
 * dialogs, and sends lamp and mode states back to it. BindPendant must run before events arrive;
 * after that a key passes the picker, the file dialog and the tool selection before its plain
 * meaning applies. Wheel events are thinned out by time and become a feed setting plus a jog or
 * step command. The pendant is asked for anew on each use and may be null, and most controller
 * actions depend on whether a controller is connected and in automatic mode.
 */
#include "main/PendantOperation.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "machine/controller/NelvoController.h"
#include "machine/pendant/PendantKeys.h"
#include "machine/protocol/StateBits.h"
#include "machine/settings/CncParams.h"
#include "machine/settings/JogInfo.h"
#include "platform/Translate.h"

namespace nelvo::main {

namespace {

using namespace machine;  // the pendant's key numbers
using platform::tr;

// Must equal the item's name in the menu table, or the caption change misses the menu line.
constexpr const char* kConnectItem = "mnuConnectToHandwheel";
constexpr uint64_t kWheelPauseJogMs = 500;
constexpr uint64_t kWheelPauseStepMs = 150;
// The wheel's dead band around its rest and the band within which it only
// sets the feed.
constexpr int32_t kWheelFeedOffset = 28;
// Positions from -10 to 10 give no direction. The band is narrower than the feed offset, so at 20
// the direction is already plus while the feed is still 0.
constexpr int32_t kWheelDirectionBand = 10;
constexpr uint16_t kJogMinus = 0x11;
constexpr uint16_t kJogPlus = 0x01;
// A double, so that the division in PotToSlider keeps its fraction; in integers each value below
// 1023 would give 0.
constexpr double kPotMax = 1023.0;

// Scales a potentiometer reading to the slider's range and rounds to the nearest step. With a
// maximum of 200, a reading of 512 gives 100.1 and so 100, and 1023 gives the full 200.
int32_t PotToSlider(uint16_t value, int32_t sliderMax) {
  return static_cast<int32_t>(std::lround(value / kPotMax * sliderMax));
}

}  // namespace

// The controller is tested first, so without one the answer is false and nothing is dereferenced.
bool PendantOperation::jogEnabled() const {
  return links_.mAC && links_.mAC->ControllerInfo().JogInfo().Enabled();
}

void PendantOperation::BindPendant() {
  PendantPort* p = pendant();
  if (p == nullptr) {
    return;
  }
  // The handlers capture this object, so it has to stay alive for as long as the pendant can call
  // them.
  TPendantHandlers h;
  h.KeyDown = [this](int key) { KeyDown(key); };
  h.Pos = [this](int32_t position) { HwdPosEvt(position); };
  h.Pot1 = [this](uint16_t value) { FeedChanged(value); };
  h.Pot2 = [this](uint16_t value) { SpeedChanged(value); };
  h.Axis = [this](uint16_t value) { AxisChanged(value); };
  h.CursorKeys = [this](TCursorKeys& keys) { HWDCursorKeyChanged(keys); };
  p->SetHandlers(std::move(h));
}

// Returns true for every key while the picker is visible, even for one it has no use for. That
// keeps START or SPINDLE from acting on the machine behind the picker.
bool PendantOperation::pickerKey(int key) {
  PendantScreen& s = links_.screen;
  if (!s.PickerVisible()) {
    return false;
  }
  switch (key) {
    case hwdKEY_FN:
      s.PickerPrevious();
      break;
    case hwdKEY_TOOL:
      s.PickerNext();
      break;
    case hwdKEY_ESC_FILE:
      s.PickerCancel();
      break;
    case hwdKEY_ENTER:
      s.PickerOk();
      break;
    default:
      break;
  }
  return true;
}

// Claims only the four keys it translates. ENTER and ESC fall through to plainKey, which types
// them into the dialog, while START and SPINDLE move the focus here and don't reach the machine.
bool PendantOperation::fileDialogKey(int key) {
  PendantScreen& s = links_.screen;
  if (!s.FileDialogOpen()) {
    return false;
  }
  switch (key) {
    case hwdKEY_TOOL:
      s.TypeKey(TTypedKey::Up);
      return true;
    case hwdKEY_FN:
      s.TypeKey(TTypedKey::Down);
      return true;
    case hwdKEY_START:
      s.TypeKey(TTypedKey::Tab);
      return true;
    case hwdKEY_SPINDLE:
      s.TypeKey(TTypedKey::BackTab);
      return true;
    default:
      return false;
  }
}

// Swallows all keys while it is visible, as the picker does.
bool PendantOperation::toolSelKey(int key) {
  PendantScreen& s = links_.screen;
  if (!s.ToolSelVisible()) {
    return false;
  }
  switch (key) {
    case hwdKEY_FN:
      s.TypeKey(TTypedKey::Down);
      break;
    case hwdKEY_TOOL:
      s.TypeKey(TTypedKey::Up);
      break;
    case hwdKEY_ESC_FILE:
      s.ToolSelCancel();
      break;
    case hwdKEY_ENTER:
      s.ToolSelOk();
      break;
    default:
      break;
  }
  return true;
}

void PendantOperation::KeyDown(int key) {
  const PendantPort* p = pendant();
  const bool fn = p != nullptr && p->FnHeld();
  if (pickerKey(key)) {
    return;
  }
  // A key the file dialog does not steer goes straight to the plain rules.
  if (fileDialogKey(key)) {
    return;
  }
  // With the file dialog open the tool selection is passed over, so the keys that dialog left
  // unclaimed still reach plainKey.
  if (!links_.screen.FileDialogOpen() && toolSelKey(key)) {
    return;
  }
  plainKey(key, fn);
}

void PendantOperation::plainKey(int key, bool fn) {
  PendantScreen& s = links_.screen;
  TNelvoController* ac = links_.mAC.Get();
  switch (key) {
    case hwdKEY_JOG_RELAY:
      if (fn) {
        if (ac != nullptr) {
          // Toggles by the panel's lamp: state 1 sends rM09, and any other state sends rM08.
          links_.panel.M08State() == 1 ? ac->rM09() : ac->rM08();
        }
      } else if (ac != nullptr && !links_.mAC.Automatic()) {
        ac->IncJogMode();
      }
      break;
    case hwdKEY_TOOL:
      if (!fn && !links_.mAC.Automatic()) {
        s.ClickPanel(TPanelButton::ToolPos);
      }
      break;
    case hwdKEY_W0X_R0X:
      if (fn) {
        s.ClickPanel(TPanelButton::R0);
      } else {
        s.ShowPicker();
      }
      break;
    case hwdKEY_START:
      if (links_.mAC.Automatic()) {
        // The run bit decides between the two buttons, so the one key starts a program and pauses
        // it while it runs.
        const bool running = (ac->ControllerInfo().ProcessingState() & protocol::mbCNC_RUN) != 0;
        s.ClickPanel(running ? TPanelButton::Pause : TPanelButton::Start);
      }
      break;
    case hwdKEY_STOP_RELOAD:
      if (fn) {
        if (!links_.mAC.Automatic()) {
          // Without Fn the key stops in either mode, but not while a dialog is open; with Fn it
          // restarts, and only outside automatic mode.
          s.ClickPanel(TPanelButton::Restart);
        }
      } else if (!s.FileDialogOpen() && !s.PickerVisible() && !s.ToolSelVisible()) {
        s.ClickPanel(TPanelButton::Stop);
      }
      break;
    case hwdKEY_SPINDLE:
      s.ClickPanel(TPanelButton::Spindle);
      break;
    case hwdKEY_ESC_FILE:
      if (fn) {
        s.OpenProgramFile();
      } else {
        s.TypeKey(TTypedKey::Escape);
      }
      break;
    case hwdKEY_ENTER:
      s.TypeKey(TTypedKey::Enter);
      // ENTER also releases the wheel, but only when it gets this far: one taken by the picker or
      // the tool selection leaves the wheel as it was.
      if (PendantPort* p = pendant()) {
        p->UnlockWheel();
      }
      break;
    default:
      break;
  }
}

void PendantOperation::HwdPosEvt(int32_t position) {
  const uint64_t now = links_.clock.TickCount();
  // An event that comes too early is dropped, not queued, and changes neither OldTick nor OldFeed.
  if (!links_.mAC.Connected() || links_.mAC.Automatic() || now < OldTick) {
    return;
  }
  const bool jog = jogEnabled();
  // An event accepted at tick 1000 blocks the next ones until 1500 when jogging and until 1150
  // when stepping.
  OldTick = now + (jog ? kWheelPauseJogMs : kWheelPauseStepMs);
  // The slider is written only when the wheel has moved, so a feed set by other means survives
  // repeated reports of one position. The jog or step below is sent all the same.
  if (position != OldFeed) {
    // Widened to 64 bits because the smallest int32_t has no positive counterpart and the factor
    // of 10 could overflow. A position of -50 gives (50 - 28) * 10 = 220.
    const int64_t amount = std::abs(static_cast<int64_t>(position));
    const int64_t feed = amount > kWheelFeedOffset ? (amount - kWheelFeedOffset) * 10 : 0;
    links_.panel.SetFeedSliderPosition(static_cast<int32_t>(std::min<int64_t>(feed, INT32_MAX)));
    OldFeed = position;
  }
  uint16_t direction = 0;
  if (position < -kWheelDirectionBand) {
    direction = kJogMinus;
  } else if (position > kWheelDirectionBand) {
    direction = kJogPlus;
  }
  if (jog) {
    // Direction 0 is sent too, when the wheel is back near its rest.
    links_.mAC->Jog(direction);
    return;
  }
  int64_t sum = 0;
  for (const auto& axis : links_.params.Cursor) {
    sum += axis.load();
  }
  // Clamped before the cast, which would otherwise wrap: 70000 would turn into 4464 and -1 into
  // 65535.
  links_.mAC->Step(static_cast<uint16_t>(std::clamp<int64_t>(sum, 0, 0xFFFF)));
}

void PendantOperation::FeedChanged(uint16_t value) {
  if (links_.mAC.Connected()) {
    // The maximum is read on each event, so a changed slider range takes effect with the next turn
    // of the potentiometer.
    links_.panel.SetFeedSliderPosition(PotToSlider(value, links_.panel.FeedSliderMax()));
  }
}

void PendantOperation::SpeedChanged(uint16_t value) {
  if (links_.mAC.Connected()) {
    links_.panel.SetSpeedSliderPosition(PotToSlider(value, links_.panel.SpeedSliderMax()));
  }
}

// No transport of its own reaches the board with the axis, so the choice
// only stays in the parameters.
void PendantOperation::AxisChanged(uint16_t value) {
  links_.params.SetAxis(value);
}

void PendantOperation::HWDCursorKeyChanged(const TCursorKeys& keys) {
  if (links_.mAC) {
    links_.mAC->CursorEvent(this, keys);
  }
}

// The caption names what the next click will do, so it is the opposite of the present state. Menu
// item and hint get the same translated text.
void PendantOperation::setConnectCaption(const char* caption) {
  const std::string text = tr(caption);
  links_.commands.SetCaption(kConnectItem, text);
  links_.screen.SetConnectHint(text);
}

void PendantOperation::mnuConnectToHandwheelClick() {
  PendantPort* p = pendant();
  if (p == nullptr) {
    return;
  }
  if (p->Connected()) {
    // The controller locks the wheel before the pendant is disconnected.
    if (links_.mAC.Connected()) {
      links_.mAC->LockWheel();
    }
    setConnectCaption("Connect to NELVO Handwheel");
    p->DisConnect();
    links_.memo.addLine(tr("Disconnected from NELVO Handwheel"));
  } else if (p->Connect() != 0) {
    // The caption stays on connecting after a failure, so another click tries again.
    links_.memo.addLine(tr("No connection to NELVO Handwheel"));
    setConnectCaption("Connect to NELVO Handwheel");
  } else {
    links_.memo.addLine(tr("Connection to NELVO Handwheel succeed"));
    setConnectCaption("Disconnect from NELVO Handwheel");
  }
  if (links_.mAC.Connected()) {
    const bool automaticMode = links_.mAC.Automatic();
    p->SetAutoMode(automaticMode);
    p->SetLed(3, automaticMode ? 1 : 0);
  }
  showPendantState();
}

void PendantOperation::showPendantState() {
  // The caller must have made sure that a pendant exists; there is no null test here.
  PendantPort& p = *pendant();
  const uint8_t mode =
      links_.mAC ? links_.mAC->ControllerInfo().JogInfo().SelMode() : MAX_JOG_MODES;
  links_.manual.UpdateJogHWD(mode);
  for (uint8_t led : {10, 11, 12}) {
    p.SetLed(led, 0);
  }
  p.SetLed(6, links_.params.M68_TOOL_LOCKED ? 1 : 0);
  // The spindle's state is passed on as it is, not reduced to 0 or 1 as for lamp 6.
  p.SetLed(7, links_.panel.M03State());
}

// A change while the pendant is disconnected is not lost: showPendantState sets lamp 6 from the
// parameters at the next connect click.
void PendantOperation::ShowChuckLamp(bool locked) {
  PendantPort* p = pendant();
  if (p != nullptr && p->Connected()) {
    p->SetLed(6, locked ? 1 : 0);
  }
}

void PendantOperation::EnableBuzzer1Click() {
  if (PendantPort* p = pendant()) {
    // Flips the pendant's own setting, not the menu's check mark.
    p->SetBuzzerEnabled(!p->BuzzerEnabled());
  }
}

void PendantOperation::mnuTestHandwheelClick() {
  PendantPort* p = pendant();
  if (p == nullptr) {
    return;
  }
  const bool wasConnected = p->Connected();
  // The pendant gives up its connection before the test window receives the same port, and
  // reconnects afterwards only if it was connected before. RunTestWindow therefore must not return
  // until the window is done with the port.
  if (wasConnected) {
    p->DisConnect();
  }
  links_.screen.RunTestWindow(p->ComPort());
  if (wasConnected) {
    p->Connect();
  }
}

void PendantOperation::mnuHandwheelAboutClick() {
  links_.screen.ShowAbout();
}

}  // namespace nelvo::main
