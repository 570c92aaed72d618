/*
 * Reports a timer's creation, changed settings and destruction to its scheduler, which calls Fire
 * when the interval has passed. The timer keeps no clock itself. After Detach the pointer is null,
 * so later changes and the destructor notify nobody.
 */
#include "platform/Timer.h"

#include <utility>

namespace nelvo::platform {

Timer::Timer(TimerScheduler& scheduler) : scheduler_(&scheduler) {
  scheduler_->TimerAdded(*this);
}

Timer::Timer(TimerScheduler& scheduler, uint32_t intervalMs, bool enabled, Event onTimer)
    : scheduler_(&scheduler),
      interval_(intervalMs),
      enabled_(enabled),
      onTimer_(std::move(onTimer)) {
  scheduler_->TimerAdded(*this);
}

Timer::~Timer() {
  if (scheduler_ != nullptr) {
    scheduler_->TimerRemoved(*this);
  }
}

void Timer::SetInterval(uint32_t ms) {
  if (ms != interval_) {
    interval_ = ms;
    changed();
  }
}

void Timer::SetEnabled(bool enabled) {
  if (enabled != enabled_) {
    enabled_ = enabled;
    changed();
  }
}

void Timer::SetOnTimer(Event onTimer) {
  // std::function values cannot be compared, so setting the same handler again also counts as a
  // change.
  onTimer_ = std::move(onTimer);
  changed();
}

void Timer::Fire() {
  if (onTimer_) {
    // A copy, so a handler that replaces itself finishes safely.
    Event handler = onTimer_;
    handler(*this);
  }
}

void Timer::changed() {
  if (scheduler_ != nullptr) {
    scheduler_->TimerChanged(*this);
  }
}

}  // namespace nelvo::platform
