#pragma once

#include <cstdint>
#include <functional>

#include "machine/controller/CursorKey.h"
#include "main/CommandStates.h"
#include "main/ControllerHolder.h"
#include "main/ManualOperation.h"
#include "main/PanelPort.h"
#include "main/PendantPort.h"
#include "main/PendantScreen.h"
#include "platform/Clock.h"
#include "platform/MemoSink.h"

namespace nelvo::machine {
class TCncParams;
}

namespace nelvo::main {

// The hand-wheel pendant at the main window: its keys (which also steer the
// picker, the tool selection and the file dialog), its wheel, its two
// potentiometers, its axis selector and cursor keypad, its lamps, and the
// menu commands that connect, test and describe it.
class PendantOperation {
public:
  struct Links {
    ControllerHolder& mAC;
    machine::TCncParams& params;
    platform::Clock& clock;
    PanelPort& panel;
    platform::TMemoSink& memo;  // meInfo
    CommandStates& commands;
    ManualOperation& manual;
    PendantScreen& screen;
    // Null when no pendant is installed.
    std::function<PendantPort*()> pendant;
  };

  explicit PendantOperation(Links links) : links_(std::move(links)) {}

  // Hands the pendant's events to the handlers below; nothing without one.
  void BindPendant();

  void KeyDown(int key);
  void HwdPosEvt(int32_t position);
  void FeedChanged(uint16_t value);
  void SpeedChanged(uint16_t value);
  void AxisChanged(uint16_t value);
  void HWDCursorKeyChanged(const machine::TCursorKeys& keys);
  // The chuck's state on lamp 6 of a connected pendant.
  void ShowChuckLamp(bool locked);

  // Also the toolbar's "Handwheel" and the last step of start-up.
  void mnuConnectToHandwheelClick();
  void EnableBuzzer1Click();
  void mnuTestHandwheelClick();
  void mnuHandwheelAboutClick();

private:
  PendantPort* pendant() const { return links_.pendant ? links_.pendant() : nullptr; }
  bool jogEnabled() const;
  // Rules of the open dialogs; true when the key was theirs.
  bool pickerKey(int key);
  bool toolSelKey(int key);
  bool fileDialogKey(int key);
  void plainKey(int key, bool fn);
  void setConnectCaption(const char* caption);
  void showPendantState();

  Links links_;
  // Earliest tick of the next wheel event and the last wheel position.
  uint64_t OldTick = 0;
  int32_t OldFeed = 0;
};

}  // namespace nelvo::main
