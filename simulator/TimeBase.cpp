/*
 * Converts the platform's performance counter to milliseconds or microseconds.
 */
#include "simulator/TimeBase.h"

namespace nelvo::sim {

std::int64_t TTimeBase::Scaled(std::int64_t unit) const {
  const std::int64_t frequency = mClock.PerformanceFrequency();
  const std::int64_t counter = mClock.PerformanceCounter();
  if (frequency <= 0 || counter < 0) {
    return -1;
  }
  // 2500 counts at 1000 Hz with unit 1000000 give 2000000 + 500000.
  return counter / frequency * unit + counter % frequency * unit / frequency;
}

}  // namespace nelvo::sim
