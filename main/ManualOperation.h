#pragma once

#include <cstdint>
#include <functional>

#include "main/ControllerHolder.h"
#include "main/FeedKeyRepeat.h"
#include "main/MainActions.h"
#include "main/ModesPort.h"
#include "main/PanelPort.h"
#include "main/PendantPort.h"
#include "platform/Clock.h"

namespace nelvo::machine {
class TCncParams;
}

namespace nelvo::main {

// Key codes of the main window's key map.
inline constexpr uint16_t NOTAUS_BTN = 27;  // Esc
inline constexpr uint16_t BTN_SPACE = 32;
inline constexpr uint16_t SPEED_UP_BTN = 33;    // Page Up
inline constexpr uint16_t SPEED_DOWN_BTN = 34;  // Page Down
inline constexpr uint16_t SPEED_OFF_BTN = 35;   // End
inline constexpr uint16_t HOME_BTN = 36;
inline constexpr uint16_t FEED_DOWN_BTN = 114;     // F3
inline constexpr uint16_t FEED_UP_BTN = 115;       // F4
inline constexpr uint16_t DEBUG_WINDOW_BTN = 123;  // F12

// The machine worked by hand from the keyboard and the control panel: the
// key map with its accelerating feed keys, the override sliders, the jog
// mode, the spindle and clamp buttons and the emergency stop. It shows the
// jog state on the pendant when one is there.
class ManualOperation {
public:
  struct Links {
    ControllerHolder& mAC;
    machine::TCncParams& params;
    platform::Clock& clock;
    PanelPort& panel;
    ModesPort& screen;
    TMainActions& actions;
    // The pendant when one is installed, else null.
    std::function<PendantPort*()> pendant;
    // Whether the keyboard reports the key (virtual key code) down now.
    std::function<bool(int key)> keyDown;
    // F12: the debug window shows when hidden and hides when shown.
    std::function<void()> toggleDebugWindow;
  };

  explicit ManualOperation(Links links) : links_(std::move(links)) {}
  // Empties the slots it filled.
  ~ManualOperation();
  ManualOperation(const ManualOperation&) = delete;
  ManualOperation& operator=(const ManualOperation&) = delete;

  // Fills DisableJogMode and JogChanged.
  void Bind();

  // A key pressed while the main window is active, after the 3D view had
  // it (0 when the view took it).
  void FormKeyDown(uint16_t key);
  // The 500 ms TMRCursor: ends the hold of a feed key no longer down.
  void TMRCursorTimer();

  void FeedOnChange();
  void sbSpeedChange();
  void OnJogModeChanged();
  void btnM03Click();
  void btnM04Click();
  void btnM10Click();
  void btnEmergencyClick();

  void JogChanged();
  void SetJogMode(uint8_t mode);
  void DisableJogMode();
  // -1 without a pendant or when it rejects the mode, else 0.
  int UpdateJogHWD(uint8_t mode);

  // The 3D view's zoom after one mouse-wheel event over it.
  static float WheelZoom(float zoom, int wheelDelta);

  TFeedKey mFeedUp;
  TFeedKey mFeedDn;

private:
  uint8_t jogMode() const;
  uint32_t spindleOutputs() const;
  void feedKey(TFeedKey& key, const TFeedKeyThresholds& thresholds, int32_t sign);

  Links links_;
  bool bound_ = false;
};

}  // namespace nelvo::main
