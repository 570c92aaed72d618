#pragma once

#include <atomic>
#include <cstdint>

namespace nelvo::platform {

// The source of time for tick counts, performance counters and timers. The
// program runs on the monotonic clock; a test substitutes a ManualClock and
// steps it by hand, so anything timed runs deterministically.
class Clock {
public:
  virtual ~Clock() = default;

  // Milliseconds since an arbitrary start, never going backwards.
  virtual uint64_t TickCount() const = 0;
  // A high-resolution count and its counts per second.
  virtual int64_t PerformanceCounter() const = 0;
  virtual int64_t PerformanceFrequency() const = 0;
  // Lets ms milliseconds pass: the real clock sleeps, a manual clock just
  // moves on, so an event loop waiting on it never blocks a test.
  virtual void Pass(uint32_t ms) = 0;
};

// std::chrono::steady_clock, with nanosecond performance counts.
class MonotonicClock final : public Clock {
public:
  uint64_t TickCount() const override;
  int64_t PerformanceCounter() const override;
  int64_t PerformanceFrequency() const override { return 1'000'000'000; }
  void Pass(uint32_t ms) override;
};

// A clock that moves only when told to; its performance counter counts
// microseconds. Safe to read from another thread while a test steps it.
class ManualClock final : public Clock {
public:
  explicit ManualClock(uint64_t startMs = 0) : micros_(startMs * 1000) {}

  uint64_t TickCount() const override { return micros_.load() / 1000; }
  int64_t PerformanceCounter() const override { return static_cast<int64_t>(micros_.load()); }
  int64_t PerformanceFrequency() const override { return 1'000'000; }
  void Pass(uint32_t ms) override { Advance(ms); }

  void Advance(uint64_t ms) { micros_ += ms * 1000; }
  void AdvanceMicroseconds(uint64_t us) { micros_ += us; }

private:
  std::atomic<uint64_t> micros_;
};

// The process's current clock: the monotonic clock unless a test has set
// another. SetCurrentClock(nullptr) returns to the monotonic clock. The clock
// set must outlive its use.
Clock& CurrentClock();
void SetCurrentClock(Clock* clock);

// The counters the logic reads, all from the current clock.
uint64_t GetTickCount();
int64_t QueryPerformanceCounter();
int64_t QueryPerformanceFrequency();

}  // namespace nelvo::platform
