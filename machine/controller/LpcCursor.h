#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "machine/controller/CursorKey.h"
#include "machine/controller/KeyStateTable.h"
#include "platform/Clock.h"
#include "platform/Timer.h"

namespace nelvo::platform {
class TMemoSink;
}

namespace nelvo::machine {

// The ARM7 board driver's key poller. Every timer tick it samples the jog
// keys of the program's key table and the presses the main window injects
// (CursorKeys), and runs each axis through press, repeat and release
// (StepCursorKeys). The event hands the driver all four axes. Runs on the user-interface
// thread; it starts disabled.
class TLpcCursor {
public:
  using TCursorEvent = std::function<void(TLpcCursor& Sender, const TCursorKeys& CursorKeys)>;

  static constexpr uint32_t DefaultTimerInterval = 10;   // ms
  static constexpr uint16_t DefaultEventInterval = 200;  // ms

  // The clock gives the millisecond ticks of the repeat timing; by default
  // the process's clock.
  TLpcCursor(platform::TimerScheduler& scheduler, const TKeyStateTable& keys,
             const platform::Clock& clock = platform::CurrentClock());
  virtual ~TLpcCursor() = default;
  TLpcCursor(const TLpcCursor&) = delete;
  TLpcCursor& operator=(const TLpcCursor&) = delete;

  void Enable();
  void Disable();
  bool Enabled() const { return mEnabled; }
  void SetTimerIntervall(uint16_t ms);

  // The repeat interval of all four axes, ms.
  void SetEventIntervall(uint16_t Value);
  // Axis 0..3; another index changes nothing.
  void SetCursorKeyDowntime(int Index, int64_t Value);
  // Gives axis aCursorDimension (0..3) a new key: a positive direction
  // replaces its plus key, a negative one its minus key. -1 for an axis
  // outside 0..3, -2 for direction 0, else 0.
  virtual int SetHotKey(int32_t aKeyCode, int8_t aCursorDimension, int8_t aDirection);

  // Injected presses, two bits per axis: bit 2i plus, bit 2i + 1 minus of
  // axis i. Each counts for one tick.
  uint16_t CursorKeys() const { return mCursorKeys; }
  void SetCursorKeys(uint16_t value) { mCursorKeys = value; }

  void SetOnCursorChanged(TCursorEvent handler) { mOnCursorChanged = std::move(handler); }
  const TCursorKeys& CursorKey() const { return mCursorKey; }
  const TCursorKeyCodes& CursorKeyCode() const { return mCursorKeyCode; }
  platform::TMemoSink* Debug() const { return mDebug; }
  void SetDebug(platform::TMemoSink* memo) { mDebug = memo; }

  // One sampling pass over the four axes.
  virtual void onTimer();

private:
  TCursorEvent mOnCursorChanged;
  TCursorKeys mCursorKey{};
  TCursorKeyCodes mCursorKeyCode = DefaultCursorKeyCodes;
  std::unique_ptr<platform::Timer> mTimer;
  bool mEnabled = false;
  uint16_t mCursorKeys = 0;
  platform::TMemoSink* mDebug = nullptr;
  const TKeyStateTable& mKeys;
  const platform::Clock& mClock;
};

}  // namespace nelvo::machine
