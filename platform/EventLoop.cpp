/*
 * Each round first runs the posted calls, then fires the due timers, and only then raises a stored
 * exception. Timers live in a map whose entries carry a generation number, and a changed number
 * tells the loop that its view of a timer is stale. Run and RunFor repeat such rounds, letting the
 * clock pass between them. Posted calls and the notifier each have their own mutex; the timer map
 * has none and belongs to the loop's thread.
 */
#include "platform/EventLoop.h"

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace nelvo::platform {

namespace {
// The longest a waiting loop sleeps, so Quit from another thread is seen soon.
constexpr uint64_t kMaxWaitMs = 10;
}  // namespace

EventLoop::EventLoop(Clock& clock) : clock_(clock) {}

EventLoop::~EventLoop() {
  for (auto& [timer, entry] : timers_) {
    timer->Detach();
  }
}

void EventLoop::SetWakeNotifier(WakeNotifier notifier) {
  std::lock_guard lock(notifierMutex_);
  notifier_ = std::move(notifier);
}

void EventLoop::wake() {
  // Under the lock, so a driver that clears its notifier on the way out is
  // never called after it went.
  std::lock_guard lock(notifierMutex_);
  if (notifier_) {
    notifier_();
  }
}

bool EventLoop::guarded(const std::function<void()>& call) {
  try {
    call();
    return true;
  } catch (...) {
    if (errorHandler_) {
      // The handler itself must not end the round either.
      try {
        errorHandler_(std::current_exception());
      } catch (...) {
        if (!pending_) {
          pending_ = std::current_exception();
        }
      }
    } else if (!pending_) {
      pending_ = std::current_exception();
    }
    return false;
  }
}

void EventLoop::TimerAdded(Timer& timer) {
  timers_[&timer];
  TimerChanged(timer);
}

void EventLoop::TimerChanged(Timer& timer) {
  Entry& entry = timers_[&timer];
  entry.scheduled = timer.Running();
  // A change restarts the full interval from now, dropping any time already waited.
  entry.due = clock_.TickCount() + timer.Interval();
  entry.generation = nextGeneration_++;
  entry.firing = false;
  wake();
}

void EventLoop::TimerRemoved(Timer& timer) {
  timers_.erase(&timer);
  wake();
}

std::optional<uint64_t> EventLoop::NextDue() const {
  std::optional<uint64_t> next;
  for (const auto& [timer, entry] : timers_) {
    if (entry.scheduled && !entry.firing && (!next || entry.due < *next)) {
      next = entry.due;
    }
  }
  return next;
}

void EventLoop::Post(std::function<void()> call) {
  {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(call));
  }
  wake();
}

int EventLoop::runPosted() {
  std::vector<std::function<void()>> calls;
  {
    std::lock_guard lock(postedMutex_);
    calls.swap(posted_);
  }
  // Outside the lock, so a call may post again; that one runs next time.
  for (auto& call : calls) {
    guarded(call);
  }
  return static_cast<int>(calls.size());
}

int EventLoop::ProcessDue() {
  const int ran = runPosted();
  // Read once, after the posted calls: a timer that comes due while handlers run waits for the
  // next round.
  const uint64_t now = clock_.TickCount();
  std::vector<std::tuple<uint64_t, uint64_t, Timer*>> due;
  for (const auto& [timer, entry] : timers_) {
    if (entry.scheduled && !entry.firing && entry.due <= now) {
      due.emplace_back(entry.due, entry.generation, timer);
    }
  }
  // Orders by due tick; timers due on the same tick fire in the order they were last started.
  std::sort(due.begin(), due.end());
  int fired = 0;
  for (const auto& [when, generation, timer] : due) {
    // An earlier handler may have stopped, restarted or destroyed this one.
    auto it = timers_.find(timer);
    if (it == timers_.end() || it->second.generation != generation || !it->second.scheduled) {
      continue;
    }
    fire(timer, generation);
    ++fired;
  }
  if (pending_) {
    // The exchange empties pending_ before raising, so the next round does not raise the same
    // exception again.
    std::rethrow_exception(std::exchange(pending_, nullptr));
  }
  return ran + fired;
}

void EventLoop::fire(Timer* timer, uint64_t generation) {
  timers_[timer].firing = true;
  guarded([timer] { timer->Fire(); });
  auto it = timers_.find(timer);
  // The handler may have destroyed or restarted its timer; the entry is then gone or already holds
  // a new due time that must stay.
  if (it == timers_.end() || it->second.generation != generation) {
    return;
  }
  Entry& entry = it->second;
  entry.firing = false;
  const uint64_t interval = timer->Interval();
  const uint64_t now = clock_.TickCount();
  if (entry.due <= now) {
    // Skips missed periods but keeps the phase: with due 100, interval 50 and now 230, 130 / 50 +
    // 1 = 3 periods give 250, the first multiple after now.
    entry.due += interval * ((now - entry.due) / interval + 1);
  }
}

void EventLoop::runUntil(std::optional<uint64_t> end) {
  while (!quit_) {
    ProcessDue();
    const uint64_t now = clock_.TickCount();
    if (quit_ || (end && now >= *end)) {
      break;
    }
    uint64_t wait = kMaxWaitMs;
    if (end) {
      // Cannot wrap below zero, as the check above left the loop once now reached the end.
      wait = std::min(wait, *end - now);
    }
    if (auto next = NextDue()) {
      wait = std::min(wait, *next > now ? *next - now : 0);
    }
    // Passes at least 1 ms even when a timer is already due, so a clock that moves only through
    // Pass still advances.
    clock_.Pass(static_cast<uint32_t>(std::max<uint64_t>(wait, 1)));
  }
  // Cleared on leaving, not on entry, so a Quit made beforehand still ends the next run.
  quit_ = false;
}

void EventLoop::RunFor(uint32_t ms) {
  runUntil(clock_.TickCount() + ms);
}

void EventLoop::Run() {
  runUntil(std::nullopt);
}

}  // namespace nelvo::platform
