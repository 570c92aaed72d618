#pragma once

#include <cstdint>

#include "platform/Clock.h"

namespace nelvo::sim {

// The board's clocks: a millisecond and a microsecond count from the
// performance counter, and the system tick count the watchdog paces itself
// by. All of them come from one platform clock, so a test that steps a
// manual clock steps the whole board.
class TTimeBase {
public:
  explicit TTimeBase(const platform::Clock& clock) : mClock(clock) {}

  std::int64_t NowMs() const { return Scaled(1000); }
  std::int64_t NowUs() const { return Scaled(1000000); }
  std::uint64_t TickMs() const { return mClock.TickCount(); }

private:
  // counter x unit / frequency without the overflow of the plain product,
  // which a nanosecond counter reaches within days; -1 when the counter
  // cannot be read.
  std::int64_t Scaled(std::int64_t unit) const;

  const platform::Clock& mClock;
};

}  // namespace nelvo::sim
