#include "machine/controller/LpcCursor.h"

namespace nelvo::machine {

TLpcCursor::TLpcCursor(platform::TimerScheduler& scheduler, const TKeyStateTable& keys,
                       const platform::Clock& clock)
    : mTimer(std::make_unique<platform::Timer>(scheduler, DefaultTimerInterval, false,
                                               [this](platform::Timer&) { onTimer(); })),
      mKeys(keys),
      mClock(clock) {
  SetEventIntervall(DefaultEventInterval);
}

void TLpcCursor::Enable() {
  mTimer->SetEnabled(true);
  mEnabled = true;
}

void TLpcCursor::Disable() {
  mTimer->SetEnabled(false);
  mEnabled = false;
}

void TLpcCursor::SetTimerIntervall(uint16_t ms) {
  mTimer->SetInterval(ms);
}

void TLpcCursor::SetEventIntervall(uint16_t Value) {
  for (auto& key : mCursorKey) {
    key.Intervall = Value;
  }
}

void TLpcCursor::SetCursorKeyDowntime(int Index, int64_t Value) {
  if (Index >= 0 && Index < CursorAxisCount) {
    mCursorKey[static_cast<size_t>(Index)].KeyDownTime = Value;
  }
}

int TLpcCursor::SetHotKey(int32_t aKeyCode, int8_t aCursorDimension, int8_t aDirection) {
  if (aCursorDimension < 0 || aCursorDimension >= CursorAxisCount) {
    return -1;
  }
  if (aDirection == 0) {
    return -2;
  }
  const auto slot = static_cast<size_t>(2 * aCursorDimension + (aDirection > 0 ? 0 : 1));
  mCursorKeyCode[slot] = aKeyCode;
  return 0;
}

bool TLpcCursor::Pressed(size_t slot) {
  const auto bit = static_cast<uint16_t>(1u << slot);
  const bool injected = (mCursorKeys & bit) != 0;
  const bool down = mKeys.IsDown(mCursorKeyCode[slot]) || injected;
  if (down) {
    mCursorKeys = static_cast<uint16_t>(mCursorKeys & ~bit);
  }
  return down;
}

bool TLpcCursor::Press(TCursorKey& key, uint16_t code, int64_t now) {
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
      key.NextKeyEvent = now + key.Intervall;
      key.Changed = true;
      event = true;
    }
  }
  key.KeyMask = code;
  return event;
}

void TLpcCursor::onTimer() {
  const auto now = static_cast<int64_t>(mClock.TickCount());
  bool event = false;
  for (int axis = 0; axis < CursorAxisCount; ++axis) {
    TCursorKey& key = mCursorKey[static_cast<size_t>(axis)];
    const auto slot = static_cast<size_t>(2 * axis);
    if (Pressed(slot)) {
      event = Press(key, CursorPlusCode(axis), now) || event;
    } else if (Pressed(slot + 1)) {
      event = Press(key, CursorMinusCode(axis), now) || event;
    } else if (key.TriggerState == ctPressed || key.TriggerState == ctHeld) {
      key.KeyMask = 0;
      key.TriggerState = ctReleased;
      key.Changed = true;
      event = true;
    } else if (key.TriggerState == ctReleased) {
      key.KeyMask = 0;
      key.TriggerState = ctIdle;
      key.Changed = false;
      event = true;
    }
  }
  if (event && mOnCursorChanged) {
    mOnCursorChanged(*this, mCursorKey);
  }
}

}  // namespace nelvo::machine
