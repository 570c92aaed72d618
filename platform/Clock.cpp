/*
 * Routes the free time functions through one process-wide atomic clock pointer, loaded anew on
 * each call, so a clock swapped in takes effect from the next reading. The built-in clock takes
 * its milliseconds and its nanoseconds from the same steady_clock epoch, so the two differ only in
 * unit.
 */
#include "platform/Clock.h"

#include <chrono>
#include <thread>

namespace nelvo::platform {

namespace {
MonotonicClock gMonotonicClock;
std::atomic<Clock*> gCurrentClock{&gMonotonicClock};

std::chrono::steady_clock::duration sinceEpoch() {
  return std::chrono::steady_clock::now().time_since_epoch();
}
}  // namespace

uint64_t MonotonicClock::TickCount() const {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch()).count());
}

int64_t MonotonicClock::PerformanceCounter() const {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch()).count();
}

void MonotonicClock::Pass(uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

Clock& CurrentClock() {
  return *gCurrentClock.load();
}

void SetCurrentClock(Clock* clock) {
  // Null is replaced here, which is what lets CurrentClock dereference the pointer unchecked.
  gCurrentClock.store(clock != nullptr ? clock : &gMonotonicClock);
}

uint64_t GetTickCount() {
  return CurrentClock().TickCount();
}
int64_t QueryPerformanceCounter() {
  return CurrentClock().PerformanceCounter();
}
int64_t QueryPerformanceFrequency() {
  return CurrentClock().PerformanceFrequency();
}

}  // namespace nelvo::platform
