#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace nelvo::panels {

// The job stopwatch: runs while a program runs, keeps the time of earlier
// runs across a pause, and gives the elapsed time in milliseconds or as
// seconds with one decimal. Times come from the 64-bit tick count, so a run
// across the 32-bit wrap counts right.
class TStartStopTimer {
public:
  enum class TState { stStarted, stStopped };

  TStartStopTimer();
  virtual ~TStartStopTimer() = default;

  std::function<void(TStartStopTimer* sender)> OnStart;
  std::function<void(TStartStopTimer* sender)> OnStop;
  std::function<void(TStartStopTimer* sender, TState state)> OnStateChange;

  // Zeroes everything and stops, raising nothing.
  void Reset();
  // Starts or resumes counting.
  void Run();
  // Stops counting, raising nothing.
  void Pause();
  // Stops counting and raises OnStop, then OnStateChange, even when stopped.
  void Stop();
  bool isRunning() const { return FState == TState::stStarted; }

  int64_t StartTime() const { return FStartTime; }
  int64_t StopTime() const { return FStopTime; }
  int64_t ElapsedTime() const { return GetElapsedTime(); }
  std::string ElapsedTimerStr() const { return GetElapsedTimeStr(); }
  TState State() const { return FState; }

protected:
  virtual int64_t GetElapsedTime() const;
  virtual std::string GetElapsedTimeStr() const;

private:
  int64_t FStartTime = 0;
  int64_t FStopTime = 0;
  int64_t FElapsedTime = 0;
  TState FState = TState::stStopped;
};

}  // namespace nelvo::panels
