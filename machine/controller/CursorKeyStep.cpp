/*
 * Turns sampled key states into press, repeat and release events for each axis. A pass picks one
 * direction code per axis from the polled keys and injected presses, then steps that axis's state
 * with it. All state lives in the caller's keys and injected bits.
 */
#include "machine/controller/CursorKeyStep.h"

namespace nelvo::machine {

namespace {

bool Press(TCursorKey& key, uint16_t code, int64_t now) {
  bool event = false;
  if (key.TriggerState == ctIdle) {
    key.KeyDownTime = now;
    key.TriggerState = ctPressed;
    key.NextKeyEvent = now + key.Intervall;
    key.Changed = true;
    event = true;
  } else {
    key.TriggerState = ctHeld;
    if (now >= key.NextKeyEvent) {
      // Counted from now, not from the missed due time, so a late pass gives one event: due at
      // 1100, run at 1350 with interval 100, next at 1450.
      key.NextKeyEvent = now + key.Intervall;
      key.Changed = true;
      event = true;
    }
  }
  key.KeyMask = code;
  return event;
}

// Reads one direction and uses up its injected press.
bool TakeSlot(size_t slot, uint16_t& injected, const TCursorSlotDown& isDown) {
  const auto bit = static_cast<uint16_t>(1u << slot);
  const bool down = isDown(slot) || (injected & bit) != 0;
  if (down) {
    injected = static_cast<uint16_t>(injected & ~bit);
  }
  return down;
}

}  // namespace

bool StepCursorKey(TCursorKey& key, uint16_t downCode, int64_t now) {
  if (downCode != 0) {
    return Press(key, downCode, now);
  }
  if (key.TriggerState == ctPressed || key.TriggerState == ctHeld) {
    key.KeyMask = 0;
    key.TriggerState = ctReleased;
    key.Changed = true;
    return true;
  }
  if (key.TriggerState == ctReleased) {
    key.KeyMask = 0;
    key.TriggerState = ctIdle;
    key.Changed = false;
    return true;
  }
  return false;
}

bool StepCursorKeys(TCursorKeys& keys, uint16_t& injected, const TCursorSlotDown& isDown,
                    int64_t now) {
  bool event = false;
  for (int axis = 0; axis < CursorAxisCount; ++axis) {
    const auto slot = static_cast<size_t>(2 * axis);
    uint16_t code = 0;
    // The minus slot is not read while plus is down, so an injected minus press stays pending.
    if (TakeSlot(slot, injected, isDown)) {
      code = CursorPlusCode(axis);
    } else if (TakeSlot(slot + 1, injected, isDown)) {
      code = CursorMinusCode(axis);
    }
    // The step stands left of the || so that it runs for each axis, even after an earlier event.
    event = StepCursorKey(keys[static_cast<size_t>(axis)], code, now) || event;
  }
  return event;
}

}  // namespace nelvo::machine
