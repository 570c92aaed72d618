#pragma once

#include <array>
#include <cstdint>

// The keyboard jog keys and the per-axis key state that both key pollers and
// the hand-wheel pendant hand to a controller's CursorEvent.
namespace nelvo::machine {

// Key codes of the jog keys, per axis the plus key and the minus key.
inline constexpr int32_t CURSOR_BTN_POS_X = 39;   // right arrow
inline constexpr int32_t CURSOR_BTN_NEG_X = 37;   // left arrow
inline constexpr int32_t CURSOR_BTN_POS_Y = 38;   // up arrow
inline constexpr int32_t CURSOR_BTN_NEG_Y = 40;   // down arrow
inline constexpr int32_t CURSOR_BTN_POS_Z = 113;  // F2
inline constexpr int32_t CURSOR_BTN_NEG_Z = 112;  // F1
inline constexpr int32_t CURSOR_BTN_POS_A = 75;   // K
inline constexpr int32_t CURSOR_BTN_NEG_A = 74;   // J
inline constexpr int32_t F3_BTN = 114;
inline constexpr int32_t F4_BTN = 115;

inline constexpr int CursorAxisCount = 4;  // x, y, z, a

// Direction codes of axis i (x = 0 .. a = 3): plus 1 << i, minus the plus
// code with 0x10 << i added (0x11, 0x22, 0x44, 0x88); 0 without a key.
constexpr uint16_t CursorPlusCode(int axis) {
  return static_cast<uint16_t>(1u << axis);
}
constexpr uint16_t CursorMinusCode(int axis) {
  return static_cast<uint16_t>(CursorPlusCode(axis) | (0x10u << axis));
}

// Key state of one axis as a poller tracks it.
enum TCursorTrigger : uint8_t {
  ctIdle = 0,
  ctPressed = 1,
  ctHeld = 2,
  ctReleased = 3,
};

// The state of one axis. Only this process reads it, so it keeps no wire
// layout.
struct TCursorKey {
  int64_t KeyDownTime = 0;  // tick (ms) when the current press began
  uint8_t TriggerState = ctIdle;
  uint16_t KeyMask = 0;      // direction code while a key is down
  bool Changed = false;      // this axis produced the event
  uint8_t KeyState = 0;      // not used
  int64_t NextKeyEvent = 0;  // tick (ms) at which the next repeat is due
  uint16_t Intervall = 0;    // repeat interval, ms
};

using TCursorKeys = std::array<TCursorKey, CursorAxisCount>;

// Plus and minus key code of x, then of y, z and a.
using TCursorKeyCodes = std::array<int32_t, 2 * CursorAxisCount>;

inline constexpr TCursorKeyCodes DefaultCursorKeyCodes{
    CURSOR_BTN_POS_X, CURSOR_BTN_NEG_X, CURSOR_BTN_POS_Y, CURSOR_BTN_NEG_Y,
    CURSOR_BTN_POS_Z, CURSOR_BTN_NEG_Z, CURSOR_BTN_POS_A, CURSOR_BTN_NEG_A};

}  // namespace nelvo::machine
