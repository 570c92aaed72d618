/*
 * Turns a step rate into a period in whole microseconds, 300 steps/s giving 3333.
 */
#include "simulator/StepTimer.h"

#include <algorithm>

namespace nelvo::sim {

void TStepTimer::SetStepRate(std::uint32_t rate) {
  mRate = std::max<std::uint32_t>(rate, 1);
  mPeriodUs = 1000000 / mRate;
  mNextDueUs = mTime.NowUs() + mPeriodUs;
  mEnabled = true;
}

}  // namespace nelvo::sim
