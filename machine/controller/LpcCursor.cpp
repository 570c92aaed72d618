/*
 * Polls jog keys from a timer and reports axis activity through a callback. Each tick passes the
 * axis states, the injected bits, a lookup into the shared key table and the current time to
 * StepCursorKeys, and calls the handler if that step reports an event. The key table and the clock
 * are held by reference, so both must outlive this object.
 */
#include "machine/controller/LpcCursor.h"

#include "machine/controller/CursorKeyStep.h"

namespace nelvo::machine {

// Members are built in declaration order, so the timer exists before mKeys and mClock are bound.
// It must start disabled, because its callback uses both.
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

// Separate from the timer's own period: by default keys are sampled every 10 ms and the repeat
// interval is 200 ms, about 20 ticks.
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
  // Slots come in pairs per axis, plus first: axis 1 uses slot 2 for plus and slot 3 for minus.
  // The injected presses number their bits the same way.
  const auto slot = static_cast<size_t>(2 * aCursorDimension + (aDirection > 0 ? 0 : 1));
  mCursorKeyCode[slot] = aKeyCode;
  return 0;
}

void TLpcCursor::onTimer() {
  const auto now = static_cast<int64_t>(mClock.TickCount());
  const bool event = StepCursorKeys(
      mCursorKey, mCursorKeys, [this](size_t slot) { return mKeys.IsDown(mCursorKeyCode[slot]); },
      now);
  if (event && mOnCursorChanged) {
    mOnCursorChanged(*this, mCursorKey);
  }
}

}  // namespace nelvo::machine
