/*
 * Stands in for the machine, the panel, the pendant and the window, so that manual and pendant
 * operation can be tested without hardware. A test calls an operation or sets the state of a fake,
 * and the fakes write the calls they receive as short texts into one shared log, which shows their
 * content and their order across devices. Slider changes go back into ManualOperation through
 * callbacks set in the rig's constructor, so a slider moved by pendant code also leads to
 * controller calls. Time stands still until a test advances the clock.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "machine/protocol/StateBits.h"
#include "machine/settings/CncParams.h"
#include "main/ManualOperation.h"
#include "main/PendantOperation.h"
#include "platform/EventLoop.h"
#include "tests/main/FakeController.h"
#include "tests/main/MainFakes.h"

namespace nelvo::main::fakes {

// A controller that also records the manual operations.
class ManualController : public FakeController {
public:
  using FakeController::FakeController;
  using FakeController::Jog;
  using FakeController::Step;

  int SetManualMode() override { return noted("SetManualMode"); }
  // Logs the call and then leaves the jog state to TNelvoController's own code. std::to_string
  // widens the uint8_t to int, so mode 3 is logged as the digit 3 and not as a control character.
  int SetJogMode(uint8_t mode) override {
    note("SetJogMode(" + std::to_string(mode) + ")");
    return TNelvoController::SetJogMode(mode);
  }
  int IncJogMode() override {
    note("IncJogMode");
    return TNelvoController::IncJogMode();
  }
  // Clears the enabled flag directly and returns 0 instead of running TNelvoController's version.
  int DisableJogMode() override {
    note("DisableJogMode");
    ControllerInfo().JogInfo().mSetEnabled(false);
    return 0;
  }
  // The cast drops the fraction to keep the log text short: 1999.9 is logged as 1999, so a test
  // can't see a rounding difference here.
  int SetSpeedRate(uint8_t spindle, double value) override {
    return noted("SetSpeedRate(" + std::to_string(spindle) + "," +
                 std::to_string(static_cast<int>(value)) + ")");
  }
  // An override hides inherited overloads of the same name; the using-declarations for Jog and
  // Step above keep those callable on this class.
  int Jog(uint16_t keys) override { return noted("Jog(" + std::to_string(keys) + ")"); }
  int Step(uint16_t flags) override { return noted("Step(" + std::to_string(flags) + ")"); }
  int LockWheel() override { return noted("LockWheel"); }
  int rM03() override { return noted("rM03"); }
  int rM04() override { return noted("rM04"); }
  int rM05() override { return noted("rM05"); }
  int rM08() override { return noted("rM08"); }
  int rM09() override { return noted("rM09"); }
  int rM10() override { return noted("rM10"); }
  int rM11() override { return noted("rM11"); }
  void CursorEvent(const void*, const machine::TCursorKeys&) override { note("CursorEvent"); }

  // The board reports these outputs and this processing state.
  void Report(uint32_t outputs, uint32_t state) {
    // Starts from the current status so that the other fields keep their values. The mask given to
    // updateStatus names the same two fields set here and has to grow with them.
    machine::TControllerStatus s = ControllerInfo().Status();
    s.DigitalOut[0] = outputs;
    s.ProcessingState = state;
    ControllerInfo().updateStatus(s, machine::csDigitalOut0 | machine::csProcessingState);
    // This flag is kept apart from the status, so it must follow the same state word or the two
    // would contradict each other. Report(0, 0) clears it again.
    automatic = (state & machine::protocol::mbCNC_AUTOMATIC) != 0;
  }
  // Mode 0 stands for jogging and mode 3 for not jogging; with it on, the wheel test expects Jog
  // calls in place of Step.
  void SetJogging(bool on) { ControllerInfo().JogInfo().SetJogMode(on ? 0 : 3); }

private:
  int noted(const std::string& call) {
    note(call);
    return 0;
  }
};

// The panel as its sliders behave: positions clamped to the range, a real
// change raising the slider's change event.
class SliderPanel : public PanelPort {
public:
  // The bars start at -1, outside the slider range, so a bar that was not set yet can be told from
  // one set to 0.
  int32_t feed = 0, speed = 0, feedBar = -1, speedBar = -1;
  int32_t feedMax = 5000, speedMax = 20000;
  uint8_t m03 = 2, m08 = 2, m10 = 2;
  std::function<void()> feedChanged, speedChanged;
  std::string jogCaption;

  int32_t FeedSliderMax() const override { return feedMax; }
  int32_t FeedSliderPosition() const override { return feed; }
  void SetFeedSliderPosition(int32_t p) override { set(feed, p, feedMax, feedChanged); }
  int32_t SpeedSliderPosition() const override { return speed; }
  int32_t SpeedSliderMax() const override { return speedMax; }
  void SetSpeedSliderPosition(int32_t p) override { set(speed, p, speedMax, speedChanged); }
  void SetFeedBarPosition(int32_t p) override { feedBar = p; }
  void SetSpeedBarPosition(int32_t p) override { speedBar = p; }
  uint8_t M03State() const override { return m03; }
  uint8_t M08State() const override { return m08; }
  uint8_t M10State() const override { return m10; }
  void SetJogModeCaption(const std::string& caption) override { jogCaption = caption; }

private:
  // Clamps first and compares afterwards, so a request beyond the end raises one event at most:
  // with a maximum of 5000 and the slider at 0, 6000 stores 5000 and raises the event, and a
  // second 6000 does nothing.
  static void set(int32_t& value, int32_t p, int32_t max, const std::function<void()>& changed) {
    p = std::clamp(p, 0, max);
    if (p != value) {
      // Stored before the event is raised, because the handler may read the position back. It also
      // ends the recursion if the handler sets the same position again.
      value = p;
      if (changed) {
        changed();
      }
    }
  }
};

// A pendant that records what the window tells it.
class FakePendant : public PendantPort {
public:
  // Borrowed from the rig; while it is null the calls are carried out but not recorded.
  std::vector<std::string>* log = nullptr;
  bool connected = false;
  int connectResult = 0;
  bool fn = false;
  bool buzzer = true;
  int jogResult = 0;
  TPendantHandlers handlers;

  int Connect() override {
    note("Connect");
    // A failed attempt also clears an earlier connection; a test makes it fail by setting
    // connectResult to something other than 0.
    connected = connectResult == 0;
    return connectResult;
  }
  void DisConnect() override {
    note("DisConnect");
    connected = false;
  }
  bool Connected() const override { return connected; }
  int SetJogMode(uint8_t mode) override {
    // The Hwd prefix, here and in HwdLock, keeps the pendant's calls apart from the controller's
    // SetJogMode and LockWheel in the shared log.
    note("HwdJogMode(" + std::to_string(mode) + ")");
    return jogResult;
  }
  void SetLed(uint8_t led, uint8_t state) override {
    note("Led(" + std::to_string(led) + "," + std::to_string(state) + ")");
  }
  void SetAutoMode(bool on) override { note(on ? "AutoMode(1)" : "AutoMode(0)"); }
  void LockWheel() override { note("HwdLock"); }
  void UnlockWheel() override { note("UnlockWheel"); }
  bool BuzzerEnabled() const override { return buzzer; }
  void SetBuzzerEnabled(bool on) override { buzzer = on; }
  bool FnHeld() const override { return fn; }
  std::string ComPort() const override { return "COM9"; }
  // Kept so that a test can call the handlers itself and so play the part of the device.
  void SetHandlers(TPendantHandlers h) override { handlers = std::move(h); }

private:
  void note(const std::string& call) {
    if (log != nullptr) {
      log->push_back(call);
    }
  }
};

// The window side of the pendant: open dialogs by flag, every action noted.
class FakePendantScreen : public PendantScreen {
public:
  std::vector<std::string>* log = nullptr;
  bool picker = false, fileDialog = false, toolSel = false;

  bool PickerVisible() const override { return picker; }
  void PickerPrevious() override { note("PickerPrevious"); }
  void PickerNext() override { note("PickerNext"); }
  void PickerCancel() override { note("PickerCancel"); }
  void PickerOk() override { note("PickerOk"); }
  void ShowPicker() override { note("ShowPicker"); }
  bool FileDialogOpen() const override { return fileDialog; }
  bool ToolSelVisible() const override { return toolSel; }
  void ToolSelOk() override { note("ToolSelOk"); }
  void ToolSelCancel() override { note("ToolSelCancel"); }
  void TypeKey(TTypedKey key) override {
    // Indexed by the enum value, so the names must stand in the order of TTypedKey and cover it
    // fully; a value past the last name would read beyond the array. The same holds for
    // TPanelButton in ClickPanel.
    static const char* names[] = {"Up", "Down", "Tab", "BackTab", "Escape", "Enter"};
    note(std::string("Type ") + names[static_cast<int>(key)]);
  }
  void ClickPanel(TPanelButton button) override {
    static const char* names[] = {"ToolPos", "R0", "Pause", "Start", "Stop", "Restart", "Spindle"};
    note(std::string("Click ") + names[static_cast<int>(button)]);
  }
  void OpenProgramFile() override { note("OpenProgramFile"); }
  void SetConnectHint(const std::string& hint) override { this->hint = hint; }
  void RunTestWindow(const std::string& port) override { note("TestWindow " + port); }
  void ShowAbout() override { note("About"); }
  std::string hint;

private:
  void note(const std::string& call) {
    if (log != nullptr) {
      log->push_back(call);
    }
  }
};

// Manual and pendant operation on a manual clock over a connected fake
// controller, the slider panel and a fake pendant; every call lands in log.
struct ManualRig {
  ManualRig() {
    auto controller = std::make_unique<ManualController>(loop);
    controller->log = &log;
    // Taken before the move, which leaves the local pointer empty. The holder owns the controller
    // from then on, so ac is valid only as long as the holder keeps this one.
    ac = controller.get();
    holder.Replace(std::move(controller));
    pendant.log = &log;
    pendantScreen.log = &log;
    // These callbacks, like the lambdas further down, capture the rig's address, so a rig must not
    // be copied or moved after it is built.
    panel.feedChanged = [this] { manual.FeedOnChange(); };
    panel.speedChanged = [this] { manual.sbSpeedChange(); };
    // Comes last, when the controller, the logs and the slider callbacks are in place. Several
    // tests compare the log without clearing it first, so building the rig must leave it empty.
    manual.Bind();
  }

  // Messages the window shows.
  struct Screen : ModesPort {
    std::vector<std::string> lines;
    void ShowMessageLine(const std::string& text, uint32_t) override { lines.push_back(text); }
  };

  // Members are built in this order and destroyed in reverse: the loop needs the clock, and the
  // controller inside the holder uses the loop and the log, so all three must outlive the holder.
  platform::ManualClock clock{0};
  platform::EventLoop loop{clock};
  std::vector<std::string> log;
  ControllerHolder holder;
  ManualController* ac = nullptr;
  machine::TCncParams params;
  SliderPanel panel;
  Screen screen;
  TMainActions actions;
  Lines memo;
  CommandStates commands;
  FakePendant pendant;
  FakePendantScreen pendantScreen;
  // Looked up again whenever an operation asks for the pendant, so a test can remove it or bring
  // it back at any point.
  bool withPendant = true;
  std::set<int> keysDown;
  ManualOperation manual{{holder, params, clock, panel, screen, actions,
                          [this]() -> PendantPort* { return withPendant ? &pendant : nullptr; },
                          [this](int key) { return keysDown.count(key) != 0; },
                          [this] { log.push_back("ToggleDebug"); }}};
  // Declared after manual because it is given manual on construction.
  PendantOperation pendantOp{
      {holder, params, clock, panel, memo, commands, manual, pendantScreen,
       [this]() -> PendantPort* { return withPendant ? &pendant : nullptr; }}};
};

}  // namespace nelvo::main::fakes
