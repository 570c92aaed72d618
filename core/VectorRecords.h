#pragma once

#include <cstdint>

namespace nelvo::core {

// Step counts or integer positions per axis, as the controller counts them.
struct TInt32Vector {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  int32_t a = 0;

  friend bool operator==(const TInt32Vector&, const TInt32Vector&) = default;
};

// Timing statistics of the controller link, filled by the transports and the
// main window; the times are tick counts of the platform clock.
struct TTimingDebug {
  int64_t MaxResponseTime = 0;
  int64_t CurrentCycleTime = 0;
  int64_t MaxCycleTime = 0;
  int64_t CurrentResponseTime = 0;
  double LastTrigger = 0;
};

}  // namespace nelvo::core
