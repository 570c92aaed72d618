/*
 * Measures running time as a banked total plus the span since the last start. Run notes the tick
 * count, Pause and Stop bank the span, and Reset clears both.
 */
#include "panels/StartStopTimer.h"

#include "platform/Clock.h"
#include "platform/Format.h"

namespace nelvo::panels {

namespace {
int64_t Now() { return static_cast<int64_t>(platform::GetTickCount()); }
}  // namespace

TStartStopTimer::TStartStopTimer() { Reset(); }

void TStartStopTimer::Reset() {
  FStartTime = Now();
  FState = TState::stStopped;
  FElapsedTime = 0;
  FStopTime = 0;
}

void TStartStopTimer::Run() {
  FStartTime = Now();
  FState = TState::stStarted;
  if (OnStart) {
    OnStart(this);
  }
  if (OnStateChange) {
    OnStateChange(this, TState::stStarted);
  }
}

void TStartStopTimer::Pause() {
  // The total has to be read before the state changes, since the open span counts only while
  // running.
  FElapsedTime = GetElapsedTime();
  FState = TState::stStopped;
}

void TStartStopTimer::Stop() {
  FElapsedTime = GetElapsedTime();
  FStopTime = FElapsedTime;
  FState = TState::stStopped;
  if (OnStop) {
    OnStop(this);
  }
  if (OnStateChange) {
    OnStateChange(this, TState::stStopped);
  }
}

// With 3000 ms banked, a start at tick 10000 and a reading at 12500, this gives 5500, shown as
// "5.5".
int64_t TStartStopTimer::GetElapsedTime() const {
  return isRunning() ? FElapsedTime + (Now() - FStartTime) : FElapsedTime;
}

std::string TStartStopTimer::GetElapsedTimeStr() const {
  return platform::Format("%.1f", {static_cast<double>(GetElapsedTime()) / 1000.0});
}

}  // namespace nelvo::panels
