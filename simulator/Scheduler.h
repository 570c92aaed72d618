#pragma once

#include <cstdint>

namespace nelvo::sim {

class TBoard;

// The main loop's two calls besides the interpreter: the periodic tasks
// (external I/O, feed ramp, jog) and the scheduler pass, which runs the
// watchdog every 100 ms of tick count and then calls the step engine for
// about one millisecond of step periods. The due time is not waited for:
// the simulation advances by pass, not by wall-clock time.
class TScheduler {
public:
  explicit TScheduler(TBoard& board);

  static constexpr int kMaxCallsPerPass = 50;
  static constexpr std::uint32_t kPassBudgetUs = 1000;
  static constexpr std::uint64_t kWatchdogIntervalMs = 100;

  void PeriodicTasks();
  void SchedulerPass();

private:
  TBoard& mBoard;
  std::uint64_t mLastCheckMs;
};

}  // namespace nelvo::sim
