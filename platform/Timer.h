#pragma once

#include <cstdint>
#include <functional>

namespace nelvo::platform {

class Timer;

// What drives timers: the EventLoop here, a window system's loop later. The
// logic only ever sees Timer.
class TimerScheduler {
public:
  virtual ~TimerScheduler() = default;

  virtual void TimerAdded(Timer& timer) = 0;
  // Interval, Enabled or OnTimer changed: the timer starts its interval anew
  // from now when it runs, or stops.
  virtual void TimerChanged(Timer& timer) = 0;
  virtual void TimerRemoved(Timer& timer) = 0;
};

// A periodic timer of the user-interface thread. It runs while it is
// enabled, has a non-zero interval and a handler; each change of those
// restarts the interval, also from inside the handler. Defaults: enabled,
// 1000 ms, no handler. Used from the scheduler's thread only.
class Timer {
public:
  using Event = std::function<void(Timer&)>;

  explicit Timer(TimerScheduler& scheduler);
  Timer(TimerScheduler& scheduler, uint32_t intervalMs, bool enabled, Event onTimer = {});
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  uint32_t Interval() const { return interval_; }
  void SetInterval(uint32_t ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  const Event& OnTimer() const { return onTimer_; }
  void SetOnTimer(Event onTimer);

  bool Running() const { return enabled_ && interval_ > 0 && onTimer_; }

  // For the scheduler: the interval has passed.
  void Fire();
  // For a scheduler that goes before its timers: they stop for good.
  void Detach() { scheduler_ = nullptr; }

private:
  void changed();

  TimerScheduler* scheduler_;
  uint32_t interval_ = 1000;
  bool enabled_ = true;
  Event onTimer_;
};

}  // namespace nelvo::platform
