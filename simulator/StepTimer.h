#pragma once

#include <cstdint>

#include "simulator/TimeBase.h"

namespace nelvo::sim {

// The board's step timer: a rate in steps per second and the period it gives.
// The scheduler calls the step engine once per period; the due time is kept
// as the board keeps it, though the scheduler does not wait for it.
class TStepTimer {
public:
  explicit TStepTimer(const TTimeBase& time) : mTime(time) {}

  // Sets the rate (at least 1 step per second) and enables the timer.
  void SetStepRate(std::uint32_t rate);
  void Stop() { mEnabled = false; }
  void Start() { mEnabled = true; }

  bool Enabled() const { return mEnabled; }
  std::uint32_t Rate() const { return mRate; }
  std::uint32_t PeriodUs() const { return mPeriodUs; }
  std::int64_t NextDueUs() const { return mNextDueUs; }

private:
  const TTimeBase& mTime;
  std::uint32_t mRate = 1000;
  std::uint32_t mPeriodUs = 1000;
  std::int64_t mNextDueUs = 0;
  bool mEnabled = false;
};

}  // namespace nelvo::sim
