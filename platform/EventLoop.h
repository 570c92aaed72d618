#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/Clock.h"
#include "platform/Timer.h"

namespace nelvo::platform {

// A single-threaded loop that drives timers from a clock. With a ManualClock
// a test advances the clock and calls ProcessDue, so time steps exactly;
// RunFor and Run let time pass through the clock (a manual clock simply moves
// on). A timer that missed several periods fires once and keeps its phase,
// as window-system timers do. Only Quit and Post may be called from another
// thread.
//
// Every posted call and every timer handler runs under its own guard: what
// one raises never stops a timer for good nor drops the calls queued behind
// it. The loop hands the exception to its error handler; without one the
// first exception of a round is raised again once the round is complete.
class EventLoop final : public TimerScheduler {
public:
  using ErrorHandler = std::function<void(std::exception_ptr)>;
  // Runs on the loop's thread, from anywhere a call may be posted.
  using WakeNotifier = std::function<void()>;

  explicit EventLoop(Clock& clock = CurrentClock());
  ~EventLoop() override;
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  Clock& GetClock() const { return clock_; }

  // Runs the calls posted so far, then fires every running timer whose time
  // has come, earliest first; returns how many calls ran and timers fired.
  // A handler that calls ProcessDue again never re-enters its own timer.
  int ProcessDue();
  // Queues call to run on the loop's thread at its next ProcessDue, in the
  // order posted; the way a worker hands a result to the user interface.
  // Calls still queued when the loop goes are dropped.
  void Post(std::function<void()> call);
  // The tick at which the next timer is due, if any runs.
  std::optional<uint64_t> NextDue() const;

  // Processes timers until ms milliseconds have passed or Quit was called.
  void RunFor(uint32_t ms);
  // Processes timers until Quit is called.
  void Run();
  // Makes the current Run or RunFor return, or the next one when none runs.
  void Quit() { quit_ = true; }

  // Set before the loop runs; the handler runs on the loop's thread.
  void SetErrorHandler(ErrorHandler handler) { errorHandler_ = std::move(handler); }
  // Told whenever NextDue may have changed or a call was posted, so a
  // window system's loop can re-arm its own timer. Set before any other
  // thread posts; called from the posting thread under a lock of its own, so
  // it must only queue a wake-up, never call back into the loop.
  void SetWakeNotifier(WakeNotifier notifier);

  void TimerAdded(Timer& timer) override;
  void TimerChanged(Timer& timer) override;
  void TimerRemoved(Timer& timer) override;

private:
  struct Entry {
    bool scheduled = false;
    bool firing = false;
    uint64_t due = 0;
    // Renewed on every restart, so a handler's own restart wins over the
    // loop's rescheduling and a reused address is never mistaken.
    uint64_t generation = 0;
  };

  int runPosted();
  void runUntil(std::optional<uint64_t> end);
  void fire(Timer* timer, uint64_t generation);
  // Runs call under its guard; false when it raised.
  bool guarded(const std::function<void()>& call);
  void wake();

  Clock& clock_;
  std::unordered_map<Timer*, Entry> timers_;
  uint64_t nextGeneration_ = 1;
  std::atomic<bool> quit_{false};
  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  ErrorHandler errorHandler_;
  std::exception_ptr pending_;
  std::mutex notifierMutex_;
  WakeNotifier notifier_;
};

}  // namespace nelvo::platform
